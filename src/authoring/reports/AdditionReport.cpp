// SPDX-License-Identifier: MIT
#include "authoring/reports/AdditionReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

// Supplies the pieces from which the reports of both add commands are put together. The text is an
// unfinished line with no end mark or newline, because callers go on with ": colour ..." or ":
// texture ...". The JSON helpers write fields into an object the caller has opened and must close:
// writeAddition at its start, writeSaid after the caller's own fields.
std::string additionText(const Addition& addition) {
  return (addition.replaced ? "replaced " : "added ") + quoted(addition.name) + " in " + addition.library +
         (addition.newFile ? " (a new file)" : "") + " at position " + std::to_string(addition.position);
}

void writeAddition(JsonWriter& json, const Addition& addition) {
  writeName(json, "library", addition.library);
  json.field("newFile", addition.newFile);
  json.field("name", printable(addition.name));
  json.field("replaced", addition.replaced);
  json.field("position", addition.position);
  json.field("written", addition.written);
}

void writeSaid(JsonWriter& json, const Addition& addition) {
  writeStopChanges(json, addition.stops);
  json.field("warnings", addition.warnings);
  json.field("notes", addition.notes);
}

int additionStatus(const Addition& addition) { return addition.written ? 0 : 1; }

}  // namespace greltix::authoring
