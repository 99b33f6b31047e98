// SPDX-License-Identifier: MIT
#include "patch/PatchVerdict.h"

#include <algorithm>

#include "patch/LevelFormat.h"

namespace greltix {

// Judges from header values, counts and remaining library bytes alone whether a patch can ever
// write, and collects notes for the author. Each judging function returns early on a negative
// size, then picks at most one reason for never, the first that applies, so the order of the tests
// matters. Notes on the replacement bytes are added only when no such reason was found.
bool PatchVerdict::has(PatchNote note) const { return std::find(notes.begin(), notes.end(), note) != notes.end(); }

PatchVerdict judgeTexture(const TextureEntries& entries) {
  PatchVerdict verdict;
  const int width = entries.org.width();
  const int rows = entries.org.rows();
  // Reading the first row fails: there is nothing to judge.
  if (width < 0) return verdict;
  const std::int64_t blockBytes = std::int64_t{width} * std::max(rows, 0);
  if (width > levelformat::kRowBytes) {
    verdict.never = NeverWrites::RowLongerThanLevelRow;
  } else if (width == 0 || rows <= 0) {
    verdict.never = NeverWrites::NothingToReplace;
  } else if (entries.orgRowBytes < blockBytes) {
    verdict.never = NeverWrites::OrgRowsCutShort;
  }
  if (entries.org.first != entries.mod.first) verdict.notes.push_back(PatchNote::FirstValuesDiffer);
  if (!verdict.never && entries.modRowBytes < blockBytes) verdict.notes.push_back(PatchNote::ModRowsCutShort);
  return verdict;
}

bool searchesForPattern(std::int16_t count, std::size_t patternBytes) {
  return count > 0 && patternBytes == static_cast<std::size_t>(count);
}

PatchVerdict judgeColour(const ColourEntries& entries) {
  PatchVerdict verdict;
  const std::int16_t count = entryformat::colourCount(entries.orgLength);
  // A length field of 65541 has 5 in its lower 16 bits, so the count is 5 and the note is added.
  if (entries.orgLength != count) verdict.notes.push_back(PatchNote::CountFromLowBits);
  // Reading the pattern fails: nothing more to judge.
  if (count < 0) return verdict;
  if (count == 0) {
    verdict.never = NeverWrites::CountZero;
  } else if (!searchesForPattern(count,
                                 static_cast<std::size_t>(std::clamp<std::int64_t>(entries.orgBytes, 0, count)))) {
    // The clamp gives the pattern length the library can supply: count 10 with 6 bytes left gives
    // 6, so no search is made.
    verdict.never = NeverWrites::PatternCutShort;
  } else if (count > levelformat::kColourWindow) {
    verdict.never = NeverWrites::PatternLongerThanWindow;
  } else if (count > levelformat::kColourAlwaysFound) {
    // With a count of 202, a pattern at position 800 ends at 1001: the window from 1 to 1000 cuts
    // it off and the next starts at 801.
    verdict.notes.push_back(PatchNote::MissedAcrossWindows);
  }
  if (verdict.never) return verdict;
  if (entries.modBytes < count) {
    verdict.notes.push_back(PatchNote::ModCutShortByLibraryEnd);
  } else if (entries.modLength < count) {
    verdict.notes.push_back(PatchNote::ModShorterThanCount);
  } else if (entries.modLength > count) {
    verdict.notes.push_back(PatchNote::ModLongerThanCount);
  }
  return verdict;
}

}  // namespace greltix
