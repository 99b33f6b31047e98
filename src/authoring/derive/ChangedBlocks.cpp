// SPDX-License-Identifier: MIT
#include "authoring/derive/ChangedBlocks.h"

#include <algorithm>
#include <limits>

namespace greltix::authoring {

namespace {

constexpr std::int64_t kColumns = levelformat::kRowBytes;
// Beyond this many blocks, weighing every pair for each join takes too long.
constexpr std::size_t kPairwiseLimit = 256;

struct Grid {
  std::int64_t rows = 0, columns = 0;
  std::vector<std::uint8_t> marked;
  bool at(std::int64_t row, std::int64_t column) const {
    return marked[static_cast<std::size_t>(row * columns + column)];
  }
};

// The 8-connected parts of a grid, each cell's part number (or -1), and how many.
std::int64_t labelParts(const Grid& grid, std::vector<std::int64_t>& label) {
  label.assign(grid.marked.size(), -1);
  std::int64_t parts = 0;
  std::vector<std::int64_t> pending;
  for (std::int64_t start = 0; start < static_cast<std::int64_t>(grid.marked.size()); ++start) {
    if (!grid.marked[static_cast<std::size_t>(start)] || label[static_cast<std::size_t>(start)] >= 0) continue;
    label[static_cast<std::size_t>(start)] = parts;
    pending.push_back(start);
    while (!pending.empty()) {
      const std::int64_t cell = pending.back();
      pending.pop_back();
      const std::int64_t row = cell / grid.columns, column = cell % grid.columns;
      for (std::int64_t dr = -1; dr <= 1; ++dr) {
        for (std::int64_t dc = -1; dc <= 1; ++dc) {
          const std::int64_t r = row + dr, c = column + dc;
          if (r < 0 || r >= grid.rows || c < 0 || c >= grid.columns || !grid.at(r, c)) continue;
          auto& mark = label[static_cast<std::size_t>(r * grid.columns + c)];
          if (mark >= 0) continue;
          mark = parts;
          pending.push_back(r * grid.columns + c);
        }
      }
    }
    ++parts;
  }
  return parts;
}

// The bounding blocks of the changed pixels, one for each part of a grid of cells of `cell` x `cell` pixels.
std::vector<PageBlock> partBlocks(const Grid& pixels, std::int64_t cell, std::size_t& parts) {
  Grid cells{(pixels.rows + cell - 1) / cell, (kColumns + cell - 1) / cell, {}};
  cells.marked.assign(static_cast<std::size_t>(cells.rows * cells.columns), 0);
  for (std::int64_t r = 0; r < pixels.rows; ++r) {
    for (std::int64_t c = 0; c < kColumns; ++c) {
      if (pixels.at(r, c)) cells.marked[static_cast<std::size_t>(r / cell * cells.columns + c / cell)] = 1;
    }
  }
  std::vector<std::int64_t> label;
  parts = static_cast<std::size_t>(labelParts(cells, label));
  std::vector<PageBlock> blocks(
      parts, PageBlock{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 0, 0});
  std::vector<std::int64_t> bottom(parts, 0), right(parts, 0);
  for (std::int64_t r = 0; r < pixels.rows; ++r) {
    for (std::int64_t c = 0; c < kColumns; ++c) {
      if (!pixels.at(r, c)) continue;
      const auto part = static_cast<std::size_t>(label[static_cast<std::size_t>(r / cell * cells.columns + c / cell)]);
      blocks[part].row = std::min(blocks[part].row, r);
      blocks[part].column = std::min(blocks[part].column, c);
      bottom[part] = std::max(bottom[part], r + 1);
      right[part] = std::max(right[part], c + 1);
    }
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
  Grid pixels{pageRows, kColumns, {}};
  pixels.marked.assign(static_cast<std::size_t>(pageRows * kColumns), 0);
  for (std::size_t i = 0; i < pixels.marked.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(levelformat::kHeaderBytes) + i;
    if (at < original.size() && at < changed.size() && original[at] != changed[at]) {
      pixels.marked[i] = 1;
      ++grouped.changedPixels;
    }
  }
  std::size_t parts = 0;
  std::vector<PageBlock> blocks = partBlocks(pixels, 1, parts);
  grouped.regions = parts;
  for (std::int64_t cell = 2; blocks.size() > kPairwiseLimit; cell *= 2) blocks = partBlocks(pixels, cell, parts);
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
