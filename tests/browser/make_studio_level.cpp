// SPDX-License-Identifier: MIT
// make_studio_level FILE
//
// Writes a Tomb Raider 1 level of a real level's size in textures for the
// studio's browser tests: eight texture pages tiled with 704 object textures
// of eight shapes (16 x 16 to 64 x 64, a page of 256 narrow ones among
// them, see-through ones with holes on page 6), 8 sprite textures, a mesh
// whose coloured faces use four palette colours, and a palette of colour
// ramps; and rooms as many and as large as a real level's: a gallery whose
// wall shows every object texture once, in full light, in a grid of 32
// sectors by 22, and 99 rooms of 8 by 8 sectors, 3 high, whose floors,
// ceilings and walls (192 faces a room) name textures of pages 0, 2, 3 and
// 5, with object texture 512 on the lower row of every wall: a wall texture
// 3,168 faces in 100 rooms show. Each texture is painted in a pattern of
// its own, so a screenshot shows where it lies. The layout is written by the
// tests' own level builder.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "support/Tr1LevelBuilder.h"

namespace {

using namespace greltix;
using namespace greltix::test;

constexpr int kSide = 256;
// Written again here, as the tests' builders spell the format's numbers.
constexpr std::size_t kPagesOffset = 8;
constexpr std::uint16_t kSeeThrough = 1;
constexpr std::int16_t kSector = 1024;  // level units

struct PageShape {
  int width, height;
};
// The cells of each page; 16 x 16 on page 1 is 256 narrow textures.
constexpr PageShape kShapes[] = {{32, 32}, {16, 16}, {64, 32}, {32, 64}, {16, 32}, {64, 64}, {32, 32}, {32, 16}};

struct Placed {
  int page, x, y, width, height;
  bool seeThrough;
};

void paint(ByteString& level, const Placed& texture, int number) {
  const int base = 16 + (number * 37) % 224;
  for (int y = 0; y < texture.height; ++y) {
    for (int x = 0; x < texture.width; ++x) {
      int index = base + ((x / 4 + y / 4) % 2 == 0 ? 0 : 8) + (y * 8) / texture.height;
      // A see-through texture has a round hole of index 0 in its middle.
      const int dx = 2 * x - texture.width, dy = 2 * y - texture.height;
      if (texture.seeThrough && dx * dx + dy * dy < texture.width * texture.height / 4) index = 0;
      const std::size_t at = kPagesOffset + static_cast<std::size_t>(texture.page) * kSide * kSide +
                             static_cast<std::size_t>(texture.y + y) * kSide + static_cast<std::size_t>(texture.x + x);
      level[at] = static_cast<char>(index & 0xFF);
    }
  }
}

/// The gallery: a wall of 32 x 22 sectors on the room's south side, seen
/// from the north, each sector a texture, read in rows from the top left.
RoomCounts gallery(std::size_t textures) {
  constexpr int kColumns = 32, kRows = 22;
  RoomCounts room;
  room.info = {0, -16 * kSector, 0, -kRows * kSector};
  room.portals = 0;
  room.xSectors = kColumns;
  room.zSectors = 1;
  const auto vertex = [](int column, int row) { return static_cast<std::uint16_t>(row * (kColumns + 1) + column); };
  for (int row = 0; row <= kRows; ++row) {  // row 0 at the floor
    for (int column = 0; column <= kColumns; ++column) {
      room.vertexRecords.push_back(
          {static_cast<std::int16_t>(column * kSector), static_cast<std::int16_t>(-row * kSector), 0, 0});
    }
  }
  for (std::size_t t = 0; t < textures; ++t) {
    // Looking south, east is on the left: rows read from the highest x, each
    // texture from its top left corner round clockwise.
    const int column = kColumns - 1 - static_cast<int>(t) % kColumns, row = kRows - 1 - static_cast<int>(t) / kColumns;
    room.faceVertices.push_back(
        {vertex(column + 1, row + 1), vertex(column, row + 1), vertex(column, row), vertex(column + 1, row)});
    room.rectangleTextures.push_back(static_cast<std::uint16_t>(t));
  }
  room.rectangles = static_cast<std::uint16_t>(textures);
  return room;
}

/// Room r of the 99: 8 x 8 sectors in a grid of 10 rooms a row, its floor at
/// y 0, the ceiling 3 sectors up, walls in two rows (1 and 2 sectors high);
/// every face seen from inside, its texture upright.
RoomCounts boxRoom(int r) {
  constexpr int kRoomSide = 8;
  constexpr std::uint16_t kWallTexture = 512, kFloorTextures = 0, kUpperTextures = 320, kCeilingTextures = 352;
  RoomCounts room;
  room.info = {(r % 10) * (kRoomSide + 1) * kSector, (r / 10) * (kRoomSide + 1) * kSector, 0, -3 * kSector};
  room.portals = 0;
  room.xSectors = kRoomSide;
  room.zSectors = kRoomSide;
  const std::int16_t heights[] = {0, -kSector, -3 * kSector};  // floor, the walls' middle, ceiling
  const auto vertex = [](int i, int j, int height) {
    return static_cast<std::uint16_t>(height * (kRoomSide + 1) * (kRoomSide + 1) + j * (kRoomSide + 1) + i);
  };
  for (int height = 0; height < 3; ++height) {
    for (int j = 0; j <= kRoomSide; ++j) {
      for (int i = 0; i <= kRoomSide; ++i) {
        const int light = ((i * 7 + j * 13 + height * 5 + r) % 10) * 500;
        room.vertexRecords.push_back({static_cast<std::int16_t>(i * kSector), heights[height],
                                      static_cast<std::int16_t>(j * kSector), static_cast<std::int16_t>(light)});
      }
    }
  }
  const auto face = [&](FaceVertices corners, int texture) {
    room.faceVertices.push_back(corners);
    room.rectangleTextures.push_back(static_cast<std::uint16_t>(texture));
  };
  for (int j = 0; j < kRoomSide; ++j) {
    for (int i = 0; i < kRoomSide; ++i) {
      // Seen from above: north-west, north-east, south-east, south-west; from below the other way.
      face({vertex(i, j + 1, 0), vertex(i + 1, j + 1, 0), vertex(i + 1, j, 0), vertex(i, j, 0)},
           kFloorTextures + (i + 3 * j + r) % 64);
      face({vertex(i, j, 2), vertex(i + 1, j, 2), vertex(i + 1, j + 1, 2), vertex(i, j + 1, 2)},
           kCeilingTextures + (i + j + r) % 32);
    }
  }
  for (int k = 0; k < kRoomSide; ++k) {
    for (int row = 0; row < 2; ++row) {
      const int top = row + 1, bottom = row;
      const int texture = row == 0 ? kWallTexture : kUpperTextures + (k + r) % 32;
      // Each wall's corners from the top left as seen from inside, round clockwise.
      face({vertex(k + 1, 0, top), vertex(k, 0, top), vertex(k, 0, bottom), vertex(k + 1, 0, bottom)}, texture);
      face({vertex(k, kRoomSide, top), vertex(k + 1, kRoomSide, top), vertex(k + 1, kRoomSide, bottom),
            vertex(k, kRoomSide, bottom)},
           texture);
      face({vertex(0, k, top), vertex(0, k + 1, top), vertex(0, k + 1, bottom), vertex(0, k, bottom)}, texture);
      face({vertex(kRoomSide, k + 1, top), vertex(kRoomSide, k, top), vertex(kRoomSide, k, bottom),
            vertex(kRoomSide, k + 1, bottom)},
           texture);
    }
  }
  room.rectangles = static_cast<std::uint16_t>(room.rectangleTextures.size());
  return room;
}

// 256 colours of 6-bit values: ramps of sixteen hues.
ByteString rampPalette() {
  ByteString palette;
  for (int i = 0; i < 256; ++i) {
    const int hue = i / 16, light = i % 16;
    const int red = (hue * 13) % 64, green = (hue * 29 + 20) % 64, blue = (hue * 47 + 40) % 64;
    for (const int value : {red, green, blue}) palette += static_cast<char>((value * (light + 4)) / 19 % 64);
  }
  return palette;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_studio_level FILE\n";
    return 2;
  }
  LevelCounts counts;
  counts.texturePages = 8;
  std::vector<Placed> placed;
  for (int page = 0; page < 8; ++page) {
    const PageShape shape = kShapes[page];
    // The last page keeps its lowest 32 rows for the sprites.
    const int rows = page == 7 ? kSide - 32 : kSide;
    for (int y = 0; y + shape.height <= rows; y += shape.height) {
      for (int x = 0; x + shape.width <= kSide; x += shape.width) {
        placed.push_back({page, x, y, shape.width, shape.height, page == 6 && (x / shape.width) % 2 == 1});
      }
    }
  }
  for (const Placed& texture : placed) {
    counts.objectTextureRecords.push_back(rectangleTexture(static_cast<std::uint16_t>(texture.page), texture.x,
                                                           texture.y, texture.width, texture.height,
                                                           texture.seeThrough ? kSeeThrough : 0));
  }
  counts.rooms = {gallery(placed.size())};
  for (int r = 0; r < 99; ++r) counts.rooms.push_back(boxRoom(r));
  for (int sprite = 0; sprite < 8; ++sprite) {
    counts.spriteTextureRecords.push_back({7, static_cast<std::uint8_t>(sprite * 32), kSide - 32, 32, 32});
  }
  counts.meshes = {MeshContent{.vertices = 4, .normals = 4, .colouredRectangles = {40, 40, 41, 200}}};

  BuiltLevel level = buildTr1Level(counts);
  for (std::size_t i = 0; i < placed.size(); ++i) paint(level.bytes, placed[i], static_cast<int>(i));
  for (int sprite = 0; sprite < 8; ++sprite) {
    paint(level.bytes, {7, sprite * 32, kSide - 32, 32, 32, true}, 1000 + sprite);
  }
  level.put("Palette", 0, rampPalette());

  std::ofstream out(argv[1], std::ios::binary);
  out.write(level.bytes.data(), static_cast<std::streamsize>(level.bytes.size()));
  if (!out) {
    std::cerr << "make_studio_level: " << argv[1] << " cannot be written\n";
    return 1;
  }
  std::cout << argv[1] << ": " << placed.size() << " object textures, 8 sprite textures, " << counts.rooms.size()
            << " rooms, " << level.bytes.size() << " bytes\n";
  return 0;
}
