// SPDX-License-Identifier: MIT
#pragma once
// Recently read blocks of one open file. Reading a level row by row, and
// going back to a row just read, then costs one host read per block instead
// of one per row; a file of up to kBlocks blocks (5 MiB) is read once
// however often it is scanned, and a larger one once per scan, in memory
// that does not grow with the file. The owner keeps it in line with its own
// writes; the files of a run are not changed by anyone else while it runs.
// A file the host holds in memory is not copied at all: its blocks are lent
// from there, and a block the owner writes into is lent again as the host
// then holds it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/Bytes.h"
#include "platform/HostFiles.h"

namespace greltix {

class ReadCache {
 public:
  static constexpr std::size_t kBlockBytes = 1024 * 1024;
  static constexpr std::size_t kBlocks = 5;

  /// Reads from a host file: up to into.size() bytes at offset; fewer only at
  /// the end of the file or with an error.
  using Loader = TransferResult (*)(void* context, std::int64_t offset, std::span<char> into);
  /// Lends the file's bytes from offset on, count of them or all there are
  /// up to its end, from memory that stays as it is until the owner next
  /// writes to them (an empty view that is not null past the end: the block
  /// holds nothing); or nothing (null), and the block is loaded.
  using Lender = std::function<ByteView(std::int64_t offset, std::size_t count)>;

  /// From now on a block is lent, where the lender can, rather than loaded.
  void lendFrom(Lender lender) { lender_ = std::move(lender); }

  /// Copies the bytes at offset into `into`, loading whole blocks through load;
  /// the count is short exactly where the file ends (or a load failed).
  TransferResult read(std::int64_t offset, std::span<char> into, Loader load, void* context);
  /// As read, but lends the bytes from a block when they lie in one; otherwise
  /// they are copied into scratch. `out` is valid until the next call.
  TransferResult view(std::int64_t offset, std::size_t count, Loader load, void* context, ByteView& out,
                      ByteString& scratch);
  /// The count (at least 1) bytes at offset, lent from the block used last
  /// when it holds them all; empty otherwise, and then view decides. The
  /// next row of a scan nearly always lies there. (The block used last is
  /// never the one a load replaces, so lending needs no use stamp.)
  ByteView lend(std::int64_t offset, std::size_t count) const {
    if (offset < lentStart_ || offset + static_cast<std::int64_t>(count) > lentEnd_) return {};
    return ByteView(lentBytes_ + (offset - lentStart_), count);
  }
  /// The bytes from offset on in the block used last, at most maxCount of
  /// them; empty when offset does not lie there.
  ByteView lendUpTo(std::int64_t offset, std::int64_t maxCount) const {
    if (offset < lentStart_ || offset >= lentEnd_ || maxCount <= 0) return {};
    const std::int64_t count = lentEnd_ - offset < maxCount ? lentEnd_ - offset : maxCount;
    return ByteView(lentBytes_ + (offset - lentStart_), static_cast<std::size_t>(count));
  }
  /// Brings the cached bytes in line with bytes the host has written.
  void written(std::int64_t offset, ByteView data);
  /// Forgets every block (after a write whose outcome is not known).
  void clear();

 private:
  // Page-aligned: a host copies into a block that begins on a cache line
  // several times faster than into one that does not (seven times on some
  // machines), and a scan loads its blocks again and again.
  struct alignas(4096) Page {
    char bytes[kBlockBytes];
  };
  struct Block {
    std::int64_t start = -1;  // -1: unused
    // Made at the first load and left unset: a load writes over it anyway.
    std::unique_ptr<Page> page;
    const char* lent = nullptr;  // the lender's bytes, in place of a page
    const char* bytes() const { return lent != nullptr ? lent : page->bytes; }
    std::size_t size = 0;  // the bytes loaded; fewer than kBlockBytes: the file ends there
    std::uint64_t lastUse = 0;
  };
  Block* find(std::int64_t start);
  /// The block that starts at start, loaded when it is not cached; null when the load failed.
  Block* block(std::int64_t start, Loader load, void* context, HostError& error);
  Block& victim();
  void lendNothing() { lentStart_ = lentEnd_ = 0; }

  Lender lender_;
  std::vector<Block> blocks_;
  std::uint64_t clock_ = 0;
  std::size_t last_ = 0;  // the block found last
  // The loaded bytes of the block found last, file offsets lentStart_ to
  // lentEnd_ (an empty range when there is none), as lend hands them out.
  const char* lentBytes_ = nullptr;
  std::int64_t lentStart_ = 0;
  std::int64_t lentEnd_ = 0;
};

}  // namespace greltix
