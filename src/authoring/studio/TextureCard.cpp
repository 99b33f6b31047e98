// SPDX-License-Identifier: MIT
#include "authoring/studio/TextureCard.h"

#include "authoring/commandline/JsonWriter.h"
#include "authoring/studio/StudioRefusal.h"

namespace greltix::authoring {

// Builds the card of one texture from a level's overview and writes it as JSON. textureCard()
// looks the index up in an atlas made for the call, fills either the object or the sprite
// according to the kind, and asks the atlas which textures touch that rectangle. textureCardJson()
// relies on this: when the card has no object, it reads the sprite unchecked. The kinds' words are
// the same in the card and in its sharing list.
std::string_view textureKindText(TextureKind kind) { return kind == TextureKind::Object ? "object" : "sprite"; }

std::optional<TextureKind> textureKindOf(std::string_view word) {
  if (word == "object") return TextureKind::Object;
  if (word == "sprite") return TextureKind::Sprite;
  return std::nullopt;
}

TextureCard textureCard(const LevelOverview& overview, TextureKind kind, std::int64_t index) {
  const TextureAtlas atlas(overview.level.texturing);
  TextureCard card{overview.name, kind, std::nullopt, std::nullopt, {}};
  Tr1PageArea area;
  if (kind == TextureKind::Object) {
    const auto& objects = atlas.objectTextures();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With 10
    // textures, 0 to 9 pass.
    if (index < 0 || index >= static_cast<std::int64_t>(objects.size())) {
      throw StudioRefusal(404, overview.name + " has no object texture " + std::to_string(index) + " (it has " +
                                   std::to_string(objects.size()) + ")");
    }
    card.object = objects[static_cast<std::size_t>(index)];
    area = card.object->area;
  } else {
    const auto& sprites = atlas.spriteTextures();
    if (index < 0 || index >= static_cast<std::int64_t>(sprites.size())) {
      throw StudioRefusal(404, overview.name + " has no sprite texture " + std::to_string(index) + " (it has " +
                                   std::to_string(sprites.size()) + ")");
    }
    card.sprite = sprites[static_cast<std::size_t>(index)];
    area = card.sprite->area;
  }
  for (const TouchedTexture& touched : atlas.touching(area)) {
    // Leaves the texture itself out of its own list. Kind and index must both match, since object
    // 5 and sprite 5 are different textures.
    if (touched.kind == kind && touched.index == index) continue;
    card.sharing.push_back(touched);
  }
  return card;
}

std::string textureCardJson(const TextureCard& card) {
  JsonWriter json;
  json.beginObject();
  json.key("level");
  json.string(card.level);
  json.key("kind");
  json.string(textureKindText(card.kind));
  if (card.object) {
    writeObjectTexture(json, *card.object);
  } else {
    json.key("index");
    json.number(card.sprite->index);
    writeTextureArea(json, card.sprite->area);
    // A sprite never draws index 0.
    json.key("seeThrough");
    json.boolean(true);
  }
  json.key("sharing");
  json.beginArray();
  for (const TouchedTexture& touched : card.sharing) {
    json.beginObject();
    json.key("kind");
    json.string(textureKindText(touched.kind));
    json.key("index");
    json.number(touched.index);
    json.key("overlap");
    // writeTextureArea() adds its members to the object that is open, so the overlap needs an
    // object of its own.
    json.beginObject();
    writeTextureArea(json, touched.overlap);
    json.endObject();
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
