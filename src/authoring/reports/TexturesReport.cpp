// SPDX-License-Identifier: MIT
#include "authoring/reports/TexturesReport.h"

#include <cstdio>

#include "authoring/commandline/JsonWriter.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Reports what uses a level's textures and palette, as aligned text or as JSON. texturesText fills
// each texture table before it writes the heading that counts its rows, and adds the table only
// when there are rows. The text also gives totals, the page asked for and the unused textures,
// which the JSON does not carry.
std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Formats one line with snprintf and cuts it at 199 characters. The values pass through C varargs,
// so strings must come as c_str() and each integer must have exactly the type its conversion
// names.
std::string row(const char* format, auto... values) {
  char line[200];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// "page", "x", "y", "width", "height": a texture's rectangle on its page.
void writeArea(JsonWriter& json, const Tr1PageArea& area) {
  json.field("page", area.page);
  json.field("x", area.x);
  json.field("y", area.y);
  json.field("width", area.width);
  json.field("height", area.height);
}

}  // namespace

// Only the two attributes with a name are turned into words; another value is given as its decimal
// number.
std::string attributeText(std::uint16_t attribute) {
  if (attribute == tr1format::kOpaqueAttribute) return "opaque";
  if (attribute == tr1format::kSeeThroughAttribute) return "see-through";
  return std::to_string(attribute);
}

std::string texturesText(const TexturesResult& result) {
  // Empty when no single page was asked for. With page 3 it is " on texture page 3", and it goes
  // into the headings of both the object and the sprite textures.
  const std::string where = result.page ? " on texture page " + std::to_string(*result.page) : std::string();
  const auto objects = static_cast<std::size_t>(result.objectTextureCount);
  const auto sprites = static_cast<std::size_t>(result.spriteTextureCount);
  std::string text;
  // The heading goes through the same widths as the rows below, so the two formats have to be
  // changed together.
  std::string table = row("  %5s %5s %4s %4s %6s %6s  %-9s  %-11s %10s %10s  %s\n", "index", "page", "x", "y", "width",
                          "height", "shape", "attribute", "room faces", "mesh faces", "animated");
  for (const ObjectTextureUse& texture : result.objectTextures) {
    const Tr1PageArea& a = texture.area;
    // The casts to long long make the 64-bit values fit %lld on platforms where std::int64_t is
    // long.
    table +=
        row("  %5lld %5lld %4d %4d %6d %6d  %-9s  %-11s %10lld %10lld  %s\n", static_cast<long long>(texture.index),
            static_cast<long long>(a.page), a.x, a.y, a.width, a.height, texture.triangle ? "triangle" : "rectangle",
            attributeText(texture.attribute).c_str(), static_cast<long long>(texture.roomFaces),
            static_cast<long long>(texture.meshFaces), texture.animated ? "yes" : "no");
  }
  std::string unused;
  for (const std::int64_t index : result.unused) unused += (unused.empty() ? "" : ", ") + std::to_string(index);
  const std::size_t listed = result.objectTextures.size();
  text += result.name + ": " + counted(objects, "object texture", "object textures") + ", " +
          counted(sprites, "sprite texture", "sprite textures") + "\n";
  // With a page asked for, the rows are only a part of the level's textures, so the heading says
  // for example "12 of 340"; without one it gives the number of rows alone.
  text += "object textures" + where + ": " +
          (result.page ? std::to_string(listed) + " of " + std::to_string(objects) : std::to_string(listed)) + "\n";
  // The test is on the number of rows because table is never empty: it already holds its heading.
  if (listed > 0) text += table;
  if (!unused.empty()) text += "  named by no face and in no animated range: " + unused + "\n";

  std::string spriteTable = row("  %5s %5s %4s %4s %6s %6s\n", "index", "page", "x", "y", "width", "height");
  for (const SpriteTextureUse& sprite : result.spriteTextures) {
    const Tr1PageArea& a = sprite.area;
    spriteTable += row("  %5lld %5lld %4d %4d %6d %6d\n", static_cast<long long>(sprite.index),
                       static_cast<long long>(a.page), a.x, a.y, a.width, a.height);
  }
  text += "sprite textures" + where + ": " + std::to_string(result.spriteTextures.size()) + "\n";
  if (!result.spriteTextures.empty()) text += spriteTable;

  std::size_t faces = 0;
  // Each entry stands for one palette colour and the faces that use it. Entries of 3 and 5 faces
  // give "coloured faces: 8, in 2 palette colours".
  for (const ColouredFaceUse& use : result.colouredFaces) faces += static_cast<std::size_t>(use.faces);
  text += "coloured faces: " + std::to_string(faces) + ", in " +
          counted(result.colouredFaces.size(), "palette colour", "palette colours") + "\n";
  if (!result.colouredFaces.empty()) {
    text += row("  %7s %6s\n", "colour", "faces");
    for (const ColouredFaceUse& use : result.colouredFaces) {
      text += row("  %7d %6lld\n", use.paletteIndex, static_cast<long long>(use.faces));
    }
  }
  for (const std::string& warning : result.warnings) text += "warning: " + warning + "\n";
  const std::size_t warnings = result.warnings.size();
  // The text closes with this count even when there were no warnings, so the last line always
  // tells.
  text += warnings == 0 ? std::string("no warnings") : counted(warnings, "warning", "warnings");
  return text + "\n";
}

// Arrays with no entries are still written, so the four top-level keys are always there.
std::string texturesJson(const TexturesResult& result) {
  JsonWriter json;
  json.beginObject();
  json.key("objectTextures");
  json.beginArray();
  for (const ObjectTextureUse& texture : result.objectTextures) {
    json.beginObject();
    json.field("index", texture.index);
    writeArea(json, texture.area);
    json.field("triangle", texture.triangle);
    json.key("attribute");
    // The attribute's JSON type depends on its value: a string for the two named ones, a number
    // for the rest. A reader has to accept both.
    if (texture.attribute == tr1format::kOpaqueAttribute || texture.attribute == tr1format::kSeeThroughAttribute) {
      json.string(attributeText(texture.attribute));
    } else {
      json.number(texture.attribute);
    }
    json.field("roomFaces", texture.roomFaces);
    json.field("meshFaces", texture.meshFaces);
    json.field("animated", texture.animated);
    json.endObject();
  }
  json.endArray();
  json.key("spriteTextures");
  json.beginArray();
  for (const SpriteTextureUse& sprite : result.spriteTextures) {
    json.beginObject();
    json.field("index", sprite.index);
    writeArea(json, sprite.area);
    json.endObject();
  }
  json.endArray();
  json.key("colouredFaces");
  json.beginArray();
  for (const ColouredFaceUse& use : result.colouredFaces) {
    json.beginObject();
    json.field("paletteIndex", use.paletteIndex);
    json.field("faces", use.faces);
    json.endObject();
  }
  json.endArray();
  json.field("warnings", result.warnings);
  json.endObject();
  return json.text();
}

int exitStatus(const TexturesResult&) { return 0; }

}  // namespace greltix::authoring
