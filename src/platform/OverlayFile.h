// SPDX-License-Identifier: MIT
#pragma once
/// A file held in memory as the caller's bytes under the writes made to it.
/// Reads see the bytes as the writes left them; the caller's bytes are never
/// copied nor changed, and must outlive the file. Every write is recorded,
/// in order, with the bytes it replaced, so what a run wrote is known
/// without comparing the file with anything.
///
/// The file is kept in chunks of the read cache's block size: a chunk is the
/// caller's bytes until a write reaches into it, and a copy of its own once
/// it is lent or copied after that. A copy of the file shares every chunk.
/// A write to a chunk that is not the file's alone is kept aside with the
/// chunk until then, so a run that writes a block and ends (as most runs on
/// a copy do) copies nothing of the level: a run on a copy costs memory and
/// time for the chunks it writes into and reads again, not for the level,
/// and any chunk can be lent whole to the open-file table, never read into
/// a block of its own. As a file would, a write past the end makes the file
/// longer, with zeros between the old end and the write.
///
/// Lending and copying may settle a chunk's writes kept aside into a copy
/// of its own, so even the reading operations are for one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/Bytes.h"
#include "platform/ReadCache.h"

namespace greltix {

class OverlayFile {
 public:
  /// As large as the read cache's blocks, so that each block is one chunk.
  static constexpr std::size_t kChunkBytes = ReadCache::kBlockBytes;

  struct Write {
    std::int64_t offset = 0;  ///< 0-based
    ByteString before;        ///< what stood there, cut short where the file ended
    ByteString written;
    friend bool operator==(const Write&, const Write&) = default;
  };

  /// How a file differs from other bytes.
  struct Differences {
    std::int64_t bytes = 0;               ///< places that differ, a difference in length counted byte by byte
    std::optional<std::int64_t> first{};  ///< the 0-based offset of the first
    friend bool operator==(const Differences&, const Differences&) = default;
  };

  OverlayFile() = default;
  explicit OverlayFile(ByteView base) : base_(base), size_(static_cast<std::int64_t>(base.size())) {}

  /// The same bytes with no write recorded yet: a copy of this copy, which
  /// shares its chunks until either writes into one. The writes kept aside
  /// are settled first, once, so that neither has to copy a chunk to read it.
  OverlayFile copy() const;
  /// The bytes from chunk k's first byte on (k * kChunkBytes), as a file of
  /// their own that shares every chunk, with no write recorded: a part of a
  /// large file searched without a copy of it. Empty past the end.
  OverlayFile fromChunk(std::size_t k) const;

  std::int64_t size() const { return size_; }
  /// The caller's bytes, under the writes.
  ByteView base() const { return base_; }
  /// Every write, in the order made.
  const std::vector<Write>& writes() const { return writes_; }

  /// Copies the bytes from offset on into `into`; returns how many there
  /// were (fewer only where the file ends).
  std::size_t read(std::int64_t offset, std::span<char> into) const;
  /// The bytes from offset on, count of them or all there are up to the
  /// end, when they lie in one chunk: lent from the caller's bytes or the
  /// chunk's copy, and as they are until the next write to them. Nothing
  /// where they cross chunks, or lie in zeros a write past the end left;
  /// from the end on, an empty view that is not null: nothing is there.
  ByteView lend(std::int64_t offset, std::size_t count) const;
  /// At most count bytes from offset on.
  ByteString bytes(std::int64_t offset, std::int64_t count) const;
  /// The whole file, for a caller that needs it in one piece.
  ByteString bytes() const;
  /// The whole file as pieces, one after the other, lent from the chunks and
  /// the caller's bytes: for writing it out without a copy.
  std::vector<ByteView> pieces() const;
  void write(std::int64_t offset, ByteView data);
  /// Takes back the writes after the first `kept`, the last first, and
  /// forgets them: the file holds what it held after the first `kept`, its
  /// length included.
  void undoWrites(std::size_t kept);

  /// How the file differs from `other`. Each chunk still the caller's is
  /// compared in long equal stretches at a time, or not at all when `other`
  /// is the caller's bytes themselves: then only the chunks written into can
  /// differ.
  Differences differencesFrom(ByteView other) const;

 private:
  /// A write kept aside: its bytes, from `from` on within the chunk.
  struct Aside {
    std::size_t from = 0;
    ByteString bytes;
  };
  /// Chunk k, from k * kChunkBytes on: its own bytes, none while they are
  /// the caller's (or zeros past their end), else a copy as long as the
  /// file was there when it was last written, zeros after that; and the
  /// writes made to it since, in order.
  struct Chunk {
    std::shared_ptr<ByteString> own;
    std::vector<Aside> aside;
    std::size_t asideBytes = 0;
  };

  /// The chunk's bytes as the file holds them, into `into` from `from` on within the chunk.
  void readChunk(std::size_t k, std::size_t from, std::span<char> into) const;
  /// Chunk k, a copy of its own that nothing else shares, holding its
  /// writes, at least `length` bytes long.
  ByteString& ownChunk(std::size_t k, std::size_t length);
  /// Chunk k's writes kept aside, made part of its own bytes (a copy where
  /// they are shared or the caller's).
  void settle(std::size_t k) const;
  /// The chunk at k of a file of `size` bytes over `base`, as ownChunk makes it.
  static ByteString& ownBytes(Chunk& chunk, std::size_t k, ByteView base, std::int64_t size, std::size_t length);
  /// Forgets every byte from `end` on, as a file cut short there.
  void cutAt(std::int64_t end);
  bool hasAside(std::size_t k) const { return k < chunks_.size() && !chunks_[k].aside.empty(); }

  ByteView base_;
  std::int64_t size_ = 0;
  // As many as have been written into, at least; settling changes how a
  // chunk holds its bytes, never what they are.
  mutable std::vector<Chunk> chunks_;
  std::vector<Write> writes_;
  std::vector<std::int64_t> sizesBefore_;  ///< the file's length before each write
};

}  // namespace greltix
