// SPDX-License-Identifier: MIT
#include "authoring/reports/ExportEntryReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/reports/TransparencyJson.h"

namespace greltix::authoring {

// Words the result of writing one library entry as an image, either as a single line ending in a
// newline or as one JSON object. Both forms read the same result and differ over transparency: the
// text speaks of index 0 only when a place in a level is known, while the JSON gives the reason
// and the place under separate keys.
std::string exportEntryText(const ExportEntryResult& result) {
  std::string text = "wrote " + result.image + ": " + quoted(result.name) + " at position " +
                     std::to_string(result.position) + " of " + result.library + ", " + shapeText(result.header) +
                     ", " + result.palette;
  // The level, the position and the reason for transparency stand or fall together here: without a
  // place the whole clause is dropped and the line ends after the palette.
  if (result.place) {
    text += "; " + transparentZeroText({{}, result.transparentBy}) + " (where " + result.place->org + " stands in " +
            result.place->level + ", " + pagePlaceText(result.place->position) + ")";
  }
  return text + "\n";
}

std::string exportEntryJson(const ExportEntryResult& result) {
  JsonWriter json;
  json.beginObject();
  writeName(json, "library", result.library);
  json.field("name", printable(result.name));
  json.field("position", result.position);
  json.field("width", result.header.width());
  json.field("height", result.header.rows());
  writeName(json, "image", result.image);
  json.field("palette", result.palette);
  json.field("palettePosition", result.palettePosition);
  writeNameOrNull(json, "level", result.level);
  writeTransparency(json, result.transparentBy);
  // The key goes out before the test, and each branch then writes exactly one value for it, an
  // object or null, so readers find the key in both cases.
  json.key("transparentWhere");
  if (result.place) {
    json.beginObject();
    json.field("org", result.place->org);
    json.field("position", result.place->position);
    json.endObject();
  } else {
    json.null();
  }
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

int exitStatus(const ExportEntryResult&) { return 0; }

}  // namespace greltix::authoring
