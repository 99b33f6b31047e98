// SPDX-License-Identifier: MIT
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/Tr1LevelBuilder.h"

namespace greltix::test {

namespace {

// Spelled here again, as the builder does: a page is 256 rows of 256 bytes.
constexpr std::size_t kPageBytes = 65536;
constexpr int kRowBytes = 256;
// Where the builder puts the first page: after the version and the page count.
constexpr std::size_t kFirstPage = 8;

// Pixel values run from first to first + 59. With first 1 the shared texture holds 1 to 60, and
// with 61 the own one holds 61 to 120, so the two have no byte in common and both stay below 0x80.
// For first 1, pixel (31, 15) is 1 + 168 % 60 = 49.
GameTexture texture(int width, int height, int first) {
  GameTexture made{width, height, {}, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) made.pixels += static_cast<char>(first + (x * 3 + y * 5) % 60);
  }
  return made;
}

}  // namespace

ByteString GameTexture::repainted() const {
  // 0x7F is odd, so no byte equals its own replacement: 1 becomes 126 and 120 becomes 7.
  ByteString painted = pixels;
  // Still below 0x80 and never the byte it replaces.
  for (char& pixel : painted) pixel = static_cast<char>(0x7F - pixel);
  return painted;
}

std::size_t TestGame::offsetOf(const TexturePlace& place, int x, int y) {
  // Page 1, place (56, 32), pixel (0, 0) gives 8 + 65536 + 32 * 256 + 56 = 73792.
  return kFirstPage + place.page * kPageBytes + static_cast<std::size_t>((place.y + y) * kRowBytes + place.x + x);
}

ByteString TestGame::paintedLevel(const GameTexture& painted, std::size_t place, ByteView pixels) const {
  const TexturePlace& at = painted.places.at(place);
  // A copy, so the game itself stays as it was; an index out of range throws.
  ByteString level = levels.at(at.level);
  for (int y = 0; y < painted.height; ++y) {
    // Rows lie 256 bytes apart in the page but width apart in pixels, which must hold width x
    // height bytes for the level to keep its size.
    level.replace(offsetOf(at, 0, y), static_cast<std::size_t>(painted.width),
                  pixels.substr(static_cast<std::size_t>(y * painted.width), static_cast<std::size_t>(painted.width)));
  }
  return level;
}

TestGame makeTestGame(std::size_t levels, std::size_t sharing) {
  EXPECT_TRUE(levels >= 1 && sharing >= 1 && sharing <= levels) << levels << " levels, " << sharing << " sharing";
  TestGame game;
  game.shared = texture(32, 16, 1);
  game.own = texture(16, 16, 61);
  // Level 1 gets page 1 at (56, 32). Columns repeat after 5 levels and rows after 8, so the places
  // differ for the first 40 levels.
  for (std::size_t i = 0; i < sharing; ++i) {
    game.shared.places.push_back(
        {i, static_cast<std::uint16_t>(i % 2), 16 + 40 * static_cast<int>(i % 5), 8 + 24 * static_cast<int>(i % 8)});
  }
  // Shared places end by row 191 (8 + 24 * 7 + 16 rows), so the own texture at row 200 never
  // overlaps one.
  game.own.places.push_back({levels - 1, 1, 192, 200});
  for (std::size_t i = 0; i < levels; ++i) {
    LevelCounts counts;
    RoomCounts room;
    room.rectangles = 0;
    for (const GameTexture* each : {&game.shared, &game.own}) {
      for (const TexturePlace& place : each->places) {
        if (place.level != i) continue;
        // The size before the append is the index the new record gets.
        room.rectangleTextures.push_back(static_cast<std::uint16_t>(counts.objectTextureRecords.size()));
        counts.objectTextureRecords.push_back(
            rectangleTexture(place.page, place.x, place.y, each->width, each->height));
        ++room.rectangles;
      }
    }
    counts.rooms = {room};
    BuiltLevel level = buildTr1Level(counts);
    // offsetOf counts on this fixed start; a builder that moved the pages would be caught here.
    EXPECT_EQ(level.at("Textiles"), kFirstPage);
    game.names.push_back("LEVEL" + std::to_string(i + 1) + ".PHD");
    game.levels.push_back(std::move(level.bytes));
  }
  // Painted once all levels are built. Each result is stored back before the next, so a last level
  // that holds both textures keeps both.
  for (const GameTexture* each : {&game.shared, &game.own}) {
    for (std::size_t p = 0; p < each->places.size(); ++p) {
      game.levels[each->places[p].level] = game.paintedLevel(*each, p, each->pixels);
    }
  }
  return game;
}

void writeTestGame(const TestGame& game, const std::filesystem::path& folder) {
  for (std::size_t i = 0; i < game.levels.size(); ++i) {
    // Replaces a file of the same name.
    std::ofstream out(folder / game.names[i], std::ios::binary | std::ios::trunc);
    out.write(game.levels[i].data(), static_cast<std::streamsize>(game.levels[i].size()));
    EXPECT_TRUE(out.good()) << (folder / game.names[i]);
  }
}

}  // namespace greltix::test
