// SPDX-License-Identifier: MIT
#include "authoring/reports/CheckReport.h"

#include <cstdio>

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/preview/ItemReading.h"
#include "authoring/preview/PreviewJson.h"
#include "authoring/preview/PreviewText.h"
#include "authoring/preview/WriteLanding.h"

namespace greltix::authoring {

namespace {

// Turns the result of checking a library's sets into text, JSON and an exit status. For text,
// setText prints an aligned row for each item with its reason and warnings, lets onLevelText add
// what the run on the level did, and closes with how the set's run ends. For JSON, writeSet and
// writeOnLevel go through the same data. Both match set.onLevel to set.checks by index, and the
// level list may be shorter or empty. kUnder indents whatever stands below an item's row.
constexpr std::string_view kUnder = "                         ";

// What the run on the level did with one item, under the item's lines.
std::string onLevelText(const PreviewItem& item, const CheckedSet& set, const CheckResult& result,
                        const ItemCheck& check) {
  const ItemPreview& run = item.run;
  const Landing& landing = item.landing;
  const std::string indent = std::string(kUnder) + "in " + *result.level + ": ";
  std::string text;
  // An item whose own entries end the run stays out of this branch, as setText already gives the
  // reason for that under the row.
  if (run.endedRun && !check.endsRun()) {
    // The entries alone let the item run: the level ended it, by its refusal when it has one.
    text += indent + "the run stops here with " + failureDescription(set.end.failureCode);
    if (!result.levelRefusal.empty()) text += ": " + result.levelRefusal;
    text += "\n";
  } else if (!run.writes.empty()) {
    // Offsets count from 0 and greltix's positions from 1, so a first write at offset 999 is
    // reported as position 1000.
    text += indent + "writes at position " + std::to_string(run.writes.front().offset + 1);
    if (landing.named) text += " into " + sectionsText(landing);
    text += "\n";
    for (const std::string& error : landing.errors) text += std::string(kUnder) + "error: " + error + "\n";
    for (const std::string& line : textureLandingLines(landing.textures)) text += std::string(kUnder) + line + "\n";
    for (const std::string& warning : landing.textures.warnings) {
      text += std::string(kUnder) + "warning: " + warning + "\n";
    }
  } else if (item.result == ItemPreview::Result::NotFound) {
    text += indent + "not found\n";
  } else if (item.result == ItemPreview::Result::AppliedAlready) {
    // This result has to come with appliedAt set, since it is dereferenced here.
    text += indent + appliedAlreadyText(run.item, *run.appliedAt) + "\n";
  } else if (item.result == ItemPreview::Result::PassesOver) {
    text += indent + "passes over (no change)\n";
  } else if (item.result == ItemPreview::Result::NotReached) {
    text += indent + "not reached\n";
  }
  // Stands outside the chain above, so a second run is reported whatever the first one did with
  // the item.
  if (item.secondRun) text += indent + secondRunText(run.item, *item.secondRun) + "\n";
  return text;
}

std::string setText(const CheckedSet& set, const CheckResult& result) {
  std::string text =
      result.library + ", set " + std::string(set.set.name) + " (" + std::string(set.set.option) + "):\n";
  for (std::size_t i = 0; i < set.checks.size(); ++i) {
    const ItemCheck& check = set.checks[i];
    // Past the item that stops the run, greltix reaches nothing: what the
    // entries would do is said as what they do on their own.
    const bool reached = !set.stopper || i <= *set.stopper;
    char line[300];
    // The entries begin after 2 + 7 + 1 + 14 + 1 = 25 characters, the width of kUnder, which puts
    // the lines below a row under that column. Changing a field width here means changing kUnder
    // too.
    std::snprintf(line, sizeof line, "  %-7s %-14s %s\n", printable(check.item.name).c_str(),
                  reached ? fateText(check).c_str() : "not reached", check.entriesText().c_str());
    text += line;
    // A skipped item past the stopper has "not reached" in its row, so its fate moves down here:
    // "on its own: skipped, " and the reason. An item that would end the run gets no fate text, as
    // it would not be stopping this run.
    const std::string onItsOwn =
        reached ? std::string() : "on its own: " + (check.endsRun() ? std::string() : fateText(check) + ", ");
    if (check.fate == ItemFate::Fails) {
      text += std::string(kUnder) + onItsOwn + failureDescription(check.failureCode) + ": " + check.reason + "\n";
    } else if (check.fate != ItemFate::Ready) {
      text += std::string(kUnder) + onItsOwn + check.reason + "\n";
    }
    for (const std::string& warning : check.warnings) text += std::string(kUnder) + "warning: " + warning + "\n";
    if (i < set.onLevel.size()) text += onLevelText(set.onLevel[i], set, result, check);
  }
  const std::string name(set.set.name);
  // The text dereferences result.level, so a set may name damaging items only when a level was
  // given.
  if (const std::vector<std::string> damaging = set.damaging(); !damaging.empty()) {
    std::string names;
    for (const std::string& item : damaging) names += (names.empty() ? "" : ", ") + item;
    text += "  " + name + " on " + *result.level + ": greltix would damage the level: " + names +
            " would write outside the texture pages or the palette\n";
  }
  // levelStopper indexes set.onLevel, whereas stopper below indexes set.checks. They are separate
  // findings, and a set can print a line for the level and another for its entries alone.
  if (set.levelStopper) {
    text += "  " + name + " on " + *result.level + ": the run stops at " +
            printable(set.onLevel[*set.levelStopper].run.item.name) + " with " +
            failureDescription(set.end.failureCode) + "\n";
  }
  text += "  " + name + ": ";
  if (set.stopper) {
    const ItemCheck& stopper = set.checks[*set.stopper];
    text += "the run stops at " + printable(stopper.item.name) + " with " + failureDescription(stopper.failureCode);
  } else {
    text += "runs to its end";
    const int skipped = set.count(ItemFate::Skipped), never = set.count(ItemFate::NeverApplies);
    const int passing = set.count(ItemFate::PassesOver);
    // Once one of the three counts is above 0, skipped and never applying are both given, even as
    // 0, but passing over only when it occurs. A lone passing item reads "0 skipped, 0 never
    // applying, 1 passing over (no change)".
    if (skipped == 0 && never == 0 && passing == 0) {
      text += "; all " + std::to_string(set.checks.size()) + " items ready";
    } else {
      text += "; " + std::to_string(skipped) + " skipped, " + std::to_string(never) + " never applying";
      if (passing > 0) text += ", " + std::to_string(passing) + " passing over (no change)";
    }
  }
  if (const int applied = set.countOnLevel(ItemPreview::Result::AppliedAlready); applied > 0) {
    text += "; " + std::to_string(applied) + " applied already in " + *result.level;
  }
  // No separator is added here, so secondRunSummary has to bring its own.
  if (const int again = set.secondRunCount(); again > 0) text += secondRunSummary(again) + " in " + *result.level;
  return text + "\n\n";
}

// The JSON words keep Stops and Fails apart, where fateText gives both as "stops the run".
std::string_view fateWord(ItemFate fate) {
  switch (fate) {
    case ItemFate::Ready: return "ready";
    case ItemFate::Skipped: return "skipped";
    case ItemFate::NeverApplies: return "never applies";
    case ItemFate::PassesOver: return "passes over";
    case ItemFate::Stops: return "stops";
    case ItemFate::Fails: return "fails";
  }
  // Reached only by a value that is none of the enumerators. Having no default lets a compiler
  // warn when a new fate has no case.
  return "";
}

void writeOnLevel(JsonWriter& json, const PreviewItem& item, const CheckedSet& set) {
  json.beginObject();
  json.field("outcome", resultWord(item.result));
  // The second outcome is worked out from the item's run together with how the whole set's run
  // ended, so it can differ from item.result.
  json.field("greltixOutcome", resultWord(item.run.greltixResult(set.end)));
  json.key("position");
  json.numberOrNull(item.run.writes.empty() ? std::nullopt
                                            : std::optional<std::int64_t>(item.run.writes.front().offset + 1));
  json.key("sections");
  // Sections and sound are null when the level's sections have no names or the item wrote nothing.
  // A false sound therefore always means a write that was judged, never one that was not.
  if (item.landing.named && !item.run.writes.empty()) {
    json.strings([&] {
      std::vector<std::string> names;
      for (const Tr1Section& section : item.landing.sections) names.push_back(section.name);
      return names;
    }());
  } else {
    json.null();
  }
  json.key("sound");
  if (item.landing.named && !item.run.writes.empty()) {
    json.boolean(item.landing.sound());
  } else {
    json.null();
  }
  json.field("errors", item.landing.errors);
  json.field("appliedAt", item.run.appliedAt);
  writeSecondRun(json, item.run.item, item.secondRun);
  json.field("warnings", item.landing.textures.warnings);
  json.endObject();
}

void writeSet(JsonWriter& json, const CheckedSet& set) {
  json.beginObject();
  json.field("option", set.set.option);
  json.field("name", set.set.name);
  json.key("items");
  json.beginArray();
  for (std::size_t i = 0; i < set.checks.size(); ++i) {
    const ItemCheck& check = set.checks[i];
    json.beginObject();
    json.field("item", printable(check.item.name));
    json.field("kind", check.item.colour ? "colour" : "texture");
    json.field("org", printable(check.item.orgName()));
    json.field("mod", printable(check.item.modName()));
    json.field("fate", fateWord(check.fate));
    json.field("reached", !set.stopper || i <= *set.stopper);
    // The code is given only for an item that ends the run; for others it would say nothing, so it
    // is left empty.
    json.field("failure", check.endsRun() ? std::optional<std::int64_t>(check.failureCode) : std::nullopt);
    json.key("reason");
    json.textOrNull(check.reason);
    json.field("entries", check.entriesText());
    json.field("warnings", check.warnings);
    json.key("onLevel");
    // Without a level run for this item the key stays and its value is null.
    if (i < set.onLevel.size()) {
      writeOnLevel(json, set.onLevel[i], set);
    } else {
      json.null();
    }
    json.endObject();
  }
  json.endArray();
  // The flag picks the list the index belongs to, as the two stoppers point into different ones.
  // An empty index gives no name.
  const auto itemName = [&](const std::optional<std::size_t>& index, bool onLevel) -> std::optional<std::string> {
    if (!index) return std::nullopt;
    return printable(onLevel ? set.onLevel[*index].run.item.name : set.checks[*index].item.name);
  };
  json.field("stopsAt", itemName(set.stopper, false));
  json.field("levelStopsAt", itemName(set.levelStopper, true));
  json.field("runsToItsEnd", set.runsToItsEnd());
  json.field("skipped", set.count(ItemFate::Skipped));
  json.field("neverApplying", set.count(ItemFate::NeverApplies));
  json.field("passingOver", set.count(ItemFate::PassesOver));
  // An empty onLevel means nothing was run on a level. The two counts are then left empty instead
  // of 0, which would claim that a run found none.
  const bool onLevel = !set.onLevel.empty();
  json.field("appliedAlready", onLevel
                                   ? std::optional<std::int64_t>(set.countOnLevel(ItemPreview::Result::AppliedAlready))
                                   : std::nullopt);
  json.field("secondRun", onLevel ? std::optional<std::int64_t>(set.secondRunCount()) : std::nullopt);
  json.field("damaging", set.damaging());
  json.endObject();
}

}  // namespace

// Stops and Fails share one phrase to fit the row; setText adds the failure itself on the line
// below when the fate is Fails.
std::string fateText(const ItemCheck& check) {
  switch (check.fate) {
    case ItemFate::Ready: return "ready";
    case ItemFate::Skipped: return "skipped";
    case ItemFate::NeverApplies: return "never applies";
    case ItemFate::PassesOver: return "passes over";
    case ItemFate::Stops:
    case ItemFate::Fails: return "stops the run";
  }
  return "";
}

std::string checkText(const CheckResult& result) {
  std::string text;
  for (const CheckedSet& set : result.sets) text += setText(set, result);
  return text;
}

std::string checkJson(const CheckResult& result) {
  JsonWriter json;
  json.beginObject();
  writeName(json, "library", result.library);
  writeNameOrNull(json, "level", result.level);
  json.field("levelEmpty", result.levelEmpty);
  json.key("tr1");
  // Whether this is a TR1 level can be answered only for a level that was given and has content.
  // An empty unnamedReason then means yes.
  if (result.level && !result.levelEmpty) {
    json.boolean(result.unnamedReason.empty());
  } else {
    json.null();
  }
  json.key("tr1Reason");
  json.textOrNull(result.unnamedReason);
  json.key("levelRefusal");
  json.textOrNull(result.levelRefusal);
  json.key("sets");
  json.beginArray();
  for (const CheckedSet& set : result.sets) writeSet(json, set);
  json.endArray();
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

int exitStatus(const CheckResult& result) {
  // One bad set settles the status, since allWell can fall but never rise again. With no sets at
  // all, only an empty level gives 1.
  bool allWell = !result.levelEmpty;
  for (const CheckedSet& set : result.sets) allWell = allWell && set.runsToItsEnd() && set.damaging().empty();
  return allWell ? 0 : 1;
}

}  // namespace greltix::authoring
