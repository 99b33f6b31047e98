// SPDX-License-Identifier: MIT
#pragma once
/// The rules that say, from an item's two entries alone, whether a patch
/// that runs to its end can ever write, and what may surprise an author even
/// when it can. The patches call them and report the verdict in their
/// outcome; the companion tool reads it from there, so it says what the run
/// does and never judges the entries by rules of its own.

#include <cstdint>
#include <optional>
#include <vector>

#include "library/EntryFormat.h"

namespace greltix {

/// Why a patch can never write, wherever its bytes stand in the level.
enum class NeverWrites {
  RowLongerThanLevelRow,    ///< texture rows wider than a level row are never found
  NothingToReplace,         ///< a texture header of row length 0, or of no rows
  OrgRowsCutShort,          ///< the library ends inside the `.org` rows: a short row never matches
  CountZero,                ///< a colour count of 0: no pattern
  PatternCutShort,          ///< the library ends inside the colour pattern
  PatternLongerThanWindow,  ///< a colour pattern longer than a search window is never found
};

/// What an author should know about a patch that can write.
enum class PatchNote {
  FirstValuesDiffer,        ///< texture: first header values differ but give one row length
  ModRowsCutShort,          ///< texture: the library ends inside the `.mod` rows: only those are written
  CountFromLowBits,         ///< colour: the `.org` length field does not fit 16 bits; its lower 16 count
  MissedAcrossWindows,      ///< colour: a pattern this long is missed where it crosses a window boundary
  ModCutShortByLibraryEnd,  ///< colour: the library ends before the count of `.mod` bytes
  ModShorterThanCount,      ///< colour: the `.mod` entry holds fewer bytes; what follows it is written too
  ModLongerThanCount,       ///< colour: only the count's first `.mod` bytes are written
};

struct PatchVerdict {
  std::optional<NeverWrites> never;
  std::vector<PatchNote> notes;

  bool has(PatchNote note) const;
  friend bool operator==(const PatchVerdict&, const PatchVerdict&) = default;
};

/// The two entries of a texture item whose headers agree, with the bytes the
/// library holds after each header. A negative row length has no verdict:
/// the patch fails reading its first row.
struct TextureEntries {
  entryformat::TextureHeader org;
  entryformat::TextureHeader mod;
  std::int64_t orgRowBytes = 0;
  std::int64_t modRowBytes = 0;
};
PatchVerdict judgeTexture(const TextureEntries& entries);

/// The two entries of a colour item, with the bytes the library holds after
/// each length field. A negative count has no verdict beyond the note on its
/// length field: the patch fails reading the pattern.
struct ColourEntries {
  std::int32_t orgLength = 0;
  std::int32_t modLength = 0;
  std::int64_t orgBytes = 0;
  std::int64_t modBytes = 0;
};
PatchVerdict judgeColour(const ColourEntries& entries);

/// Whether the colour patch searches the level for a pattern of these bytes:
/// a pattern shorter than its count would match bytes it does not hold.
bool searchesForPattern(std::int16_t count, std::size_t patternBytes);

}  // namespace greltix
