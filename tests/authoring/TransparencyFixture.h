// SPDX-License-Identifier: MIT
#pragma once
/// A level built in the test whose page 0 holds an opaque object texture,
/// a see-through one and a sprite side by side (8 x 8 each, from x 0), and
/// whose palette holds black at index 0 alone (or at index 5 too), with a
/// library whose D1.org is the block under the three textures; for the
/// process tests of index 0 where the game leaves it undrawn (export,
/// export-entry, add-texture).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {

constexpr int kWidth = 24, kHeight = 8;

/// The data of the PNG's tRNS chunk, or nullopt when it has none.
inline std::optional<ByteString> transparencyChunk(ByteView png) {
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
inline ByteString orgRows() {
  ByteString rows(kWidth * kHeight, '\x41');
  for (const int x : {7, 15, 23}) rows[static_cast<std::size_t>(x)] = '\0';
  return rows;
}

/// `blackAtFive`: palette colour 5 is black as well as colour 0. The palette's position.
inline std::int64_t writeFiles(const TempDir& dir, bool blackAtFive = false) {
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
inline std::array<std::uint8_t, 3> colourOf(int index) {
  std::array<std::uint8_t, 3> rgb{};
  for (int c = 0; c < 3; ++c)
    rgb[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(((3 * index + c) % 64 * 255 + 31) / 63);
  return rgb;
}

/// An RGBA image of the block's size: every pixel `fill`, alpha 255.
inline ByteString rgba(std::array<std::uint8_t, 3> fill, const std::vector<std::pair<int, int>>& transparent = {}) {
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

inline ByteString modRows(const TempDir& dir) {
  const ByteString library = dir.readFile("user.mod");
  const auto block = textureBlock(library, "D1.mod");
  EXPECT_TRUE(block.has_value());
  return block ? ByteString(block->rows) : ByteString();
}

}  // namespace greltix::test
