// SPDX-License-Identifier: MIT
#pragma once
/// A game for the tests of what the tool does over many levels: Tomb Raider
/// 1 levels LEVEL1.PHD, LEVEL2.PHD, ... of two texture pages each, built by
/// Tr1LevelBuilder. One texture, the shared one, stands in the first
/// `sharing` levels, at another place (page, x, y) in each; another, the
/// level's own, only in the last level. Each is named there by an object
/// texture that a face of the room shows. Their pixels are bytes below 0x80,
/// which the builder's page pattern never holds, so each stands nowhere
/// but where it is put; the shared one is the same bytes in every level.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

struct TexturePlace {
  std::size_t level = 0;  ///< 0-based, in the game's order
  std::uint16_t page = 0;
  int x = 0;
  int y = 0;
};

struct GameTexture {
  int width = 0;
  int height = 0;
  ByteString pixels;  ///< width x height, row after row
  std::vector<TexturePlace> places;

  ByteString row(int k) const { return pixels.substr(static_cast<std::size_t>(k * width), width); }
  /// The pixels with every byte changed, as a repainting would leave them.
  ByteString repainted() const;
};

struct TestGame {
  std::vector<std::string> names;  ///< LEVEL1.PHD, ...
  std::vector<ByteString> levels;
  GameTexture shared;
  GameTexture own;

  /// The 0-based offset in its level of the pixel (x, y) of a texture at a place.
  static std::size_t offsetOf(const TexturePlace& place, int x, int y);
  /// A level with a texture at one of its places painted over by `pixels`.
  ByteString paintedLevel(const GameTexture& texture, std::size_t place, ByteView pixels) const;
};

/// levels >= 1, 1 <= sharing <= levels.
TestGame makeTestGame(std::size_t levels = 4, std::size_t sharing = 3);

/// Writes the game's levels into folder, which must be there.
void writeTestGame(const TestGame& game, const std::filesystem::path& folder);

}  // namespace greltix::test
