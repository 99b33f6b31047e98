// SPDX-License-Identifier: MIT
#include "authoring/reports/InitReport.h"

#include <cstdio>

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetJson.h"
#include "patch/ResultTexts.h"

namespace greltix::authoring {

namespace {

// Reports what was planned and added for each item of a set, then how the set's run on the level
// ends with the library. Three helpers switch on the same step: stepText makes the sentence for
// people, while stepWord and addedNames split it into a fixed word and a list of names for the
// JSON. A new step therefore needs a case in each of them. The exit status depends on stopsAt
// alone, not on how much was added.
std::string stepText(const PlannedItem& item) {
  const std::string org = printable(item.item.orgName()), mod = printable(item.item.modName());
  switch (item.step) {
    case PlannedItem::Step::HasEntries: return "has its entries";
    case PlannedItem::Step::AddedPair: return "passes over    added " + org + " and " + mod + ", a pass-over pair";
    case PlannedItem::Step::AddedOrg: return "passes over    added " + org + " beside the pass-over " + mod;
    case PlannedItem::Step::AddedMod: return "passes over    added " + mod + " beside the pass-over " + org;
    case PlannedItem::Step::Left: return "left as it is  " + item.reason;
  }
  // Reached only by a value outside the listed steps; without it such a value would run off the
  // end of a function that must return a string.
  return "";
}

std::string_view stepWord(PlannedItem::Step step) {
  switch (step) {
    case PlannedItem::Step::HasEntries: return "has its entries";
    case PlannedItem::Step::AddedPair: return "added pair";
    case PlannedItem::Step::AddedOrg: return "added org";
    case PlannedItem::Step::AddedMod: return "added mod";
    case PlannedItem::Step::Left: return "left";
  }
  return "";
}

// A pair gives two names, the org first, and a single addition gives one. The default covers items
// that already had their entries and items left as they are, for which the list is empty.
std::vector<std::string> addedNames(const PlannedItem& item) {
  switch (item.step) {
    case PlannedItem::Step::AddedPair: return {printable(item.item.orgName()), printable(item.item.modName())};
    case PlannedItem::Step::AddedOrg: return {printable(item.item.orgName())};
    case PlannedItem::Step::AddedMod: return {printable(item.item.modName())};
    default: return {};
  }
}

}  // namespace

std::string initText(const InitResult& result) {
  const std::string& library = result.library;
  std::string text = library + ", set " + std::string(result.set.name) + " (" + std::string(result.set.option) + "):\n";
  for (const PlannedItem& item : result.items) {
    // Names up to 7 characters keep the steps aligned. The buffer takes 39 characters and the end
    // mark, so a name of up to 36 fits with its 3 spaces and a longer one is cut. The step's text
    // is joined on outside the buffer and has no such limit.
    char line[40];
    std::snprintf(line, sizeof line, "  %-7s ", printable(item.item.name).c_str());
    text += line + stepText(item) + "\n";
  }
  // Counts items, while entriesAdded counts entries; the two can differ because a pair names two
  // entries for one item.
  const int passing = result.passing();
  if (result.entriesAdded == 0) {
    text += "nothing added to " + library + "\n";
  } else {
    text += "added " + std::to_string(result.entriesAdded) + " pass-over " +
            (result.entriesAdded == 1 ? "entry" : "entries") + " to " + library +
            (result.newFile ? " (a new file)" : "") + "\n";
    text += "greltix " + std::string(result.set.option) + " on a copy of " + result.level + ": each of the " +
            std::to_string(passing) + (passing == 1 ? " item" : " items") + " given pass-overs says \"" +
            std::string(resulttext::kNotReplaced) + "\" and writes nothing (checked by running it";
    // With 5 items given pass-overs and 3 proved in the run, the clause tells how the other 2 were
    // checked; when the numbers are equal it is left out.
    if (result.provedInTheRun < passing) text += "; those the run does not reach, each on its own";
    text += ")\n";
  }
  text += std::string(result.set.name) + " on " + result.level + " with " + library + ": ";
  // The failure code is read only when there is an item the run stops at, as it describes that
  // stop.
  if (result.stopsAt) {
    return text + "the run stops at " + printable(*result.stopsAt) + " with " + failureDescription(result.failureCode) +
           "\n";
  }
  return text + "the run ends normally\n";
}

std::string initJson(const InitResult& result) {
  JsonWriter json;
  json.beginObject();
  writeName(json, "library", result.library);
  json.field("newFile", result.newFile);
  writeSet(json, result.set);
  writeName(json, "level", result.level);
  json.key("items");
  json.beginArray();
  for (const PlannedItem& item : result.items) {
    json.beginObject();
    json.field("item", printable(item.item.name));
    json.field("kind", item.item.colour ? "colour" : "texture");
    json.field("step", stepWord(item.step));
    json.field("added", addedNames(item));
    json.key("reason");
    json.textOrNull(item.reason);
    json.endObject();
  }
  json.endArray();
  json.field("entriesAdded", result.entriesAdded);
  json.field("passing", result.passing());
  json.field("provedInTheRun", result.provedInTheRun);
  json.field("stopsAt", result.stopsAt ? std::optional<std::string>(printable(*result.stopsAt)) : std::nullopt);
  // Null unless the run stops, so a code is not shown for a run that ends normally. It goes with
  // stopsAt: both are null or both have values.
  json.field("failure", result.stopsAt ? std::optional<std::int64_t>(result.failureCode) : std::nullopt);
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

int exitStatus(const InitResult& result) { return result.stopsAt ? 1 : 0; }

}  // namespace greltix::authoring
