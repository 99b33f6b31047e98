// SPDX-License-Identifier: MIT
#include "authoring/preview/PreviewJson.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetJson.h"
#include "authoring/preview/ItemReading.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// The sentence the text form gives for an item that does not simply replace.
std::string reasonOf(const PreviewItem& item, const SetPreview& report) {
  using Result = ItemPreview::Result;
  // An empty string means there is no reason to give, as for a replaced item or one the run never
  // reached.
  switch (item.result) {
    case Result::Replaced:
    case Result::NotReached: return "";
    case Result::NotFound: {
      // Both kinds of outcome have an org entry, so one generic visitor serves them. The item must
      // have an outcome, which this case relies on.
      const ByteString& org =
          std::visit([](const auto& patch) -> const ByteString& { return patch.org.name; }, *item.run.outcome);
      return item.run.item.colour ? "the bytes of " + printable(org) + " are not in the level"
                                  : "the block of " + printable(org) + " is not in the level";
    }
    case Result::Stopped:
    // When the check on an empty level already foresaw the end, its reason explains it. Otherwise
    // the end came only with the real level, and the report's text on the refused write is used.
    case Result::Failed: return item.check.endsRun() ? item.check.reason : report.refusedWrite;
    case Result::PassesOver: return passOverText(item.run.item);
    // This result must come with a position in appliedAt, which is dereferenced without a test.
    case Result::AppliedAlready: return appliedAlreadyText(item.run.item, *item.run.appliedAt);
    // Nothing written, skipped and never applies all take the sentence the check has already made.
    default: return item.check.reason;
  }
}

// Sections and soundness are written as null when the landing is not named, so that a reader can
// tell "not known" from an empty list or false. The keys are present either way.
void writeLanding(JsonWriter& json, const Landing& landing) {
  json.key("writes");
  json.beginArray();
  for (const LandedWrite& write : landing.writes) {
    json.beginObject();
    json.field("position", write.position);
    json.field("length", write.length);
    json.key("sections");
    if (landing.named) {
      json.strings(write.sections);
    } else {
      json.null();
    }
    json.key("sound");
    if (landing.named) {
      json.boolean(write.sound);
    } else {
      json.null();
    }
    // Adds its part to the object of the same write, so it has to come before endObject.
    writeWriteTextures(json, landing.textures, write.position, write.length);
    json.endObject();
  }
  json.endArray();
  json.key("sections");
  if (landing.named) {
    json.beginArray();
    for (const Tr1Section& section : landing.sections) json.string(section.name);
    json.endArray();
  } else {
    json.null();
  }
  json.key("sound");
  if (landing.named) {
    json.boolean(landing.sound());
  } else {
    json.null();
  }
  json.field("errors", landing.errors);
  writeTextureLanding(json, landing.textures);
}

// Gives two outcomes: "outcome" is the tool's reading, which knows pass-over pairs and changes
// already applied, and "greltixOutcome" is the run's own result.
void writeItem(JsonWriter& json, const PreviewItem& item, const SetPreview& report) {
  using Result = ItemPreview::Result;
  json.beginObject();
  json.field("item", printable(item.run.item.name));
  json.field("kind", item.run.item.colour ? "colour" : "texture");
  json.field("org", printable(item.run.item.orgName()));
  json.field("mod", printable(item.run.item.modName()));
  json.field("outcome", resultWord(item.result));
  json.field("greltixOutcome", resultWord(item.run.greltixResult(report.end)));
  json.field("appliedAt", item.run.appliedAt);
  // The code is given only for a numbered failure; a stopped item has null here and is told by its
  // outcome.
  json.field("failure",
             item.result == Result::Failed ? std::optional<std::int64_t>(report.end.failureCode) : std::nullopt);
  json.key("reason");
  json.textOrNull(reasonOf(item, report));
  writeLanding(json, item.landing);
  json.field("changedBytes", item.run.changedBytes);
  writeSecondRun(json, item.run.item, item.secondRun);
  json.key("warnings");
  // Copied because the report is const; the check's warnings come first, then those about the
  // textures.
  std::vector<std::string> warnings = item.check.warnings;
  warnings.insert(warnings.end(), item.landing.textures.warnings.begin(), item.landing.textures.warnings.end());
  json.strings(warnings);
  json.endObject();
}

// A start-up end is tested before the run's end in each place, so it decides "how" and "text" even
// if the run's end looks normal.
void writeEnd(JsonWriter& json, const SetPreview& report) {
  json.beginObject();
  const PreviewItem* stopper = report.stopper();
  json.key("how");
  if (report.startUpEnd) {
    json.string("start-up");
  } else if (report.end.normal()) {
    json.string("normal");
  } else {
    json.string(report.end.failureCode == failure::kStop ? "stop" : "failure");
  }
  // A STOP is not a numbered failure: it has "how" as "stop" and "failure" as null, while other
  // codes give "failure" and the number.
  const bool failed = !report.startUpEnd && !report.end.normal() && report.end.failureCode != failure::kStop;
  json.field("failure", failed ? std::optional<std::int64_t>(report.end.failureCode) : std::nullopt);
  json.key("item");
  // No item ended the run when stopper is null; the empty text then leaves it to textOrNull.
  json.textOrNull(stopper != nullptr ? printable(stopper->run.item.name) : std::string());
  json.key("text");
  if (report.startUpEnd) {
    json.string(*report.startUpEnd);
  } else if (!report.end.normal()) {
    json.string(failureDescription(report.end.failureCode));
  } else {
    json.null();
  }
  json.endObject();
}

}  // namespace

// Writes the key itself, so callers must not write one before it.
void writeSecondRun(JsonWriter& json, const SetItem& item, const std::optional<std::int64_t>& position) {
  json.key("secondRun");
  if (!position) {
    json.null();
    return;
  }
  json.beginObject();
  // A block's place on the pages; a colour, or a block before the first row, has only its position.
  const bool onPages = !item.colour && *position >= levelformat::kFirstRowPosition;
  // pagePlace is given the first row's position when there is no place on the pages, so it is
  // never asked about an earlier one; the three fields below then write null and ignore its
  // result.
  const levelformat::PagePlace place = levelformat::pagePlace(onPages ? *position : levelformat::kFirstRowPosition);
  json.field("page", onPages ? std::optional<std::int64_t>(place.page) : std::nullopt);
  json.field("x", onPages ? std::optional<std::int64_t>(place.x) : std::nullopt);
  json.field("y", onPages ? std::optional<std::int64_t>(place.y) : std::nullopt);
  json.field("position", *position);
  json.endObject();
}

// Programs compare these words, so changing one changes the document's format. The switch has no
// default, which lets a compiler warn when a new result has no word.
std::string_view resultWord(ItemPreview::Result result) {
  using Result = ItemPreview::Result;
  switch (result) {
    case Result::Replaced: return "replaced";
    case Result::NothingWritten: return "nothing written";
    case Result::NotFound: return "not found";
    case Result::Skipped: return "skipped";
    case Result::NeverApplies: return "never applies";
    case Result::Stopped: return "stopped";
    case Result::Failed: return "failed";
    case Result::NotReached: return "not reached";
    case Result::PassesOver: return "passes over";
    case Result::AppliedAlready: return "applied-already";
  }
  return "";
}

// The keys appear in the order of these calls, and each key call must be followed by exactly one
// value.
std::string setPreviewJson(const SetPreview& report) {
  JsonWriter json;
  json.beginObject();
  writeSet(json, report.set);
  // File names as info --json gives them: text, with their bytes in hex when they are no valid UTF-8.
  writeName(json, "level", report.level);
  writeName(json, "library", report.library);
  // "tr1" is true exactly when there is no reason for leaving the sections unnamed; the next key
  // gives that reason.
  json.field("tr1", report.unnamedReason.empty());
  json.key("tr1Reason");
  json.textOrNull(report.unnamedReason);
  json.field("warnings", report.warnings);
  json.key("items");
  json.beginArray();
  for (const PreviewItem& item : report.items) writeItem(json, item, report);
  json.endArray();
  json.field("replaced", report.replacedCount());
  json.key("end");
  writeEnd(json, report);
  writeNameOrNull(json, "copy", report.copy);
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
