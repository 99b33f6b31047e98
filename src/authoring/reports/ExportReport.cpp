// SPDX-License-Identifier: MIT
#include "authoring/reports/ExportReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/reports/TransparencyJson.h"

namespace greltix::authoring {

// Reports an exported page, or one object texture of it, as text or as JSON. The text has one line
// for the image and a second only when an outlined page was written; the JSON keeps the outline
// key in both cases and sets it to null without one. Counts in the text choose singular or plural
// words, while the JSON passes the bare numbers.
std::string exportText(const ExportResult& result) {
  // The test is for presence, not for a nonzero number, so object texture 0 is named like any
  // other. Object texture 12 on page 3 reads "object texture 12 (page 3 x 64 y 32)", and without
  // one the words are just "page 3".
  const std::string what = result.objectTexture ? "object texture " + std::to_string(*result.objectTexture) +
                                                      " (page " + std::to_string(result.page) + " x " +
                                                      std::to_string(result.x) + " y " + std::to_string(result.y) + ")"
                                                : "page " + std::to_string(result.page);
  std::string text = "wrote " + result.image + ": " + what + " of " + result.level + ", " +
                     std::to_string(result.width) + " x " + std::to_string(result.height) + ", " + result.palette;
  // With no reason given for transparency the clause is left out, and the line ends after the
  // palette.
  if (!result.transparentBy.empty()) text += "; " + transparentZeroText({{}, result.transparentBy});
  text += "\n";
  if (const auto& outline = result.outline) {
    const std::int64_t objects = outline->objectTextures, sprites = outline->spriteTextures;
    text += "wrote " + outline->file + ": page " + std::to_string(result.page) + " with its " +
            std::to_string(objects) + (objects == 1 ? " object texture" : " object textures") + " and " +
            std::to_string(sprites) + (sprites == 1 ? " sprite texture" : " sprite textures") + " outlined, " +
            std::to_string(outline->width) + " x " + std::to_string(outline->height);
    // The key is mentioned only when at least one rectangle had no room for its label. Textures
    // and rectangles are counted apart because several textures can share a rectangle: 3 textures
    // in 1 rectangle read "3 textures of 1 rectangle with no room for its label", so the label's
    // number follows the rectangles.
    if (outline->keyRectangles > 0) {
      const std::int64_t rectangles = outline->keyRectangles, textures = outline->keyTextures;
      text += "; the key beside the page numbers " + std::to_string(textures) +
              (textures == 1 ? " texture" : " textures") + " of " + std::to_string(rectangles) +
              (rectangles == 1 ? " rectangle" : " rectangles") + " with no room for " +
              (rectangles == 1 ? "its label" : "their labels");
    }
    text += "\n";
  }
  return text;
}

std::string exportJson(const ExportResult& result) {
  JsonWriter json;
  json.beginObject();
  writeName(json, "level", result.level);
  json.field("page", result.page);
  json.field("objectTexture", result.objectTexture);
  // Both coordinates are written even when objectTexture is null, whereas the text shows them only
  // beside an object texture.
  json.field("x", result.x);
  json.field("y", result.y);
  writeName(json, "image", result.image);
  json.field("width", result.width);
  json.field("height", result.height);
  json.field("palette", result.palette);
  json.field("palettePosition", result.palettePosition);
  writeTransparency(json, result.transparentBy);
  json.key("outline");
  // The outline object repeats width and height for its own image; they are separate from the
  // fields of the same names one level up.
  if (const auto& outline = result.outline) {
    json.beginObject();
    writeName(json, "file", outline->file);
    json.field("objectTextures", outline->objectTextures);
    json.field("spriteTextures", outline->spriteTextures);
    json.field("width", outline->width);
    json.field("height", outline->height);
    json.field("keyRectangles", outline->keyRectangles);
    json.field("keyTextures", outline->keyTextures);
    json.endObject();
  } else {
    json.null();
  }
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

int exitStatus(const ExportResult&) { return 0; }

}  // namespace greltix::authoring
