// SPDX-License-Identifier: MIT
#include "authoring/reports/AddColourReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/reports/AdditionReport.h"

namespace greltix::authoring {

// Renders the outcome of adding a colour run as one line of text or one JSON object, and leaves
// the parts common to both kinds of addition to the AdditionReport helpers. The text is empty
// unless the library was written; the JSON has no such early return, so a stopped write still
// carries its notes.
std::string addColourText(const AddColourResult& result) {
  if (!result.addition.written) return "";
  return additionText(result.addition) + ": colour " + std::to_string(result.count) + " bytes from " + result.source +
         "\n" + stopChangesText(result.addition.stops);
}

std::string addColourJson(const AddColourResult& result) {
  JsonWriter json;
  json.beginObject();
  writeAddition(json, result.addition);
  json.field("bytes", result.count);
  json.field("source", result.source);
  json.field("from", result.sourceKind);
  writeName(json, "file", result.file);
  json.field("filePosition", result.position);
  const auto& range = result.range;
  // Both keys are handed over with or without a range: a missing one becomes an empty optional for
  // each.
  json.field("firstColour", range ? std::optional<std::int64_t>(range->first) : std::nullopt);
  json.field("colours", range ? std::optional<std::int64_t>(range->count) : std::nullopt);
  writeSaid(json, result.addition);
  json.endObject();
  return json.text();
}

int exitStatus(const AddColourResult& result) { return additionStatus(result.addition); }

}  // namespace greltix::authoring
