// SPDX-License-Identifier: MIT
#pragma once
/// A Tomb Raider 1 PC level file read for the companion tool: its version,
/// its texture pages, where every field and array lies and its palette.
/// Reading never fails and never reads beyond the end of the file: a file
/// that is damaged, or no TR1 level, comes back with a verdict that says why.
///
/// The palette has two possible places (Tr1Layout.h) and nothing in the file
/// tells which; both layouts are walked, and the one that ends exactly at the
/// end of the file with 6-bit palette bytes is taken. When both do, the
/// standard one is, unless the hint asks for the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/Tr1Geometry.h"
#include "level/Tr1Layout.h"
#include "level/Tr1Palette.h"
#include "level/Tr1Section.h"
#include "level/Tr1Texturing.h"
#include "platform/Bytes.h"

namespace greltix {

/// What decides between the layouts when both fit.
struct Tr1Hint {
  /// The level's file name or path; one ending in .TUB (any case) prefers the moved palette.
  std::string_view fileName{};
  /// The caller knows the level is a demo level: prefer the moved palette.
  bool paletteMoved = false;

  bool prefersPaletteMoved() const;
};

struct Tr1Level {
  /// The file is a TR1 level whose layout was read to its end.
  bool tr1 = false;
  /// Why it is not, when tr1 is false: "not a Tomb Raider 1 level: version
  /// 0x2D, a Tomb Raider 2 level", "damaged: the rooms run past the end of
  /// the file at position N (...)". Positions are 1-based.
  std::string reason;
  /// The first 32-bit word, when the file has 4 bytes.
  std::optional<std::uint32_t> version;
  /// The texture page count, when the file has 8 bytes and the version is TR1's.
  std::optional<std::int64_t> texturePages;
  /// The position of the first byte after the pages, when they all lie in the file.
  std::optional<std::int64_t> pagesEnd;
  /// The palette's first position, when tr1 is true.
  std::optional<std::int64_t> palettePosition;
  /// The layout the sections follow.
  Tr1Layout layout = Tr1Layout::Standard;
  /// Every field and array in file order. They tile the file when tr1 is
  /// true; otherwise they are those read before the damage, from the walk
  /// that went further (empty for a file of another version).
  std::vector<Tr1Section> sections;
  /// The soft checks' findings (Tr1Checks.h), and a note when both layouts
  /// fit; only when tr1 is true.
  std::vector<std::string> warnings;
  /// The palette's colours when tr1 is true, else all black.
  Tr1Palette palette{};
  /// What names the pages' pixels and the palette's colours, when tr1 is true.
  Tr1Texturing texturing;
  /// Where the rooms stand and what is placed in them, when tr1 is true.
  Tr1Geometry geometry;

  /// The section that holds the byte at a 1-based position; nullptr outside
  /// the sections. A section of length 0 holds nothing.
  const Tr1Section* sectionAt(std::int64_t position) const;
  /// Whether the bytes from `position` on, `length` of them, all lie in the
  /// texture pages, or all in the palette.
  bool inTexturePages(std::int64_t position, std::int64_t length) const;
  bool inPalette(std::int64_t position, std::int64_t length) const;
};

Tr1Level readTr1Level(ByteView file, const Tr1Hint& hint = {});

/// Whether the bytes start with a Tomb Raider level's version word.
bool startsLikeLevel(ByteView file);

}  // namespace greltix
