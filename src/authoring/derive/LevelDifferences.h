// SPDX-License-Identifier: MIT
#pragma once
/// Where two levels of one length differ, by what greltix can change there:
/// bytes on the texture pages (blocks of texture items), bytes in the
/// palette (runs of colour items), and bytes anywhere else, which no entry
/// can change, since greltix writes only what it finds.

#include <cstdint>
#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// Bytes from a 1-based position on.
struct ByteRun {
  std::int64_t position = 0;
  std::int64_t length = 0;

  std::int64_t end() const { return position + length; }  ///< one past its last byte
  friend bool operator==(const ByteRun&, const ByteRun&) = default;
};

/// Changed bytes outside the pages and the palette, in one section.
struct ForeignChange {
  std::string section;  ///< as a sentence names it; "past the sections" when none holds them
  std::int64_t first = 0, last = 0, bytes = 0;
};

struct LevelDifferences {
  std::int64_t changedBytes = 0;
  std::int64_t pageBytes = 0;          ///< of them on the texture pages
  std::vector<ByteRun> palette;        ///< runs of changed bytes in the palette, in order
  std::vector<ForeignChange> foreign;  ///< the others, section by section in file order
};

/// The differences of two levels of one length; `level` is the original's reading.
LevelDifferences levelDifferences(ByteView original, ByteView changed, const Tr1Level& level);

}  // namespace greltix::authoring
