// SPDX-License-Identifier: MIT
#include "authoring/reports/RemoveReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

// Reports the entries taken out of a library and what is left in it, as lines of text or as one
// JSON object. Both forms end their account of the library with the changes in where runs stop,
// worded by shared helpers.
std::string removeText(const RemoveResult& result) {
  std::string text;
  for (const RemovedEntry& entry : result.removed) {
    text += "removed " + quoted(entry.name) + " at position " + std::to_string(entry.position) + " (" +
            std::to_string(entry.bytes) + " bytes) from " + result.library + "\n";
  }
  // This line is written even when no entry was removed. The text about stops comes after its
  // newline and nothing follows it, so that helper's result ends the report as it is.
  return text + result.library + ": " + std::to_string(result.entriesLeft) +
         (result.entriesLeft == 1 ? " entry" : " entries") + " left in " + std::to_string(result.bytesLeft) +
         " bytes\n" + stopChangesText(result.stops);
}

std::string removeJson(const RemoveResult& result) {
  JsonWriter json;
  json.beginObject();
  writeName(json, "library", result.library);
  // The array is written even without removed entries and is then empty, not null.
  json.key("removed");
  json.beginArray();
  for (const RemovedEntry& entry : result.removed) {
    json.beginObject();
    json.field("name", printable(entry.name));
    json.field("position", entry.position);
    json.field("bytes", entry.bytes);
    json.endObject();
  }
  json.endArray();
  json.field("entriesLeft", result.entriesLeft);
  json.field("bytesLeft", result.bytesLeft);
  writeStopChanges(json, result.stops);
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

int exitStatus(const RemoveResult&) { return 0; }

}  // namespace greltix::authoring
