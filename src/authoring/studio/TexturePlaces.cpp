// SPDX-License-Identifier: MIT
#include "authoring/studio/TexturePlaces.h"

#include "authoring/commandline/JsonWriter.h"
#include "authoring/entries/FirstMatch.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/studio/StudioRefusal.h"
#include "authoring/studio/TextureCard.h"
#include "level/Tr1Level.h"
#include "platform/OverlayFile.h"

namespace greltix::authoring {

namespace {

// Finds where the pixels of an object texture occur, in its own level and in the other levels of
// the folder. texturePlaces() cuts them out of the level's pages once, as a block of rows, and
// placesIn() searches each level for that same block: up to kMostPlaces places in its own level,
// one in each other. A level the folder refuses to read stays in the list with its problem. The
// JSON gives each level the same shape, whichever list it is in.
struct Block {
  int width = 0, height = 0;
  ByteString rows;
};

// Every place greltix's search finds the block at, in its order, up to `most`
// (and whether there are more, when asked): each found place's first byte is
// changed in a copy before the next search, which then finds the next, since
// no later place holds that byte.
LevelPlaces placesIn(const std::string& name, ByteView bytes, const Block& block, std::size_t most, bool askMore) {
  LevelPlaces found;
  found.level = name;
  const Tr1Level read = readTr1Level(bytes, Tr1Hint{name});
  const TextureAtlas atlas(read.texturing);
  const std::int64_t pages = LevelPages(name, bytes).announcedPages().value_or(0);
  OverlayFile level(bytes);
  while (true) {
    // With askMore, one further search runs after the last place wanted, just to learn whether
    // there is another. Without it that search is saved: with `most` at 1, the loop searches once
    // and ends here.
    if (found.places.size() == most && !askMore) break;
    const auto position = firstTextureMatch(level, block.width, block.height, block.rows);
    if (!position) break;
    if (found.places.size() == most) {
      found.more = true;
      break;
    }
    BlockPlaceFound place;
    place.position = *position;
    place.areas = blockAreas(*position, block.width, block.height, pages);
    for (const Tr1PageArea& area : place.areas) {
      // Without read.tr1 the place keeps its areas but gets no touched textures.
      if (!read.tr1) break;
      for (TouchedTexture& touched : atlas.touching(area)) place.touches.push_back(std::move(touched));
    }
    found.places.push_back(std::move(place));
    // Flipping the lowest bit always gives a byte other than the block's first (0x20 becomes
    // 0x21); without the change the search would find this place again and the loop would not move
    // on. The position counts from 1, the write from 0. The block must have at least one byte,
    // which texturePlaces() sees to by refusing empty rectangles.
    level.write(*position - 1, ByteString(1, static_cast<char>(block.rows[0] ^ 1)));
  }
  return found;
}

void writePlaces(JsonWriter& json, const LevelPlaces& places) {
  json.beginObject();
  json.field("level", places.level);
  json.key("places");
  json.beginArray();
  for (const BlockPlaceFound& place : places.places) {
    json.beginObject();
    json.field("position", place.position);
    json.key("areas");
    json.beginArray();
    for (const Tr1PageArea& area : place.areas) {
      json.beginObject();
      writeTextureArea(json, area);
      json.endObject();
    }
    json.endArray();
    json.key("touches");
    json.beginArray();
    for (const TouchedTexture& touched : place.touches) {
      json.beginObject();
      json.field("kind", textureKindText(touched.kind));
      json.field("index", touched.index);
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }
  json.endArray();
  // Written for each level, also one without places, so a reader need not test for the keys.
  json.field("more", places.more);
  json.field("problem", places.problem);
  json.endObject();
}

}  // namespace

TexturePlaces texturePlaces(const LevelOverview& level, ByteView levelBytes, std::int64_t index,
                            const ServedFolder& folder) {
  const auto& objects = level.level.texturing.objectTextures;
  if (index < 0 || index >= static_cast<std::int64_t>(objects.size())) {
    throw StudioRefusal(404, level.name + " has no object texture " + std::to_string(index) + " (it has " +
                                 std::to_string(objects.size()) + ")");
  }
  TexturePlaces places;
  places.level = level.name;
  places.index = index;
  places.area = objects[static_cast<std::size_t>(index)].area();
  const Tr1PageArea& area = places.area;
  // An empty rectangle has nothing to search for, and one on a page the level lacks has no pixels
  // to cut out. With 5 pages, 0 to 4 pass; an unknown page count is taken as 0 and refuses them
  // all.
  if (area.width <= 0 || area.height <= 0 || area.page >= level.pages.value_or(0)) {
    throw StudioRefusal(404, level.name + ": object texture " + std::to_string(index) + " has no pixels on its pages");
  }
  Block block{area.width, area.height,
              LevelPages(level.name, levelBytes).rectangle({area.page, area.x, area.y, area.width, area.height})};
  places.own = placesIn(level.name, levelBytes, block, kMostPlaces, true);
  for (const ServedFile& file : folder.files()) {
    // The texture's own level has been searched above and would otherwise appear twice.
    if (file.kind != ServedKind::Level || file.name == level.name) continue;
    try {
      const ServedRead other = folder.read(file.name, ServedKind::Level);
      places.others.push_back(placesIn(other.name, other.bytes, block, 1, false));
    } catch (const StudioRefusal& refusal) {
      LevelPlaces unread;
      unread.level = file.name;
      unread.problem = refusal.what();
      places.others.push_back(std::move(unread));
    }
  }
  return places;
}

std::string texturePlacesJson(const TexturePlaces& places) {
  JsonWriter json;
  json.beginObject();
  json.field("level", places.level);
  json.field("index", places.index);
  json.key("area");
  json.beginObject();
  writeTextureArea(json, places.area);
  json.endObject();
  json.key("own");
  writePlaces(json, places.own);
  json.key("others");
  json.beginArray();
  // In the order of the folder's files, with the unread levels in their places.
  for (const LevelPlaces& other : places.others) writePlaces(json, other);
  json.endArray();
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
