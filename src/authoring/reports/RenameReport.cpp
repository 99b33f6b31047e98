// SPDX-License-Identifier: MIT
#include "authoring/reports/RenameReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

// Reports a rename as text, as a JSON object and as an exit status. The text and the status both
// hang on result.written, so a rename that was not written gives an empty text and status 1.
std::string renameText(const RenameResult& result) {
  if (!result.written) return "";
  return "renamed " + quoted(result.oldName) + " at position " + std::to_string(result.position) + " to " +
         quoted(result.newName) + " in " + result.library + "\n" + stopChangesText(result.stops);
}

// There is no early return here, unlike in renameText: an unwritten rename still gives its names,
// position, stops, warnings and notes, with written false.
std::string renameJson(const RenameResult& result) {
  JsonWriter json;
  json.beginObject();
  writeName(json, "library", result.library);
  json.field("oldName", printable(result.oldName));
  json.field("newName", printable(result.newName));
  json.field("position", result.position);
  json.field("written", result.written);
  writeStopChanges(json, result.stops);
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

int exitStatus(const RenameResult& result) { return result.written ? 0 : 1; }

}  // namespace greltix::authoring
