// SPDX-License-Identifier: MIT
#include "authoring/studio/LevelOverview.h"

#include "authoring/commandline/JsonWriter.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/reports/TexturesReport.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

// Gathers what the studio shows of one level and writes it as JSON. levelOverview parses bytes
// already read and keeps the parsed level, announced pages and palette together; levelOverviewJson
// then builds a TextureAtlas from that level to list textures, sprites and coloured faces with
// their uses. A file that is no Tomb Raider 1 level is not refused: it still yields an overview,
// with the reason and no palette.
LevelOverview levelOverview(const ServedRead& file) {
  LevelOverview overview;
  overview.name = file.name;
  overview.bytes = static_cast<std::int64_t>(file.bytes.size());
  overview.level = readTr1Level(file.bytes, Tr1Hint{file.name});
  // Asked of the bytes directly, apart from the parse above, so a page count does not depend on
  // the level being accepted.
  overview.pages = LevelPages(file.name, file.bytes).announcedPages();
  // Left empty for other files, which the JSON shows as null rather than as made-up colours.
  if (overview.level.tr1) overview.palette = eightBitPalette(overview.level.palette);
  return overview;
}

// Adds its keys to the object the caller has open, and neither begins nor ends one; object
// textures and sprites share it.
void writeTextureArea(JsonWriter& json, const Tr1PageArea& area) {
  json.key("page");
  json.number(area.page);
  json.key("x");
  json.number(area.x);
  json.key("y");
  json.number(area.y);
  json.key("width");
  json.number(area.width);
  json.key("height");
  json.number(area.height);
}

void writeObjectTexture(JsonWriter& json, const ObjectTextureUse& texture) {
  json.key("index");
  json.number(texture.index);
  writeTextureArea(json, texture.area);
  json.key("triangle");
  json.boolean(texture.triangle);
  json.key("attribute");
  // The two known attributes are written as text and any other as its number, so a reader of the
  // JSON must take either type and an unusual value is not lost.
  if (texture.attribute == tr1format::kOpaqueAttribute || texture.attribute == tr1format::kSeeThroughAttribute) {
    json.string(attributeText(texture.attribute));
  } else {
    json.number(texture.attribute);
  }
  json.key("seeThrough");
  json.boolean(texture.seeThrough());
  json.key("roomFaces");
  json.number(texture.roomFaces);
  json.key("meshFaces");
  json.number(texture.meshFaces);
  json.key("animated");
  json.boolean(texture.animated);
}

std::string levelOverviewJson(const LevelOverview& overview) {
  const Tr1Level& level = overview.level;
  // Built afresh for each call from the level inside the overview, which outlives it here.
  const TextureAtlas atlas(level.texturing);
  JsonWriter json;
  json.beginObject();
  json.key("name");
  json.string(overview.name);
  json.key("bytes");
  json.number(overview.bytes);
  json.key("version");
  json.numberOrNull(level.version ? std::optional<std::int64_t>(*level.version) : std::nullopt);
  json.key("tr1");
  json.boolean(level.tr1);
  json.key("reason");
  // The reason is passed on only when the level was not accepted.
  json.textOrNull(level.tr1 ? std::string() : level.reason);
  json.key("pages");
  json.numberOrNull(overview.pages);
  json.key("palette");
  if (overview.palette) {
    json.beginArray();
    // Each colour becomes its own small array, in palette order, so the position in the outer
    // array is the palette index.
    for (const Rgb& colour : *overview.palette) {
      json.beginArray();
      for (const std::uint8_t value : colour) json.number(value);
      json.endArray();
    }
    json.endArray();
  } else {
    json.null();
  }
  json.key("objectTextures");
  json.beginArray();
  for (const ObjectTextureUse& texture : atlas.objectTextures()) {
    json.beginObject();
    writeObjectTexture(json, texture);
    json.endObject();
  }
  json.endArray();
  json.key("spriteTextures");
  json.beginArray();
  for (const SpriteTextureUse& sprite : atlas.spriteTextures()) {
    json.beginObject();
    json.key("index");
    json.number(sprite.index);
    writeTextureArea(json, sprite.area);
    json.endObject();
  }
  json.endArray();
  json.key("colouredFaces");
  json.beginArray();
  // Faces that show a plain colour are grouped by palette index, with the number of faces that use
  // it.
  for (const ColouredFaceUse& use : atlas.colouredFaces()) {
    json.beginObject();
    json.key("paletteIndex");
    json.number(use.paletteIndex);
    json.key("faces");
    json.number(use.faces);
    json.endObject();
  }
  json.endArray();
  json.key("warnings");
  json.strings(level.warnings);
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
