// SPDX-License-Identifier: MIT
#include "authoring/reports/SetsReport.h"

#include <cstdio>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

namespace {

// Lists sets and their items as text tables or as JSON. setsText walks the items once, putting
// rows into the table and the notes on shared .org entries into a string of their own that goes
// below it. The JSON leaves those notes out and hands the names over as they are, where the text
// passes them through printable.
std::string kindWord(const SetItem& item) { return item.colour ? "colour" : "texture"; }

// "  R4L looks up R4.org, as R4 (Totale, Sotto) does".
std::string sharedText(const ListedItem& listed) {
  // An item nobody shares with adds nothing, so a set without sharing has no notes below its
  // table.
  if (listed.sharers.empty()) return "";
  std::string others;
  for (const OrgSharer& sharer : listed.sharers) {
    std::string sets;
    for (const ByteView set : sharer.sets) sets += (sets.empty() ? "" : ", ") + std::string(set);
    others += (others.empty() ? "" : " and ") + printable(sharer.item) + " (" + sets + ")";
  }
  // The verb follows the number of sharing items, not of their sets: one item found in two sets
  // still "does".
  return "  " + printable(listed.item.name) + " looks up " + printable(listed.item.orgName()) + ", as " + others +
         (listed.sharers.size() == 1 ? " does\n" : " do\n");
}

}  // namespace

std::string setsText(const SetsResult& result) {
  std::string text;
  for (const ListedSet& listed : result.sets) {
    // Appended piece by piece: g++ 12 warns wrongly about "literal" + a temporary string at -O3.
    if (!text.empty()) text += '\n';
    text += listed.set.name;
    text += " (";
    text += listed.set.option;
    text += "): " + std::to_string(listed.items.size()) + " items, in the order greltix runs them\n";
    text += "  item    kind     .org          .mod\n";
    // Kept apart until all rows are written, since a note between two rows would break up the
    // table.
    std::string shared;
    for (const ListedItem& entry : listed.items) {
      const SetItem& item = entry.item;
      char line[100];
      // The widths 7, 8 and 13 are those of the heading line above; a change to one needs the same
      // change in the other.
      std::snprintf(line, sizeof line, "  %-7s %-8s %-13s %s\n", printable(item.name).c_str(), kindWord(item).c_str(),
                    printable(item.orgName()).c_str(), printable(item.modName()).c_str());
      text += line;
      shared += sharedText(entry);
    }
    text += shared;
  }
  return text;
}

std::string setsJson(const SetsResult& result) {
  JsonWriter json;
  json.beginObject();
  json.key("sets");
  json.beginArray();
  for (const ListedSet& listed : result.sets) {
    json.beginObject();
    json.field("option", listed.set.option);
    json.field("name", listed.set.name);
    json.key("items");
    json.beginArray();
    for (const ListedItem& entry : listed.items) {
      json.beginObject();
      json.field("item", entry.item.name);
      json.field("kind", kindWord(entry.item));
      json.field("org", entry.item.orgName());
      json.field("mod", entry.item.modName());
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.text();
}

int exitStatus(const SetsResult&) { return 0; }

}  // namespace greltix::authoring
