// SPDX-License-Identifier: MIT
#pragma once
/// The sample level with D1's block standing a second time, on page 6 at
/// (128, 128), and color1's bytes a second time, in the sound map after the
/// palette (a place before it would be the one the first run writes):
/// greltix run on it twice writes both items again, there. For the process
/// tests of what preview and check --level say of a second run.

#include <cstddef>

#include "authoring/AuthoringRuns.h"

namespace greltix::test {

inline const std::size_t kD1Again = pixelPosition(6, 128, 128);
// The sample's sound map holds bytes 541748 to 542259.
inline const std::size_t kColour1Again = 541801;

inline ByteString secondRunLevel() {
  ByteString level = readSample("LEVEL1.PHD");
  for (std::size_t row = 0; row < 32; ++row) {
    level.replace(kD1Again - 1 + 256 * row, 32, level.substr(pixelPosition(0, 0, row) - 1, 32));
  }
  // Where make_sample puts color1's 48 bytes, palette colours 32 to 47.
  level.replace(kColour1Again - 1, 48, level.substr(541065 - 1, 48));
  return level;
}

}  // namespace greltix::test
