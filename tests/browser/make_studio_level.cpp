// SPDX-License-Identifier: MIT
// make_studio_level FILE
//
// Writes a Tomb Raider 1 level of a real level's size in textures for the
// studio's browser tests: eight texture pages tiled with 704 object textures
// of eight shapes (16 x 16 to 64 x 64, a page of 256 narrow ones among
// them, see-through ones with holes on page 6), 8 sprite textures, one room
// whose faces name every object texture, a mesh whose coloured faces use
// four palette colours, and a palette of colour ramps. Each texture is
// painted in a pattern of its own, so a screenshot shows where it lies. The
// layout is written by the tests' own level builder.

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
  RoomCounts room;
  room.rectangles = static_cast<std::uint16_t>(placed.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& texture = placed[i];
    counts.objectTextureRecords.push_back(rectangleTexture(static_cast<std::uint16_t>(texture.page), texture.x,
                                                           texture.y, texture.width, texture.height,
                                                           texture.seeThrough ? kSeeThrough : 0));
    room.rectangleTextures.push_back(static_cast<std::uint16_t>(i));
  }
  counts.rooms = {room};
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
  std::cout << argv[1] << ": " << placed.size() << " object textures, 8 sprite textures, " << level.bytes.size()
            << " bytes\n";
  return 0;
}
