// SPDX-License-Identifier: MIT
#include "level/Tr1Level.h"

#include <algorithm>
#include <tuple>

#include "level/ForeignLevel.h"
#include "level/Tr1Checks.h"
#include "level/Tr1Format.h"
#include "level/Tr1Walk.h"
#include "platform/LittleEndian.h"

namespace greltix {

namespace {

// Decides whether a file is a level of this format and reads it if so. readTr1Level tests the
// version word, locates the texture pages, walks the file under both palette layouts and lets
// chosenWalk rank the results. A failed walk leaves a reason and its sections, with tr1 still
// false. After a passing one the palette, texturing and geometry are decoded, and the checks come
// last because they take those records.
constexpr std::string_view kNotTr1 = "not a Tomb Raider 1 level: ";
constexpr std::string_view kTubSuffix = ".TUB";

/// The walk to report on: one that passed over one that did not, a complete
/// one over one cut short by damage, one whose palette held 6-bit colours (or
/// that never got there) over one whose palette did not, since a misplaced
/// palette is the surest sign of the wrong layout; then the one that got
/// further. On a tie the preferred layout's.
const Tr1Walk& chosenWalk(const Tr1Walk& standard, const Tr1Walk& moved, bool preferMoved) {
  // Tuples compare from left to right and true ranks above false, so a later entry counts only
  // when the earlier ones tie. Complete walks all get 0 as the last entry, which leaves a tie
  // between them to the preferred layout.
  const auto rank = [](const Tr1Walk& walk) {
    return std::tuple(walk.passed(), walk.complete(), !walk.paletteDamage, walk.complete() ? 0 : walk.damagePosition);
  };
  const Tr1Walk& preferred = preferMoved ? moved : standard;
  const Tr1Walk& other = preferMoved ? standard : moved;
  return rank(other) > rank(preferred) ? other : preferred;
}

std::string otherLayoutNote(const Tr1Walk& taken, const Tr1Walk& other) {
  return "the " + std::string(tr1LayoutName(other.layout)) + " layout fits as well, with the palette at position " +
         std::to_string(other.palettePosition.value_or(0)) + "; the " + std::string(tr1LayoutName(taken.layout)) +
         " one is taken";
}

}  // namespace

bool Tr1Hint::prefersPaletteMoved() const {
  // The length test comes first so that the subtraction cannot wrap on a name shorter than the
  // suffix.
  return paletteMoved || (fileName.size() >= kTubSuffix.size() &&
                          foldLetters(fileName.substr(fileName.size() - kTubSuffix.size())) == kTubSuffix);
}

const Tr1Section* Tr1Level::sectionAt(std::int64_t position) const {
  // The binary search needs the sections in ascending position. It finds the first one starting
  // after the position, so the nearest non-empty section before that is the only candidate.
  auto after = std::upper_bound(sections.begin(), sections.end(), position,
                                [](std::int64_t p, const Tr1Section& section) { return p < section.position; });
  while (after != sections.begin()) {
    --after;
    if (after->length > 0) return after->holds(position) ? &*after : nullptr;
  }
  return nullptr;
}

bool Tr1Level::inTexturePages(std::int64_t position, std::int64_t length) const {
  // The end is exclusive: with one page pagesEnd is 65545, so one byte at position 65544 fits and
  // two do not.
  return pagesEnd && position >= tr1format::kPagesOffset + 1 && length >= 0 && position + length <= *pagesEnd;
}

bool Tr1Level::inPalette(std::int64_t position, std::int64_t length) const {
  return palettePosition && position >= *palettePosition && length >= 0 &&
         position + length <= *palettePosition + tr1format::kPaletteBytes;
}

Tr1Level readTr1Level(ByteView file, const Tr1Hint& hint) {
  Tr1Level level;
  level.version = littleEndianAt(file, 0, static_cast<int>(tr1format::kVersionBytes));
  if (!level.version) {
    level.reason = std::string(kNotTr1) + (file.empty() ? "the file is empty"
                                                        : "the file holds only " + std::to_string(file.size()) +
                                                              " bytes, too few for a version word");
    return level;
  }
  if (*level.version != tr1format::kVersion) {
    level.reason = std::string(kNotTr1) + describeForeignLevel(file);
    return level;
  }
  const auto pages = littleEndianAt(file, tr1format::kPageCountOffset, static_cast<int>(tr1format::kPageCountBytes));
  if (pages) {
    level.texturePages = *pages;
    const std::int64_t end = tr1format::kPagesOffset + tr1format::kPageBytes * *level.texturePages;
    // A 0-based end offset becomes a 1-based position here. When the pages run past the file,
    // pagesEnd stays empty and inTexturePages answers false.
    if (end <= static_cast<std::int64_t>(file.size())) level.pagesEnd = end + 1;
  }

  const Tr1Walk standard = walkTr1Layout(file, Tr1Layout::Standard);
  const Tr1Walk moved = walkTr1Layout(file, Tr1Layout::PaletteMoved);
  const Tr1Walk& walk = chosenWalk(standard, moved, hint.prefersPaletteMoved());
  // chosenWalk returns a reference to one of the two locals, so comparing addresses tells which
  // was taken.
  const Tr1Walk& other = &walk == &standard ? moved : standard;
  level.layout = walk.layout;
  level.sections = walk.sections;
  if (!walk.passed()) {
    level.reason = walk.damage ? *walk.damage : walk.paletteDamage.value_or("");
    return level;
  }
  level.tr1 = true;
  level.palettePosition = walk.palettePosition;
  // The position is 1-based, hence the offset one less. The dereference relies on a walk that
  // passed having set it.
  level.palette =
      decodeTr1Palette(file.substr(static_cast<std::size_t>(*walk.palettePosition - 1), tr1format::kPaletteBytes));
  level.texturing = readTr1Texturing(file, level.sections);
  level.geometry = readTr1Geometry(file, level.sections);
  level.warnings = checkTr1Level(file, level.sections, level.texturing, level.geometry);
  if (other.passed()) level.warnings.push_back(otherLayoutNote(walk, other));
  return level;
}

bool startsLikeLevel(ByteView file) {
  // A file too short for the word gives an empty optional, which never equals the version, so the
  // answer is false.
  return littleEndianAt(file, 0, static_cast<int>(tr1format::kVersionBytes)) == tr1format::kVersion;
}

}  // namespace greltix
