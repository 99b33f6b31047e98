// SPDX-License-Identifier: MIT
// greltix-lib sets: the items of each built-in set in run order, with the
// entries each looks up, from the program's own set table.

#include <algorithm>
#include <cstdio>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "library/EntryFormat.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Lists the items of each built-in set (of one set with its option), in the\n"
    "order greltix runs them, as greltix's own table holds them: each item's kind\n"
    "(texture or colour) and the two entries its patch looks up in the library.\n"
    "A texture item looks up its first two characters + .org and its whole name +\n"
    ".mod, so R4L (Lunghi) looks up R4.org, as R4 (Totale, Sotto) does; a colour\n"
    "item looks up its name + .org and + .mod. greltix stops at the first item\n"
    "whose entries are missing: init makes pass-over entries for those you leave\n"
    "as they are.\n"
    "\n"
    "  /T /P /S /L /G   Totale, Parziale, Sotto, Lunghi, Gym (any letter case)\n"
    "  --json           one JSON object instead: {\"sets\": [{\"option\", \"name\",\n"
    "                   \"items\": [{\"item\", \"kind\" (\"texture\" or \"colour\"),\n"
    "                   \"org\", \"mod\"}, ...]}, ...]}\n";

std::string kindWord(const SetItem& item) { return item.colour ? "colour" : "texture"; }

// The items of other sets that look up the same .org entry, for a note:
// "  R4L looks up R4.org, as R4 (Totale, Sotto) does".
std::string sharedText(const SetItem& item, ModificationSetId own) {
  const ByteString tag = entryformat::lookupTag(item.orgName());
  std::vector<std::pair<ByteString, std::string>> sharers;  // item, its sets
  for (const SetInfo& set : allSets()) {
    if (set.id == own) continue;
    for (const SetItem& other : setItems(set.id)) {
      if (other.name == item.name || entryformat::lookupTag(other.orgName()) != tag) continue;
      auto known = std::find_if(sharers.begin(), sharers.end(), [&](const auto& s) { return s.first == other.name; });
      if (known == sharers.end()) {
        sharers.emplace_back(other.name, std::string(set.name));
      } else {
        known->second += ", " + std::string(set.name);
      }
    }
  }
  if (sharers.empty()) return "";
  std::string others;
  for (const auto& [name, sets] : sharers)
    others += (others.empty() ? "" : " and ") + printable(name) + " (" + sets + ")";
  return "  " + printable(item.name) + " looks up " + printable(item.orgName()) + ", as " + others +
         (sharers.size() == 1 ? " does\n" : " do\n");
}

std::string setsText(const std::optional<ModificationSetId>& only) {
  std::string text;
  for (const SetInfo& set : allSets()) {
    if (only && *only != set.id) continue;
    const std::vector<SetItem> items = setItems(set.id);
    // Appended piece by piece: g++ 12 warns wrongly about "literal" + a temporary string at -O3.
    if (!text.empty()) text += '\n';
    text += set.name;
    text += " (";
    text += set.option;
    text += "): " + std::to_string(items.size()) + " items, in the order greltix runs them\n";
    text += "  item    kind     .org          .mod\n";
    std::string shared;
    for (const SetItem& item : items) {
      char line[100];
      std::snprintf(line, sizeof line, "  %-7s %-8s %-13s %s\n", printable(item.name).c_str(), kindWord(item).c_str(),
                    printable(item.orgName()).c_str(), printable(item.modName()).c_str());
      text += line;
      shared += sharedText(item, set.id);
    }
    text += shared;
  }
  return text;
}

std::string setsJson(const std::optional<ModificationSetId>& only) {
  JsonWriter json;
  json.beginObject();
  json.key("sets");
  json.beginArray();
  for (const SetInfo& set : allSets()) {
    if (only && *only != set.id) continue;
    json.beginObject();
    json.key("option");
    json.string(set.option);
    json.key("name");
    json.string(set.name);
    json.key("items");
    json.beginArray();
    for (const SetItem& item : setItems(set.id)) {
      json.beginObject();
      json.key("item");
      json.string(item.name);
      json.key("kind");
      json.string(kindWord(item));
      json.key("org");
      json.string(item.orgName());
      json.key("mod");
      json.string(item.modName());
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.text();
}

int runSets(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles&) {
  const Arguments arguments(words, {{}, {"--json"}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (!split.words.empty()) throw UsageError("unexpected argument \"" + split.words.front() + "\"");
  output.out << (arguments.has("--json") ? setsJson(split.set) : setsText(split.set));
  return 0;
}

}  // namespace

Command setsCommand() {
  return {"sets", "sets [/T|/P|/S|/L|/G] [--json]", "the items of each set in run order, and the entries they look up",
          std::string(kHelp), runSets};
}

}  // namespace greltix::authoring
