// SPDX-License-Identifier: MIT
#include "authoring/preview/SecondRun.h"

#include <algorithm>

#include "authoring/entries/FirstMatch.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

// The second run of a texture item searches the level as the first run left
// it, with the second run's earlier writes. The first run's own search
// proved that the level before the item held no match before the place it
// found (anywhere, when it found none). The two levels differ only in the
// bytes written since: the rows of this item and of every later one in the
// first run, and the second run's writes so far. So a match before that
// place must take in one of those bytes, and its first row lies at most a
// block's height above a row written; past the place, anything may match.
// The program's own search is run on those parts of the level alone, each a
// level of its own whose rows stand at the same columns: the first match in
// them, in order, is the first match in the whole. Only a colour item, whose
// search windows are laid from the level's first byte, runs on the whole.

constexpr std::int64_t kRow = levelformat::kRowBytes;
constexpr std::int64_t kHead = levelformat::kFirstRowPosition - 1;  // bytes before the first row
constexpr auto kChunk = static_cast<std::int64_t>(OverlayFile::kChunkBytes);
static_assert(kChunk % kRow == 0, "a chunk starts where a row of the level starts, less the bytes before the first");

struct Span {
  std::int64_t offset = 0, length = 0;  ///< 0-based
};

// The level row that holds a 0-based offset from the first row on.
std::int64_t rowOf(std::int64_t offset) { return (offset - kHead) / kRow; }

// The first rows, from..to, of the matches that may take in a byte written.
struct RowRange {
  std::int64_t from = 0, to = 0;
};

std::vector<RowRange> rangesAround(const std::vector<Span>& written, std::int64_t height, std::int64_t below) {
  std::vector<RowRange> ranges;
  for (const Span& span : written) {
    const std::int64_t end = span.offset + span.length;  // past the last byte
    if (end <= kHead) continue;                          // before the first row: in no match
    const std::int64_t first = rowOf(std::max(span.offset, kHead)), last = rowOf(end - 1);
    const RowRange range{std::max<std::int64_t>(0, first - height + 1), std::min(last, below - 1)};
    if (range.from <= range.to) ranges.push_back(range);
  }
  std::sort(ranges.begin(), ranges.end(), [](const RowRange& a, const RowRange& b) { return a.from < b.from; });
  std::vector<RowRange> merged;
  for (const RowRange& range : ranges) {
    if (!merged.empty() && range.from <= merged.back().to + 1) {
      merged.back().to = std::max(merged.back().to, range.to);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

// The bytes of the matches whose first rows are from..to: those rows and the
// block's rows below the last, with the bytes before the first row, so that
// the part is a level whose rows stand at the level's columns.
struct LevelPart {
  std::int64_t offset = 0;  ///< in the level, of the part's first byte
  ByteString bytes;
};

LevelPart partOf(const OverlayFile& level, const RowRange& rows, std::int64_t height) {
  const std::int64_t offset = rows.from * kRow;
  return {offset, level.bytes(offset, kHead + (rows.to - rows.from + height) * kRow)};
}

struct Block {
  int width = 0, height = 0;
  ByteView rows;
};

// Where the program's search finds the block first in the level, with the
// first row from `fromRow` on among the ranges and after; nullopt for none.
std::optional<std::int64_t> firstMatchFrom(const OverlayFile& level, const Block& block,
                                           const std::vector<RowRange>& ranges, std::optional<std::int64_t> fromRow) {
  const auto search = [&](const LevelPart& part) -> std::optional<std::int64_t> {
    const auto at = firstTextureMatch(ByteView(part.bytes), block.width, block.height, block.rows);
    if (!at) return std::nullopt;
    return *at + part.offset;
  };
  for (const RowRange& range : ranges) {
    if (const auto at = search(partOf(level, range, block.height))) return at;
  }
  if (!fromRow) return std::nullopt;
  // Past the parts, none of which holds a match, nothing can match before
  // the row: the search runs where the level lies, from the chunk that
  // holds the row on.
  const auto chunk = static_cast<std::size_t>(*fromRow * kRow / kChunk);
  const auto at = firstTextureMatch(level.fromChunk(chunk), block.width, block.height, block.rows);
  if (!at) return std::nullopt;
  return *at + static_cast<std::int64_t>(chunk) * kChunk;
}

bool changes(const std::vector<RowWrite>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const RowWrite& row) { return row.written != row.before; });
}

// The item's block as its patch searches for it, when the search could ever find and write it.
std::optional<Block> searchedBlock(const ItemPreview& item, ByteView library) {
  const auto* texture = std::get_if<TextureOutcome>(&*item.outcome);
  if (texture == nullptr || stageOf(*item.outcome) != PatchStage::Done || texture->verdict.never) return std::nullopt;
  using Result = TextureOutcome::Result;
  if (texture->result != Result::Replaced && texture->result != Result::NotReplaced) return std::nullopt;
  const int width = texture->orgHeader.width(), height = texture->orgHeader.rows();
  const std::int64_t bytes = std::int64_t{width} * height;
  const std::int64_t from = texture->org.dataPosition - 1 + entryformat::kTextureHeaderBytes;
  if (width <= 0 || height <= 0 || from < 0 || from + bytes > static_cast<std::int64_t>(library.size())) {
    return std::nullopt;
  }
  return Block{width, height, library.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(bytes))};
}

}  // namespace

std::vector<std::optional<std::int64_t>> secondRunPlaces(const PreviewRun& first, ByteView library) {
  std::vector<std::optional<std::int64_t>> places(first.items.size());
  // The items the first run took to their end; the one it ended in ends the second run too.
  std::size_t ran = 0;
  while (ran < first.items.size() && first.items[ran].outcome && !first.items[ran].endedRun) ++ran;
  // What the second run wrote so far.
  std::vector<Span> rewritten;
  OverlayFile level = first.level.copy();
  const std::int64_t rows = (level.size() - kHead + kRow - 1) / kRow;
  for (std::size_t i = 0; i < ran; ++i) {
    const ItemPreview& item = first.items[i];
    const SetItem items[] = {item.item};
    std::optional<CopyRun> again;
    LevelPart part;  // where a texture item runs again, when it does; the run's level is lent from it
    if (item.item.colour) {
      again.emplace(runOnCopy(items, std::move(level), library));
      level = std::move(again->level);
    } else if (const auto block = searchedBlock(item, library)) {
      // Written since the first run's search of the item: by it and the items after it, and by the second run.
      std::vector<Span> written = rewritten;
      for (std::size_t j = i; j < first.items.size(); ++j) {
        for (const auto& write : first.items[j].writes) {
          written.push_back({write.offset, static_cast<std::int64_t>(write.count)});
        }
      }
      const auto* texture = std::get_if<TextureOutcome>(&*item.outcome);
      const auto firstRow = texture->found ? std::optional<std::int64_t>(rowOf(texture->position - 1)) : std::nullopt;
      const auto at =
          firstMatchFrom(level, *block, rangesAround(written, block->height, firstRow.value_or(rows)), firstRow);
      if (at) {
        // The item's own patch writes there, on the rows of its block.
        part = partOf(level, {rowOf(*at - 1), rowOf(*at - 1)}, block->height);
        again.emplace(runOnCopy(items, ByteView(part.bytes), library));
        for (const RowWrite& row : again->items.front().rows) level.write(row.position - 1 + part.offset, row.written);
      }
    }
    if (!again || again->items.empty()) continue;
    const ItemOnCopy& second = again->items.front();
    for (const RowWrite& row : second.rows) {
      rewritten.push_back({row.position - 1 + part.offset, static_cast<std::int64_t>(row.written.size())});
    }
    if (const auto at = second.replacedAt(); at && changes(second.rows)) places[i] = *at + part.offset;
  }
  return places;
}

}  // namespace greltix::authoring
