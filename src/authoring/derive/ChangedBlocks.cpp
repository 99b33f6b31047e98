// SPDX-License-Identifier: MIT
#include "authoring/derive/ChangedBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace greltix::authoring {

namespace {

constexpr std::int64_t kColumns = levelformat::kRowBytes;
// Beyond this many blocks, weighing every pair for each join takes too long.
constexpr std::size_t kPairwiseLimit = 256;

// The changed pixels of one row: columns from to to (one past the last).
struct Run {
  std::int64_t row = 0, from = 0, to = 0;
};

// The changed pixels of the first pageRows rows, row by row. A level is
// long and a repainting small: rows alike are passed over whole.
std::vector<Run> changedRuns(ByteView original, ByteView changed, std::int64_t pageRows) {
  std::vector<Run> runs;
  const std::size_t common = std::min(original.size(), changed.size());
  for (std::int64_t row = 0; row < pageRows; ++row) {
    const auto start = static_cast<std::size_t>(levelformat::kHeaderBytes + kColumns * row);
    if (start >= common) break;
    const std::size_t width = std::min(static_cast<std::size_t>(kColumns), common - start);
    const char* a = original.data() + start;
    const char* b = changed.data() + start;
    if (std::memcmp(a, b, width) == 0) continue;
    for (std::size_t c = 0; c < width;) {
      if (a[c] == b[c]) {
        ++c;
        continue;
      }
      const std::size_t from = c;
      while (c < width && a[c] != b[c]) ++c;
      runs.push_back({row, static_cast<std::int64_t>(from), static_cast<std::int64_t>(c)});
    }
  }
  return runs;
}

// The cells of `cell` x `cell` pixels that hold a changed pixel, as runs of
// touching cells in each row of cells, in row-major order.
std::vector<Run> cellRuns(const std::vector<Run>& runs, std::int64_t cell) {
  std::vector<Run> cells;
  for (std::size_t i = 0; i < runs.size();) {
    const std::int64_t row = runs[i].row / cell;
    std::vector<Run> inRow;
    for (; i < runs.size() && runs[i].row / cell == row; ++i) {
      inRow.push_back({row, runs[i].from / cell, (runs[i].to - 1) / cell + 1});
    }
    std::sort(inRow.begin(), inRow.end(), [](const Run& a, const Run& b) { return a.from < b.from; });
    for (const Run& run : inRow) {
      if (!cells.empty() && cells.back().row == row && run.from <= cells.back().to) {
        cells.back().to = std::max(cells.back().to, run.to);
      } else {
        cells.push_back(run);
      }
    }
  }
  return cells;
}

std::size_t rootOf(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// The bounding blocks of the changed pixels, one for each part of the grid of
// cells of `cell` x `cell` pixels that hold them, the cells of a part
// touching (their 8 neighbours); parts numbered in the order of their first
// cell, row by row.
std::vector<PageBlock> partBlocks(const std::vector<Run>& runs, std::int64_t cell, std::size_t& parts) {
  const std::vector<Run> cells = cellRuns(runs, cell);
  std::vector<std::size_t> parent(cells.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  // Runs of the next row of cells that reach, corner included, a run of this one touch it.
  for (std::size_t i = 0, j = 0; i < cells.size(); ++i) {
    while (j < cells.size() &&
           (cells[j].row < cells[i].row + 1 || (cells[j].row == cells[i].row + 1 && cells[j].to < cells[i].from))) {
      ++j;
    }
    for (std::size_t k = j; k < cells.size() && cells[k].row == cells[i].row + 1 && cells[k].from <= cells[i].to; ++k) {
      parent[rootOf(parent, k)] = rootOf(parent, i);
    }
  }
  std::vector<std::size_t> partOf(cells.size());
  std::vector<std::size_t> numberOf(cells.size(), cells.size());
  parts = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::size_t& number = numberOf[rootOf(parent, i)];
    if (number == cells.size()) number = parts++;
    partOf[i] = number;
  }
  std::vector<PageBlock> blocks(
      parts, PageBlock{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 0, 0});
  std::vector<std::int64_t> bottom(parts, 0), right(parts, 0);
  for (const Run& run : runs) {
    // The run of cells that holds the run's first cell.
    const Run first{run.row / cell, run.from / cell, 0};
    const auto holder = std::upper_bound(cells.begin(), cells.end(), first, [](const Run& a, const Run& b) {
      return a.row < b.row || (a.row == b.row && a.from < b.from);
    });
    const std::size_t part = partOf[static_cast<std::size_t>(holder - cells.begin()) - 1];
    blocks[part].row = std::min(blocks[part].row, run.row);
    blocks[part].column = std::min(blocks[part].column, run.from);
    bottom[part] = std::max(bottom[part], run.row + 1);
    right[part] = std::max(right[part], run.to);
  }
  for (std::size_t i = 0; i < parts; ++i) {
    blocks[i].height = bottom[i] - blocks[i].row;
    blocks[i].width = right[i] - blocks[i].column;
  }
  return blocks;
}

// Joins blocks that overlap until none do.
void joinOverlaps(std::vector<PageBlock>& blocks) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < blocks.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < blocks.size(); ++j) {
        if (!blocks[i].overlaps(blocks[j])) continue;
        blocks[i] = blocks[i].joinedWith(blocks[j]);
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        break;
      }
    }
  }
}

}  // namespace

std::int64_t ChangedBlocks::unchangedBytes() const {
  std::int64_t area = 0;
  for (const PageBlock& block : blocks) area += block.area();
  return area - changedPixels;
}

ChangedBlocks groupChanges(ByteView original, ByteView changed, std::int64_t pageRows, std::size_t maxBlocks) {
  ChangedBlocks grouped;
  const std::vector<Run> runs = changedRuns(original, changed, pageRows);
  for (const Run& run : runs) grouped.changedPixels += run.to - run.from;
  std::size_t parts = 0;
  std::vector<PageBlock> blocks = partBlocks(runs, 1, parts);
  grouped.regions = parts;
  for (std::int64_t cell = 2; blocks.size() > kPairwiseLimit; cell *= 2) blocks = partBlocks(runs, cell, parts);
  joinOverlaps(blocks);
  while (blocks.size() > std::max<std::size_t>(maxBlocks, 1)) {
    std::size_t bestI = 0, bestJ = 1;
    std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      for (std::size_t j = i + 1; j < blocks.size(); ++j) {
        const std::int64_t cost = blocks[i].joinedWith(blocks[j]).area() - blocks[i].area() - blocks[j].area();
        if (cost < bestCost) bestCost = cost, bestI = i, bestJ = j;
      }
    }
    blocks[bestI] = blocks[bestI].joinedWith(blocks[bestJ]);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(bestJ));
    joinOverlaps(blocks);
  }
  if (maxBlocks == 0) blocks.clear();
  std::sort(blocks.begin(), blocks.end(),
            [](const PageBlock& a, const PageBlock& b) { return a.position() < b.position(); });
  grouped.blocks = std::move(blocks);
  return grouped;
}

}  // namespace greltix::authoring
