// SPDX-License-Identifier: MIT
#pragma once
/// One walk through a level file in one layout, from the version word to the
/// end: every field and array in file order, each array's length from the
/// counts read before it. The walk never reads beyond the end of the file:
/// before it passes over an array it checks, in 64-bit arithmetic, that the
/// count times the record size fits in what is left, and it refuses counts
/// the game would take as negative. It does not look at the version word.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/Tr1Layout.h"
#include "level/Tr1Section.h"
#include "platform/Bytes.h"

namespace greltix {

struct Tr1Walk {
  Tr1Layout layout = Tr1Layout::Standard;
  /// Every field read, in file order; they tile the whole file when the
  /// walk is complete, else the part before the damage.
  std::vector<Tr1Section> sections;
  /// The 1-based position of the palette, once the walk has reached it.
  std::optional<std::int64_t> palettePosition;
  /// The first thing that does not fit, "damaged: the rooms run past the
  /// end of the file at position N (...)", and where the walk found it.
  std::optional<std::string> damage;
  std::int64_t damagePosition = 0;
  /// A palette byte above 63, "damaged: the palette at position N ...".
  std::optional<std::string> paletteDamage;

  /// The walk ended exactly at the end of the file.
  bool complete() const { return !damage; }
  /// Complete, and the palette is 6-bit colours.
  bool passed() const { return !damage && !paletteDamage; }
};

Tr1Walk walkTr1Layout(ByteView file, Tr1Layout layout);

}  // namespace greltix
