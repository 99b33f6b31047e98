// SPDX-License-Identifier: MIT
#include "authoring/derive/ColourRuns.h"

#include <algorithm>
#include <limits>

#include "level/Tr1Format.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

constexpr std::int64_t kColourBytes = tr1format::kPaletteBytes / tr1format::kPaletteColours;
constexpr int kMostTries = 400;

ByteRun joined(const ByteRun& a, const ByteRun& b) {
  const std::int64_t from = std::min(a.position, b.position);
  return {from, std::max(a.end(), b.end()) - from};
}

ByteView bytesOf(ByteView level, const ByteRun& run) {
  if (run.position < 1 || run.position > static_cast<std::int64_t>(level.size())) return {};
  return level.substr(static_cast<std::size_t>(run.position - 1), static_cast<std::size_t>(run.length));
}

ByteString bytesOf(const OverlayFile& level, const ByteRun& run) {
  if (run.position < 1) return {};
  return level.bytes(run.position - 1, run.length);
}

}  // namespace

bool insideAWindow(const ByteRun& run) {
  if (run.length > levelformat::kColourWindow) return false;
  // The last window that starts at or before the run.
  const std::int64_t start = 1 + (run.position - 1) / levelformat::kColourStep * levelformat::kColourStep;
  return run.end() - 1 <= start + levelformat::kColourWindow - 1;
}

ColourRuns colourRuns(const std::vector<ByteRun>& changed, std::int64_t palettePosition, std::size_t items) {
  ColourRuns result;
  std::vector<ByteRun> runs;
  for (const ByteRun& run : changed) {
    const std::int64_t first = palettePosition + (run.position - palettePosition) / kColourBytes * kColourBytes;
    const std::int64_t end =
        palettePosition + (run.end() - palettePosition + kColourBytes - 1) / kColourBytes * kColourBytes;
    const ByteRun whole{first, end - first};
    if (!runs.empty() && runs.back().end() >= whole.position) {
      runs.back() = joined(runs.back(), whole);
    } else {
      runs.push_back(whole);
    }
  }
  // A set without colour items changes no colour: the runs are left over as they are.
  while (items > 0 && runs.size() > items) {
    // The nearest neighbours whose joined run greltix can still find.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
      if (!insideAWindow(joined(runs[i], runs[i + 1]))) continue;
      if (!best || runs[i + 1].position - runs[i].end() < runs[*best + 1].position - runs[*best].end()) best = i;
    }
    if (!best) break;
    runs[*best] = joined(runs[*best], runs[*best + 1]);
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(*best) + 1);
  }
  if (runs.size() > items) {
    result.leftOver.assign(runs.begin() + static_cast<std::ptrdiff_t>(items), runs.end());
    runs.resize(items);
  }
  result.runs = std::move(runs);
  return result;
}

namespace {

// A colour more on the side where a match at `at` (of the run's bytes in
// `own`, in `theirs`) differs, the nearer side first; nullopt when no growth
// inside the palette makes it fail.
std::optional<ByteRun> grownToFail(const ByteRun& run, std::int64_t at, const OverlayFile& own,
                                   const OverlayFile& theirs, std::int64_t palettePosition) {
  const std::int64_t paletteEnd = palettePosition + tr1format::kPaletteBytes;
  for (std::int64_t colours = 1;; ++colours) {
    const std::int64_t grow = kColourBytes * colours;
    const bool leftFits = run.position - grow >= palettePosition, rightFits = run.end() + grow <= paletteEnd;
    if (!leftFits && !rightFits) return std::nullopt;
    const ByteRun left{run.position - grow, run.length + grow}, right{run.position, run.length + grow};
    const ByteRun theirLeft{at - grow, left.length}, theirRight{at, right.length};
    if (leftFits && (theirLeft.position < 1 || bytesOf(own, left) != bytesOf(theirs, theirLeft))) return left;
    if (rightFits && bytesOf(own, right) != bytesOf(theirs, theirRight)) return right;
  }
}

}  // namespace

PlacedRun placeRun(const SetItem& item, const ByteRun& core, const OverlayFile& level, ByteView changed,
                   std::int64_t palettePosition) {
  PlacedRun placed;
  placed.run = core;
  const OverlayFile changedLevel(changed);
  for (int tries = 0; tries < kMostTries; ++tries) {
    const ByteRun& run = placed.run;
    if (!insideAWindow(run)) return placed;
    const ByteString entries = entryformat::encodeColourEntry(item.orgName(), bytesOf(level, run)) +
                               entryformat::encodeColourEntry(item.modName(), bytesOf(changed, run));
    const SetItem items[] = {item};
    CopyRun tried = runOnCopy(items, level, entries);
    const auto at = tried.end.normal() ? tried.items.front().replacedAt() : std::nullopt;
    std::optional<ByteRun> next;
    if (at != run.position) {
      // What greltix finds first before any growth, for the message.
      if (tries == 0) placed.earlier = at;
      if (!at) return placed;
      next = grownToFail(run, *at, level, level, palettePosition);
      if (!next) return placed;
      placed.grownToBeFirst = true;
    } else {
      // greltix finds it first here; a second run, on the changed level, must find it nowhere.
      const CopyRun second = runOnCopy(items, changedLevel, entries);
      const auto again = second.end.normal() ? second.items.front().replacedAt() : std::nullopt;
      if (again) next = grownToFail(run, *again, level, changedLevel, palettePosition);
      if (!again || !next) {
        placed.placed = true;
        placed.again = again;
        placed.entries = entries;
        placed.rows = std::move(tried.items.front().rows);
        return placed;
      }
      placed.grownToBeOnce = true;
    }
    placed.run = *next;
  }
  return placed;
}

}  // namespace greltix::authoring
