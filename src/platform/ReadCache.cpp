// SPDX-License-Identifier: MIT
#include "platform/ReadCache.h"

#include <algorithm>
#include <cstring>

namespace greltix {

// Keeps a few blocks of a file, each starting at a multiple of the block size and either lent by
// the host or copied into a page of its own. read and view get their bytes through block(), which
// looks here first, fills the least recently used block on a miss, and sets the range that lend
// answers from without a search. Writes must be reported through written, which patches copied
// blocks and drops lent ones. A dropped block has start -1, which no aligned offset equals, so it
// is never found.
ReadCache::Block* ReadCache::find(std::int64_t start) {
  // A scan asks for the block it asked for last, nearly always.
  if (last_ < blocks_.size() && blocks_[last_].start == start) return &blocks_[last_];
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].start == start) {
      last_ = i;
      return &blocks_[i];
    }
  }
  return nullptr;
}

ReadCache::Block& ReadCache::victim() {
  // Adding a block can move the others in the vector, so a Block pointer is good only until the
  // next miss; the pages themselves stay put.
  if (blocks_.size() < kBlocks) return blocks_.emplace_back();
  return *std::min_element(blocks_.begin(), blocks_.end(),
                           [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
}

ReadCache::Block* ReadCache::block(std::int64_t start, Loader load, void* context, HostError& error) {
  Block* found = find(start);
  if (found == nullptr) {
    // The range may point into the block about to be overwritten, so it is emptied first and stays
    // empty if the load fails.
    lendNothing();
    found = &victim();
    // Unused until the load succeeds: a failed load must not leave a block that find would return
    // with half its bytes.
    found->start = -1;
    found->size = 0;
    found->lent = nullptr;
    // The test is on the pointer, not the length: an empty view that is not null is a valid block
    // of size 0.
    if (const ByteView lent = lender_ ? lender_(start, kBlockBytes) : ByteView(); lent.data() != nullptr) {
      found->lent = lent.data();
      found->size = std::min(lent.size(), kBlockBytes);
    } else {
      if (!found->page) found->page = std::make_unique_for_overwrite<Page>();
      const TransferResult loaded = load(context, start, std::span<char>(found->page->bytes, kBlockBytes));
      if (loaded.error != HostError::None) {
        error = loaded.error;
        return nullptr;
      }
      found->size = std::min(loaded.count, kBlockBytes);
    }
    found->start = start;
    // Kept as an index, which stays right when the vector grows.
    last_ = static_cast<std::size_t>(found - blocks_.data());
  }
  found->lastUse = ++clock_;
  lentBytes_ = found->bytes();
  lentStart_ = found->start;
  lentEnd_ = found->start + static_cast<std::int64_t>(found->size);
  return found;
}

TransferResult ReadCache::read(std::int64_t offset, std::span<char> into, Loader load, void* context) {
  constexpr auto kSize = static_cast<std::int64_t>(kBlockBytes);
  std::size_t done = 0;
  while (done < into.size()) {
    const std::int64_t position = offset + static_cast<std::int64_t>(done);
    // Rounds down to the block: position 1,500,000 gives start 1,048,576 and 451,424 within the
    // block.
    const std::int64_t start = position / kSize * kSize;
    HostError error = HostError::None;
    const Block* cached = block(start, load, context, error);
    // The bytes copied from earlier blocks still count when a later load fails.
    if (cached == nullptr) return {error, done};
    const auto inBlock = static_cast<std::size_t>(position - start);
    if (inBlock >= cached->size) break;  // the file ends before position
    const std::size_t count = std::min(into.size() - done, cached->size - inBlock);
    std::memcpy(into.data() + done, cached->bytes() + inBlock, count);
    done += count;
    if (cached->size < kBlockBytes) break;  // the file ends in this block
  }
  return {HostError::None, done};
}

TransferResult ReadCache::view(std::int64_t offset, std::size_t count, Loader load, void* context, ByteView& out,
                               ByteString& scratch) {
  constexpr auto kSize = static_cast<std::int64_t>(kBlockBytes);
  const std::int64_t start = offset / kSize * kSize;
  const auto inBlock = static_cast<std::size_t>(offset - start);
  // A range across a block boundary is not contiguous in memory. 1,000 bytes at 1,048,000 take 576
  // from the first block and 424 from the second, so they are joined in scratch.
  if (inBlock + count > kBlockBytes) {
    scratch.resize(count);
    const TransferResult copied = read(offset, std::span<char>(scratch), load, context);
    out = ByteView(scratch).substr(0, copied.count);
    return copied;
  }
  HostError error = HostError::None;
  const Block* cached = block(start, load, context, error);
  if (cached == nullptr) {
    out = {};
    return {error, 0};
  }
  // An offset past the end of the file gives an empty view without an error; the test keeps the
  // unsigned subtraction from wrapping.
  const std::size_t available = inBlock < cached->size ? cached->size - inBlock : 0;
  out = ByteView(cached->bytes() + inBlock, std::min(count, available));
  return {HostError::None, out.size()};
}

void ReadCache::written(std::int64_t offset, ByteView data) {
  const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
  for (Block& block : blocks_) {
    if (block.start < 0) continue;
    const std::int64_t blockEnd = block.start + static_cast<std::int64_t>(block.size);
    const bool lastBlock = block.size < kBlockBytes;
    // A short block of 1,000 bytes at 0 and a write of 200 at 900 end at 1,100, past the known
    // end. A write wholly beyond the short block counts too, since the file no longer ends there.
    if (lastBlock && end > blockEnd) {
      // The file grew: where it now ends is the host's business.
      clear();
      return;
    }
    // The part of the write that lies in this block; a write across a boundary patches each cached
    // block with its own share.
    const std::int64_t from = std::max(offset, block.start);
    const std::int64_t to = std::min(end, blockEnd);
    if (from < to && block.lent != nullptr) {
      // The host holds the write: the block is lent again, as it now stands, when it is next read.
      block.start = -1;
      block.size = 0;
      block.lent = nullptr;
      lendNothing();
    } else if (from < to) {
      // memmove: the data may be borrowed from a block of the same file.
      std::memmove(block.page->bytes + (from - block.start), data.data() + (from - offset),
                   static_cast<std::size_t>(to - from));
    }
  }
}

void ReadCache::clear() {
  // The range points into a block's bytes, so it must go with them or lend would still hand out
  // old data.
  lendNothing();
  // The blocks' memory stays for the next loads.
  for (Block& block : blocks_) {
    block.start = -1;
    block.size = 0;
    block.lent = nullptr;
    // Stamps given in use start at 1, so once all blocks exist the cleared ones are replaced
    // first.
    block.lastUse = 0;
  }
}

}  // namespace greltix
