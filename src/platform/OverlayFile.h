// SPDX-License-Identifier: MIT
#pragma once
/// A file held in memory as the caller's bytes under the writes made to it.
/// Reads see the bytes as the writes left them; the caller's bytes are never
/// copied nor changed, and must outlive the file. Every write is recorded,
/// in order, with the bytes it replaced. So a run on a copy of a level costs
/// memory for what it writes, not for the level, and what it wrote is known
/// without comparing the copy with the level. As a file would, a write past
/// the end makes the file longer, the bytes between the old end and the
/// write being zeros.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "platform/Bytes.h"

namespace greltix {

class OverlayFile {
 public:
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
  /// costs what was written to this one, not the file.
  OverlayFile copy() const;

  std::int64_t size() const { return size_; }
  /// The caller's bytes, under the writes.
  ByteView base() const { return base_; }
  /// Every write, in the order made.
  const std::vector<Write>& writes() const { return writes_; }

  /// Copies the bytes from offset on into `into`; returns how many there
  /// were (fewer only where the file ends).
  std::size_t read(std::int64_t offset, std::span<char> into) const;
  /// At most count bytes from offset on.
  ByteString bytes(std::int64_t offset, std::int64_t count) const;
  /// The whole file, for a caller that needs it in one piece.
  ByteString bytes() const;
  void write(std::int64_t offset, ByteView data);

  /// How the file differs from `other`. Where no write reached, the base is
  /// compared, in long equal stretches at a time; over the caller's own
  /// bytes only the written places can differ.
  Differences differencesFrom(ByteView other) const;

 private:
  /// The bytes written, as disjoint stretches by offset: what reads lay over the base.
  using Stretches = std::map<std::int64_t, ByteString>;

  ByteView base_;
  std::int64_t size_ = 0;
  Stretches stretches_;
  std::vector<Write> writes_;
};

}  // namespace greltix
