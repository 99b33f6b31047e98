// SPDX-License-Identifier: MIT
#include "authoring/derive/BlockOccurrences.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "patch/LevelFormat.h"
#include "patch/RowSearch.h"

namespace greltix::authoring {

namespace {

constexpr std::int64_t kRow = levelformat::kRowBytes;
constexpr std::int64_t kFirstRow = levelformat::kHeaderBytes;  // the 0-based offset of row 0

// A block is known in the sweep by four bytes of its first row side by
// side, hashed into a table of this many bits.
constexpr std::int64_t kGram = 4;
constexpr unsigned kTableBits = 20;
// Positions looked at in a row are at most this far apart.
constexpr std::int64_t kLongestStride = 8;

bool searchable(const BlockPattern& block) {
  return block.width > 0 && block.height > 0 && block.width <= kRow &&
         static_cast<std::int64_t>(block.rows.size()) >= block.width * block.height;
}

// Whether the block's rows stand from the 0-based offset on, in level bytes held whole.
bool holdsAt(ByteView level, const BlockPattern& block, std::int64_t at) {
  if (at < kFirstRow || (at - kFirstRow) % kRow + block.width > kRow) return false;
  const auto size = static_cast<std::int64_t>(level.size());
  const auto width = static_cast<std::size_t>(block.width);
  for (std::int64_t k = 0; k < block.height; ++k) {
    const std::int64_t from = at + kRow * k;
    if (from + block.width > size) return false;
    if (std::memcmp(level.data() + from, block.rows.data() + width * static_cast<std::size_t>(k), width) != 0) {
      return false;
    }
  }
  return true;
}

void add(Occurrences& found, std::int64_t place, std::size_t most) {
  if (found.places.size() < most) {
    found.places.push_back(place);
  } else {
    found.more = true;
  }
}

std::uint32_t gramAt(const char* bytes) {
  std::uint32_t gram = 0;
  std::memcpy(&gram, bytes, sizeof gram);
  return gram;
}

std::uint32_t hashOf(std::uint32_t gram) { return (gram * 0x9E3779B1u) >> (32 - kTableBits); }

// How often each byte value stands in the level, from a sample of it.
std::array<std::int64_t, 256> byteCounts(ByteView level) {
  constexpr std::size_t kEvery = 61;
  std::array<std::int64_t, 256> count{};
  for (std::size_t i = 0; i < level.size(); i += kEvery) ++count[static_cast<unsigned char>(level[i])];
  return count;
}

// Where `stride` grams side by side in a row of the block (any row: a place
// is found by its row k as well as by its first) tell it apart best: of
// bytes the level holds least often, and not one byte repeated.
struct GramsAt {
  std::int64_t row = 0, offset = 0;
};

GramsAt gramsAt(const BlockPattern& block, std::int64_t stride, const std::array<std::int64_t, 256>& inLevel) {
  GramsAt best;
  std::int64_t bestScore = -1;
  // Each gram's score once a row: a window of `stride` grams takes the worst of its own.
  std::vector<std::int64_t> scores(static_cast<std::size_t>(std::max<std::int64_t>(0, block.width - kGram + 1)));
  for (std::int64_t k = 0; k < block.height; ++k) {
    const char* row = block.rows.data() + block.width * k;
    for (std::int64_t d = 0; d + kGram <= block.width; ++d) {
      std::int64_t total = 0;
      for (std::int64_t i = 0; i < kGram; ++i) {
        const auto byte = static_cast<unsigned char>(row[d + i]);
        // A byte the gram holds twice tells less: it counts as often again.
        const bool again = std::find(row + d, row + d + i, row[d + i]) != row + d + i;
        total += (inLevel[byte] + 1) * (again ? 4 : 1);
      }
      scores[static_cast<std::size_t>(d)] = total;
    }
    for (std::int64_t d = 0; d + stride + kGram - 1 <= block.width; ++d) {
      const auto from = scores.begin() + d;
      const std::int64_t total = *std::max_element(from, from + stride);
      if (bestScore < 0 || total < bestScore) best = {k, d}, bestScore = total;
    }
  }
  return best;
}

// A narrow block (fewer bytes a row than a gram): its first row wherever it stands.
Occurrences findNarrow(ByteView level, const BlockPattern& block, std::size_t most) {
  Occurrences found;
  if (level.size() <= static_cast<std::size_t>(kFirstRow)) return found;
  const ByteView first = ByteView(block.rows).substr(0, static_cast<std::size_t>(block.width));
  for (std::size_t at = level.find(first, kFirstRow); at != ByteView::npos; at = level.find(first, at + 1)) {
    if (holdsAt(level, block, static_cast<std::int64_t>(at))) {
      add(found, static_cast<std::int64_t>(at) + 1, most);
      if (found.more) break;
    }
  }
  return found;
}

// The level row bytes from a 0-based offset, lent where they lie in one piece.
ByteView rowBytes(const OverlayFile& level, std::int64_t offset, std::int64_t count, ByteString& copy) {
  if (const ByteView lent = level.lend(offset, static_cast<std::size_t>(count)); !lent.empty()) return lent;
  copy = level.bytes(offset, count);
  return copy;
}

}  // namespace

std::vector<Occurrences> findBlocks(ByteView level, std::span<const BlockPattern> blocks, std::size_t most) {
  std::vector<Occurrences> found(blocks.size());
  // Only every stride-th position of a row is looked at: a block's place
  // has one of `stride` grams side by side in its first row there.
  std::int64_t stride = kLongestStride;
  for (const BlockPattern& block : blocks) {
    if (searchable(block) && block.width >= kGram) stride = std::min(stride, block.width - kGram + 1);
  }
  struct Probe {
    std::uint32_t gram;
    std::size_t block;
    std::int64_t offset;  ///< from the block's first byte to the gram
  };
  std::vector<Probe> probes;
  std::vector<std::uint64_t> table(std::size_t{1} << (kTableBits - 6));
  const std::array<std::int64_t, 256> inLevel = byteCounts(level);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockPattern& block = blocks[i];
    if (!searchable(block)) continue;
    if (block.width < kGram) {
      found[i] = findNarrow(level, block, most);
      continue;
    }
    const GramsAt at = gramsAt(block, stride, inLevel);
    for (std::int64_t d = at.offset; d < at.offset + stride; ++d) {
      probes.push_back({gramAt(block.rows.data() + block.width * at.row + d), i, kRow * at.row + d});
      const std::uint32_t hash = hashOf(probes.back().gram);
      table[hash / 64] |= std::uint64_t{1} << (hash % 64);
    }
  }
  if (probes.empty()) return found;
  std::sort(probes.begin(), probes.end(), [](const Probe& a, const Probe& b) { return a.gram < b.gram; });
  const auto size = static_cast<std::int64_t>(level.size());
  const char* bytes = level.data();
  for (std::int64_t rowStart = kFirstRow; rowStart < size; rowStart += kRow) {
    const std::int64_t rowEnd = std::min(rowStart + kRow, size);
    for (std::int64_t at = rowStart; at + kGram <= rowEnd; at += stride) {
      const std::uint32_t gram = gramAt(bytes + at);
      const std::uint32_t hash = hashOf(gram);
      if ((table[hash / 64] >> (hash % 64) & 1) == 0) continue;
      const auto same = std::equal_range(probes.begin(), probes.end(), Probe{gram, 0, 0},
                                         [](const Probe& a, const Probe& b) { return a.gram < b.gram; });
      for (auto probe = same.first; probe != same.second; ++probe) {
        // The place's first byte lies in its own first row: its column is this one's, less the gram's.
        if (at - probe->offset % kRow < rowStart || at - probe->offset < kFirstRow) continue;
        Occurrences& places = found[probe->block];
        // Each place is met once: at the one of its grams the stride lands on.
        if (!holdsAt(level, blocks[probe->block], at - probe->offset)) continue;
        places.places.push_back(at - probe->offset + 1);
        // Places come less than a stride apart out of order: the first
        // `most` in file order are among those kept.
        if (places.places.size() > 2 * most + 16) {
          std::sort(places.places.begin(), places.places.end());
          places.places.resize(most + 1);
        }
      }
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (!searchable(blocks[i]) || blocks[i].width < kGram) continue;
    Occurrences& places = found[i];
    std::sort(places.places.begin(), places.places.end());
    if (places.places.size() > most) {
      places.places.resize(most);
      places.more = true;
    }
  }
  return found;
}

Occurrences findBlock(ByteView level, const BlockPattern& block, std::size_t most) {
  Occurrences found;
  if (!searchable(block)) return found;
  const RowSearch search(ByteView(block.rows).substr(0, static_cast<std::size_t>(block.width)),
                         static_cast<int>(block.width));
  const auto size = static_cast<std::int64_t>(level.size());
  for (std::int64_t row = kFirstRow; row < size; row += kRow) {
    const auto whole = static_cast<std::size_t>((size - row) / kRow);
    int column = 0;
    if (whole > 0) {
      const RowSearch::Place place = search.findInRows(level.data() + row, whole);
      if (place.column == 0) {
        row += kRow * static_cast<std::int64_t>(whole) - kRow;
        continue;
      }
      row += kRow * static_cast<std::int64_t>(place.row);
      column = place.column;
    }
    const ByteView bytes = level.substr(static_cast<std::size_t>(row), static_cast<std::size_t>(kRow));
    if (whole == 0) column = search.find(bytes, 1);
    for (; column > 0; column = search.find(bytes, column + 1)) {
      if (!holdsAt(level, block, row + column - 1)) continue;
      add(found, row + column, most);
      if (found.more) return found;
    }
  }
  return found;
}

bool blockStandsAt(const OverlayFile& level, const BlockPattern& block, std::int64_t position) {
  const std::int64_t at = position - 1;
  if (!searchable(block) || at < kFirstRow || (at - kFirstRow) % kRow + block.width > kRow) return false;
  const auto width = static_cast<std::size_t>(block.width);
  ByteString copy;
  for (std::int64_t k = 0; k < block.height; ++k) {
    const ByteView row = rowBytes(level, at + kRow * k, block.width, copy);
    if (row != ByteView(block.rows).substr(width * static_cast<std::size_t>(k), width)) return false;
  }
  return true;
}

Occurrences findBlockAround(const OverlayFile& level, const BlockPattern& block, const PageBlock& area,
                            std::size_t most) {
  Occurrences found;
  if (!searchable(block) || area.width <= 0 || area.height <= 0) return found;
  const ByteView first = ByteView(block.rows).substr(0, static_cast<std::size_t>(block.width));
  const std::int64_t fromColumn = std::max<std::int64_t>(0, area.column - block.width + 1);
  const std::int64_t toColumn = std::min(area.right() - 1, kRow - block.width);  // the last that fits
  ByteString copy;
  for (std::int64_t row = std::max<std::int64_t>(0, area.row - block.height + 1); row < area.bottom(); ++row) {
    const ByteView bytes = rowBytes(level, kFirstRow + kRow * row, kRow, copy);
    if (bytes.empty()) break;
    for (std::size_t at = bytes.find(first, static_cast<std::size_t>(fromColumn));
         at != ByteView::npos && static_cast<std::int64_t>(at) <= toColumn; at = bytes.find(first, at + 1)) {
      const std::int64_t position = kFirstRow + kRow * row + static_cast<std::int64_t>(at) + 1;
      if (!blockStandsAt(level, block, position)) continue;
      add(found, position, most);
      if (found.more) return found;
    }
  }
  return found;
}

Occurrences findBytes(ByteView level, ByteView bytes, std::size_t most) {
  Occurrences found;
  if (bytes.empty()) return found;
  for (std::size_t at = level.find(bytes); at != ByteView::npos; at = level.find(bytes, at + 1)) {
    add(found, static_cast<std::int64_t>(at) + 1, most);
    if (found.more) break;
  }
  return found;
}

bool bytesStandAt(const OverlayFile& level, ByteView bytes, std::int64_t position) {
  ByteString copy;
  return !bytes.empty() && position >= 1 &&
         rowBytes(level, position - 1, static_cast<std::int64_t>(bytes.size()), copy) == bytes;
}

Occurrences findBytesAround(const OverlayFile& level, ByteView bytes, std::int64_t position, std::int64_t length,
                            std::size_t most) {
  Occurrences found;
  if (bytes.empty() || length <= 0) return found;
  const auto size = static_cast<std::int64_t>(bytes.size());
  const std::int64_t from = std::max<std::int64_t>(1, position - size + 1);
  ByteString copy;
  const ByteView around = rowBytes(level, from - 1, position + length - from + size - 1, copy);
  for (std::size_t at = around.find(bytes); at != ByteView::npos; at = around.find(bytes, at + 1)) {
    add(found, from + static_cast<std::int64_t>(at), most);
    if (found.more) break;
  }
  return found;
}

}  // namespace greltix::authoring
