// SPDX-License-Identifier: MIT
#include "authoring/levels/TextureListing.h"

#include <cstdio>

#include "authoring/commandline/JsonWriter.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Describes a level's use of its textures in two forms, aligned tables and one JSON object, each
// built from a TextureAtlas made of listing.level, which must therefore not be null. Object and
// sprite textures pass through onPage in both forms, so a chosen page narrows them alike. Coloured
// faces and the reader's warnings are given in full whatever the page. The text also totals the
// coloured faces and names the object textures that nothing uses, which the JSON object leaves to
// be worked out from its fields.
std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool onPage(const TextureListing& listing, const Tr1PageArea& area) {
  // The optional itself is tested, not its value, so page 0 is a choice like any other and only a
  // missing page lets every area pass.
  return !listing.page || area.page == *listing.page;
}

// The values must match the format in number and type, which is why callers cast 64-bit counts to
// long long for %lld and pass strings as char pointers. A line longer than 199 characters is cut
// short, not written past the buffer.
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

// An attribute that is neither of the two named ones keeps its number, so it stays visible in the
// listing instead of passing for one of them.
std::string attributeText(std::uint16_t attribute) {
  if (attribute == tr1format::kOpaqueAttribute) return "opaque";
  if (attribute == tr1format::kSeeThroughAttribute) return "see-through";
  return std::to_string(attribute);
}

std::string textureListingText(const TextureListing& listing) {
  const TextureAtlas atlas(listing.level->texturing);
  const auto& objects = atlas.objectTextures();
  const auto& sprites = atlas.spriteTextures();
  const std::string where = listing.page ? " on texture page " + std::to_string(*listing.page) : std::string();
  std::string text;
  std::size_t listed = 0;
  std::string unused;
  // The table is gathered apart from the text because the line that says how many textures are
  // listed stands above it, and that number is known only after the loop. The column widths here
  // must equal those of the rows below.
  std::string table = row("  %5s %5s %4s %4s %6s %6s  %-9s  %-11s %10s %10s  %s\n", "index", "page", "x", "y", "width",
                          "height", "shape", "attribute", "room faces", "mesh faces", "animated");
  for (const ObjectTextureUse& texture : objects) {
    if (!onPage(listing, texture.area)) continue;
    ++listed;
    const Tr1PageArea& a = texture.area;
    // The string from attributeText is a temporary, but it lives until the whole statement ends,
    // by which time row has copied its characters.
    table +=
        row("  %5lld %5lld %4d %4d %6d %6d  %-9s  %-11s %10lld %10lld  %s\n", static_cast<long long>(texture.index),
            static_cast<long long>(a.page), a.x, a.y, a.width, a.height, texture.triangle ? "triangle" : "rectangle",
            attributeText(texture.attribute).c_str(), static_cast<long long>(texture.roomFaces),
            static_cast<long long>(texture.meshFaces), texture.animated ? "yes" : "no");
    // A texture in an animated range counts as used even if no face names it, so both tests are
    // needed. Textures off the chosen page were skipped above and do not show up here.
    if (texture.faces() == 0 && !texture.animated)
      unused += (unused.empty() ? "" : ", ") + std::to_string(texture.index);
  }
  text += listing.name + ": " + counted(objects.size(), "object texture", "object textures") + ", " +
          counted(sprites.size(), "sprite texture", "sprite textures") + "\n";
  text += "object textures" + where + ": " +
          (listing.page ? std::to_string(listed) + " of " + std::to_string(objects.size()) : std::to_string(listed)) +
          "\n";
  // The table already holds its heading line, so the row count decides whether it is shown, not
  // whether it is empty.
  if (listed > 0) text += table;
  if (!unused.empty()) text += "  named by no face and in no animated range: " + unused + "\n";

  std::string spriteTable = row("  %5s %5s %4s %4s %6s %6s\n", "index", "page", "x", "y", "width", "height");
  std::size_t spritesListed = 0;
  for (const SpriteTextureUse& sprite : sprites) {
    if (!onPage(listing, sprite.area)) continue;
    ++spritesListed;
    const Tr1PageArea& a = sprite.area;
    spriteTable += row("  %5lld %5lld %4d %4d %6d %6d\n", static_cast<long long>(sprite.index),
                       static_cast<long long>(a.page), a.x, a.y, a.width, a.height);
  }
  text += "sprite textures" + where + ": " + std::to_string(spritesListed) + "\n";
  if (spritesListed > 0) text += spriteTable;

  std::size_t faces = 0;
  // Each entry holds the faces of one colour, so the total is their sum: 12 faces in colour 3 and
  // 5 in colour 9 give "17, in 2 palette colours".
  for (const ColouredFaceUse& use : atlas.colouredFaces()) faces += static_cast<std::size_t>(use.faces);
  text += "coloured faces: " + std::to_string(faces) + ", in " +
          counted(atlas.colouredFaces().size(), "palette colour", "palette colours") + "\n";
  if (!atlas.colouredFaces().empty()) {
    text += row("  %7s %6s\n", "colour", "faces");
    for (const ColouredFaceUse& use : atlas.colouredFaces()) {
      text += row("  %7d %6lld\n", use.paletteIndex, static_cast<long long>(use.faces));
    }
  }
  for (const std::string& warning : listing.level->warnings) text += "warning: " + warning + "\n";
  const std::size_t warnings = listing.level->warnings.size();
  // The count closes the report even when there is nothing to warn of, so the last line is either
  // "no warnings" or a number of them.
  text += warnings == 0 ? std::string("no warnings") : counted(warnings, "warning", "warnings");
  return text + "\n";
}

std::string textureListingJson(const TextureListing& listing) {
  const TextureAtlas atlas(listing.level->texturing);
  JsonWriter json;
  json.beginObject();
  json.key("objectTextures");
  json.beginArray();
  for (const ObjectTextureUse& texture : atlas.objectTextures()) {
    if (!onPage(listing, texture.area)) continue;
    json.beginObject();
    json.field("index", texture.index);
    writeArea(json, texture.area);
    json.field("triangle", texture.triangle);
    json.key("attribute");
    // Programs must expect either type here: a string for the two named attributes, a number for
    // the rest. The tests mirror those in attributeText, so a bare number is not written as a
    // string; a newly named attribute has to be added in both places.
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
  // The array is closed even if the page filter left it empty, so the key is there in every
  // listing.
  json.endArray();
  json.key("spriteTextures");
  json.beginArray();
  for (const SpriteTextureUse& sprite : atlas.spriteTextures()) {
    if (!onPage(listing, sprite.area)) continue;
    json.beginObject();
    json.field("index", sprite.index);
    writeArea(json, sprite.area);
    json.endObject();
  }
  json.endArray();
  json.key("colouredFaces");
  json.beginArray();
  // No page filter applies: an entry has a palette index and a face count, but no rectangle that
  // would place it on a page.
  for (const ColouredFaceUse& use : atlas.colouredFaces()) {
    json.beginObject();
    json.field("paletteIndex", use.paletteIndex);
    json.field("faces", use.faces);
    json.endObject();
  }
  json.endArray();
  json.field("warnings", listing.level->warnings);
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
