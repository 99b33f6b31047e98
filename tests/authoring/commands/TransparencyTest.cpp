// SPDX-License-Identifier: MIT
// Index 0 where the game leaves it undrawn, both ways, on a level built in
// the test whose page 0 holds an opaque object texture, a see-through one
// and a sprite side by side (8 x 8 each, from x 0), and whose palette holds
// black at index 0 alone (or, in one case, at index 5 too):
//   export and export-entry write index 0 transparent (tRNS) where the
//   pixels lie in a see-through texture or a sprite, and not elsewhere, the
//   indices unchanged; an exported image comes back as the same bytes;
//   add-texture --image makes a transparent pixel index 0, keeps an opaque
//   pixel off index 0 in the see-through texture and the sprite (refusing
//   black there when no other index has it, unless --nearest), leaves the
//   opaque texture to the tie rules, and warns about the holes it makes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

constexpr int kWidth = 24, kHeight = 8;

/// The data of the PNG's tRNS chunk, or nullopt when it has none.
std::optional<ByteString> transparencyChunk(ByteView png) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = (static_cast<std::size_t>(static_cast<unsigned char>(png[at])) << 24) |
                               (static_cast<std::size_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
                               (static_cast<std::size_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
                               static_cast<unsigned char>(png[at + 3]);
    if (png.substr(at + 4, 4) == "tRNS") return ByteString(png.substr(at + 8, length));
    at += 12 + length;
  }
  return std::nullopt;
}

/// The level's page 0 block under the three textures: every byte 0x41, but
/// for one 0 in each texture's last column of its first row.
ByteString orgRows() {
  ByteString rows(kWidth * kHeight, '\x41');
  for (const int x : {7, 15, 23}) rows[static_cast<std::size_t>(x)] = '\0';
  return rows;
}

/// `blackAtFive`: palette colour 5 is black as well as colour 0. The palette's position.
std::int64_t writeFiles(const TempDir& dir, bool blackAtFive = false) {
  LevelCounts counts;
  counts.objectTextureRecords = {rectangleTexture(0, 0, 0, 8, 8), rectangleTexture(0, 8, 0, 8, 8, 1)};
  counts.spriteTextureRecords = {{.page = 0, .x = 16, .y = 0, .width = 8, .height = 8}};
  BuiltLevel level = buildTr1Level(counts);
  level.put("Palette", 0, ByteString(3, '\0'));
  if (blackAtFive) level.put("Palette", 15, ByteString(3, '\0'));
  const ByteString rows = orgRows();
  for (int y = 0; y < kHeight; ++y) {
    level.put("Textiles", 256 * static_cast<std::size_t>(y), rows.substr(static_cast<std::size_t>(y * kWidth), kWidth));
  }
  dir.writeFile("LEVEL.PHD", level.bytes);
  std::vector<ByteString> orgLines;
  for (int y = 0; y < kHeight; ++y) orgLines.push_back(rows.substr(static_cast<std::size_t>(y * kWidth), kWidth));
  dir.writeFile("user.mod", textureEntry("D1.org", orgLines));
  return static_cast<std::int64_t>(level.at("Palette")) + 1;
}

/// The 8-bit colour export gives 6-bit palette colour `index` of the builder's palette (byte i is i mod 64).
std::array<std::uint8_t, 3> colourOf(int index) {
  std::array<std::uint8_t, 3> rgb{};
  for (int c = 0; c < 3; ++c)
    rgb[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(((3 * index + c) % 64 * 255 + 31) / 63);
  return rgb;
}

/// An RGBA image of the block's size: every pixel `fill`, alpha 255.
ByteString rgba(std::array<std::uint8_t, 3> fill, const std::vector<std::pair<int, int>>& transparent = {}) {
  ByteString pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool clear = false;
      for (const auto& [tx, ty] : transparent) clear |= tx == x && ty == y;
      pixels += ByteString{static_cast<char>(fill[0]), static_cast<char>(fill[1]), static_cast<char>(fill[2]),
                           clear ? '\0' : '\xFF'};
    }
  }
  return colourPng(kWidth, kHeight, 4, pixels);
}

ByteString modRows(const TempDir& dir) {
  const ByteString library = dir.readFile("user.mod");
  const auto block = textureBlock(library, "D1.mod");
  EXPECT_TRUE(block.has_value());
  return block ? ByteString(block->rows) : ByteString();
}

TEST(ExportTransparency, IndexZeroIsTransparentWhereThePixelsLieInASeeThroughTextureOrASprite) {
  TempDir dir;
  writeFiles(dir);
  struct Export {
    std::vector<std::string> words;
    bool transparent;
  };
  const std::vector<Export> exports = {
      {{"export", "LEVEL.PHD", "--page", "0", "page0.png"}, true},
      {{"export", "LEVEL.PHD", "--page", "1", "page1.png"}, false},
      {{"export-entry", "user.mod", "D1.org", "d1.png", "--level", "LEVEL.PHD"}, true},
      {{"export-entry", "user.mod", "D1.org", "grey.png"}, false},
  };
  for (const Export& e : exports) {
    SCOPED_TRACE(e.words[3]);
    const ProcessResult result = runLib(dir, e.words);
    ASSERT_EQ(exitOf(result), 0) << result.standardError;
    const ByteString png = dir.readFile(e.words[e.words[0] == "export" ? 4 : 3]);
    const auto chunk = transparencyChunk(png);
    EXPECT_EQ(chunk.has_value(), e.transparent);
    if (chunk) {
      EXPECT_EQ(*chunk, ByteString(1, '\0'));
    }
    EXPECT_EQ(result.standardOutput.find("index 0 is transparent") != std::string::npos, e.transparent)
        << result.standardOutput;
    // The indices are the bytes either way.
    const auto image = readPalettePng(png);
    ASSERT_TRUE(image.has_value());
    if (e.words[0] == "export-entry") {
      EXPECT_EQ(image->indices, orgRows());
    }
  }
  const ProcessResult entry = runLib(dir, {"export-entry", "user.mod", "D1.org", "again.png", "--level", "LEVEL.PHD"});
  EXPECT_NE(entry.standardOutput.find("index 0 is transparent: object texture 1 is see-through and sprite texture 0 "
                                      "is see-through, as every sprite is (where D1.org stands in LEVEL.PHD, page 0 "
                                      "x 0 y 0)"),
            std::string::npos)
      << entry.standardOutput;
}

TEST(ExportTransparency, AnExportedImageComesBackAsTheSameBytes) {
  TempDir dir;
  writeFiles(dir);
  ASSERT_EQ(exitOf(runLib(dir, {"export-entry", "user.mod", "D1.org", "d1.png", "--level", "LEVEL.PHD"})), 0);
  const ProcessResult back =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "d1.png", "--level", "LEVEL.PHD"});
  ASSERT_EQ(exitOf(back), 0) << back.standardError;
  EXPECT_EQ(modRows(dir), orgRows());
  EXPECT_EQ(back.standardError, "");
}

TEST(ImageTransparency, BlackIsRefusedWhereIndexZeroIsAHoleUnlessAnotherIndexIsChosen) {
  TempDir dir;
  const std::int64_t palette = writeFiles(dir);
  const ByteString black = rgba({0, 0, 0});
  dir.writeFile("black.png", black);
  const ProcessResult refused =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "black.png", "--level", "LEVEL.PHD"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-texture: black.png: the pixel at x 8, y 0 has the colour #000000, which the palette of "
            "LEVEL.PHD (at position " +
                std::to_string(palette) +
                ") holds at index 0 alone; where black.png lands in LEVEL.PHD (page 0 x 0 y 0), object texture 1 is "
                "see-through and sprite texture 0 is see-through, as every sprite is, so index 0 is a hole in the "
                "game there: paint another colour, make the pixel wholly transparent for a hole, or give --nearest to "
                "take the nearest other colour\n");

  const ProcessResult nearest =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "black.png", "--level", "LEVEL.PHD", "--nearest"});
  ASSERT_EQ(exitOf(nearest), 0) << nearest.standardError;
  const ByteString rows = modRows(dir);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto index = static_cast<unsigned char>(rows[static_cast<std::size_t>(y * kWidth + x)]);
      if (x < 8) {
        EXPECT_EQ(index, 0) << "x " << x << " y " << y << ": the opaque texture draws black at index 0";
      } else {
        EXPECT_NE(index, 0) << "x " << x << " y " << y;
      }
    }
  }
}

TEST(ImageTransparency, AnotherIndexOfTheSameColourIsTakenWhereIndexZeroIsAHole) {
  TempDir dir;
  writeFiles(dir, true);
  dir.writeFile("black.png", rgba({0, 0, 0}));
  const ProcessResult result =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "black.png", "--level", "LEVEL.PHD"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  const ByteString rows = modRows(dir);
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_EQ(static_cast<int>(rows[static_cast<std::size_t>(x)]), x < 8 ? 0 : 5) << "x " << x;
  }
  EXPECT_NE(result.standardOutput.find("128 pixels lie where index 0 is a hole (object texture 1 is see-through and "
                                       "sprite texture 0 is see-through, as every sprite is) and took no index 0"),
            std::string::npos)
      << result.standardOutput;
  // The .org has index 0 in the first row of each texture: black kept off it there fills the holes.
  EXPECT_NE(result.standardError.find("2 pixels of D1.mod fill holes in the game"), std::string::npos)
      << result.standardError;
}

TEST(ImageTransparency, ATransparentPixelBecomesIndexZeroAndAHoleIsWarnedAbout) {
  TempDir dir;
  writeFiles(dir);
  dir.writeFile("clear.png", rgba(colourOf(20), {{2, 3}, {10, 3}, {19, 4}}));
  const ProcessResult result =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "clear.png", "--level", "LEVEL.PHD"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  const ByteString rows = modRows(dir);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool clear = (x == 2 && y == 3) || (x == 10 && y == 3) || (x == 19 && y == 4);
      EXPECT_EQ(static_cast<int>(rows[static_cast<std::size_t>(y * kWidth + x)]), clear ? 0 : 20)
          << "x " << x << " y " << y;
    }
  }
  // The one in the opaque texture is no hole: the game draws it in colour 0.
  EXPECT_NE(result.standardOutput.find("3 transparent pixels became index 0, 1 of them where the game draws index 0 "
                                       "as palette colour 0 (in no see-through texture or sprite)"),
            std::string::npos)
      << result.standardOutput;
  EXPECT_NE(result.standardError.find("warning: 2 pixels of D1.mod become holes in the game: object texture 1 is "
                                      "see-through and sprite texture 0 is see-through, as every sprite is, and "
                                      "index 0 is not drawn there (where D1.org stands in LEVEL.PHD, page 0 x 0 y "
                                      "0)"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardError.find("2 pixels of D1.mod fill holes in the game"), std::string::npos)
      << result.standardError;
}

TEST(ImageTransparency, BlackPaintedIntoTheSamplesSeeThroughTextureIsRefusedOrKeptOffIndexZero) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  // R1.mod lands on page 3 at (10, 10), inside object texture 21, which is see-through.
  ASSERT_EQ(exitOf(runLib(dir, {"export-entry", "user.mod", "R1.mod", "r1.png", "--level", "LEVEL1.PHD"})), 0);
  auto picture = readRgbPng(dir.readFile("r1.png"));
  ASSERT_TRUE(picture.has_value());
  const std::size_t black = 3 * (40 * 5 + 7);
  picture->rgb.replace(black, 3, 3, '\0');
  dir.writeFile("painted.png", colourPng(40, 24, 3, picture->rgb));
  const ProcessResult refused = runLib(
      dir, {"add-texture", "user.mod", "R1.mod", "--replace", "--image", "painted.png", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_NE(refused.standardError.find("the pixel at x 7, y 5 has the colour #000000, which the palette of "
                                       "LEVEL1.PHD (at position 540969) holds at index 0 alone"),
            std::string::npos)
      << refused.standardError;
  const ProcessResult nearest = runLib(dir, {"add-texture", "user.mod", "R1.mod", "--replace", "--image", "painted.png",
                                             "--level", "LEVEL1.PHD", "--nearest"});
  ASSERT_EQ(exitOf(nearest), 0) << nearest.standardError;
  const ByteString library = dir.readFile("user.mod");
  const auto block = textureBlock(library, "R1.mod");
  ASSERT_TRUE(block.has_value());
  EXPECT_NE(block->rows[40 * 5 + 7], '\0');
}

}  // namespace
}  // namespace greltix::test
