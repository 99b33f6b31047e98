#include "platform/ReadCache.h"

#include <algorithm>
#include <cstring>

namespace greltix {

ReadCache::Block* ReadCache::find(std::int64_t start) {
  for (Block& block : blocks_) {
    if (block.start == start) return &block;
  }
  return nullptr;
}

ReadCache::Block& ReadCache::victim() {
  if (blocks_.size() < kBlocks) return blocks_.emplace_back();
  return *std::min_element(blocks_.begin(), blocks_.end(),
                           [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
}

TransferResult ReadCache::read(std::int64_t offset, std::span<char> into, Loader load, void* context) {
  constexpr auto kSize = static_cast<std::int64_t>(kBlockBytes);
  std::size_t done = 0;
  while (done < into.size()) {
    const std::int64_t position = offset + static_cast<std::int64_t>(done);
    const std::int64_t start = position / kSize * kSize;
    Block* block = find(start);
    if (block == nullptr) {
      block = &victim();
      block->start = -1;
      block->bytes.resize(kBlockBytes);
      const TransferResult loaded = load(context, start, std::span<char>(block->bytes));
      block->bytes.resize(loaded.count);
      if (loaded.error != HostError::None) {
        block->bytes.clear();
        return {loaded.error, done};
      }
      block->start = start;
    }
    block->lastUse = ++clock_;
    const auto inBlock = static_cast<std::size_t>(position - start);
    if (inBlock >= block->bytes.size()) break;  // the file ends before position
    const std::size_t count = std::min(into.size() - done, block->bytes.size() - inBlock);
    std::memcpy(into.data() + done, block->bytes.data() + inBlock, count);
    done += count;
    if (block->bytes.size() < kBlockBytes) break;  // the file ends in this block
  }
  return {HostError::None, done};
}

void ReadCache::written(std::int64_t offset, ByteView data) {
  const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
  for (Block& block : blocks_) {
    if (block.start < 0) continue;
    const std::int64_t blockEnd = block.start + static_cast<std::int64_t>(block.bytes.size());
    const bool lastBlock = block.bytes.size() < kBlockBytes;
    if (lastBlock && end > blockEnd) {
      // The file grew: where it now ends is the host's business.
      clear();
      return;
    }
    const std::int64_t from = std::max(offset, block.start);
    const std::int64_t to = std::min(end, blockEnd);
    if (from < to) {
      std::memcpy(block.bytes.data() + (from - block.start), data.data() + (from - offset),
                  static_cast<std::size_t>(to - from));
    }
  }
}

void ReadCache::clear() { blocks_.clear(); }

}  // namespace greltix
