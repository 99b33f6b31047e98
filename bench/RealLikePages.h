// SPDX-License-Identifier: MIT
#pragma once
// Texture pages made to look, byte for byte, as the pages of real Tomb Raider 1
// levels do, by what was measured on such levels: about a quarter of every
// page is index 0 (atlas space left unused, see-through pixels), in large
// areas; textures of a few dozen indices with runs of one index 2.5 bytes long
// on average, so a 256-byte row holds a few dozen distinct indices and its
// commonest byte about 60 times; object textures of 16 x 16, 64 x 64,
// 16 x 24, 64 x 16 and 64 x 32; some of them with a dark or uniform first
// row, as library blocks cut from real pages often start.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace greltix::bench {

/// How a texture's first row looks.
enum class FirstRow {
  Plain,       ///< as the rest of the texture
  Dark,        ///< the darkest few indices of its colours
  Uniform,     ///< one index, a frame colour many textures share
  SeeThrough,  ///< mostly index 0, the top of a see-through shape
};

struct PlacedTexture {
  std::size_t page = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  FirstRow firstRow = FirstRow::Plain;
};

struct RealLikePages {
  std::string bytes;  ///< the pages, one after the other
  std::vector<PlacedTexture> textures;
};

/// Indices from this one up are on no page.
inline constexpr int kRealLikeUnusedIndex = 240;

RealLikePages makeRealLikePages(std::size_t pages, std::mt19937& random);

}  // namespace greltix::bench
