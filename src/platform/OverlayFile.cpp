// SPDX-License-Identifier: MIT
#include "platform/OverlayFile.h"

#include <algorithm>
#include <cstring>

namespace greltix {

namespace {

// Adds the places where a and b differ, the first at offset `at`, to found.
void addMismatches(const char* a, const char* b, std::size_t count, std::int64_t at, OverlayFile::Differences& found) {
  // Levels are long and mostly alike: whole stretches are passed over at memcmp's pace.
  constexpr std::size_t kStretch = 4096;
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(kStretch, count - done);
    if (std::memcmp(a + done, b + done, n) != 0) {
      for (std::size_t i = 0; i < n; ++i) {
        if (a[done + i] == b[done + i]) continue;
        ++found.bytes;
        if (!found.first) found.first = at + static_cast<std::int64_t>(done + i);
      }
    }
    done += n;
  }
}

}  // namespace

OverlayFile OverlayFile::copy() const {
  OverlayFile again(base_);
  again.size_ = size_;
  again.stretches_ = stretches_;
  return again;
}

std::size_t OverlayFile::read(std::int64_t offset, std::span<char> into) const {
  if (offset < 0 || offset >= size_) return 0;
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(into.size()), size_ - offset));
  const std::int64_t end = offset + static_cast<std::int64_t>(count);
  // The base where it reaches, zeros between its end and a write past it.
  const auto baseEnd = static_cast<std::int64_t>(base_.size());
  const std::int64_t fromBase = std::clamp<std::int64_t>(baseEnd - offset, 0, static_cast<std::int64_t>(count));
  if (fromBase > 0) std::memcpy(into.data(), base_.data() + offset, static_cast<std::size_t>(fromBase));
  std::fill(into.begin() + fromBase, into.begin() + static_cast<std::ptrdiff_t>(count), '\0');
  // Then the writes over it: the stretch that starts before offset may reach into it.
  auto stretch = stretches_.upper_bound(offset);
  if (stretch != stretches_.begin()) --stretch;
  for (; stretch != stretches_.end() && stretch->first < end; ++stretch) {
    const std::int64_t from = std::max(offset, stretch->first);
    const std::int64_t to = std::min(end, stretch->first + static_cast<std::int64_t>(stretch->second.size()));
    if (from >= to) continue;
    std::memcpy(into.data() + (from - offset), stretch->second.data() + (from - stretch->first),
                static_cast<std::size_t>(to - from));
  }
  return count;
}

ByteString OverlayFile::bytes(std::int64_t offset, std::int64_t count) const {
  if (offset < 0 || offset >= size_ || count <= 0) return {};
  ByteString out(static_cast<std::size_t>(std::min(count, size_ - offset)), '\0');
  read(offset, std::span<char>(out));
  return out;
}

ByteString OverlayFile::bytes() const { return bytes(0, size_); }

void OverlayFile::write(std::int64_t offset, ByteView data) {
  if (offset < 0 || data.empty()) return;
  const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
  Write& made = writes_.emplace_back();
  made.offset = offset;
  made.before = bytes(offset, static_cast<std::int64_t>(data.size()));
  made.written = ByteString(data);

  // The stretches the write overlaps become one with it; those beside it stay apart,
  // so that rows written one below the other are never copied again.
  auto first = stretches_.upper_bound(offset);
  if (first != stretches_.begin()) {
    const auto before = std::prev(first);
    if (before->first + static_cast<std::int64_t>(before->second.size()) > offset) first = before;
  }
  auto last = first;
  std::int64_t from = offset, to = end;
  for (; last != stretches_.end() && last->first < end; ++last) {
    from = std::min(from, last->first);
    to = std::max(to, last->first + static_cast<std::int64_t>(last->second.size()));
  }
  ByteString joined(static_cast<std::size_t>(to - from), '\0');
  for (auto it = first; it != last; ++it) {
    std::memcpy(joined.data() + (it->first - from), it->second.data(), it->second.size());
  }
  std::memcpy(joined.data() + (offset - from), data.data(), data.size());
  stretches_.erase(first, last);
  stretches_.emplace(from, std::move(joined));
  size_ = std::max(size_, end);
}

OverlayFile::Differences OverlayFile::differencesFrom(ByteView other) const {
  Differences found;
  const std::int64_t common = std::min(size_, static_cast<std::int64_t>(other.size()));
  const auto baseEnd = static_cast<std::int64_t>(base_.size());
  // The bytes under the writes, from..to: the base, then the zeros a write past its end left.
  const auto underneath = [&](std::int64_t from, std::int64_t to) {
    const std::int64_t inBase = std::min(to, baseEnd);
    // Over the caller's own bytes nothing but a write can differ.
    if (from < inBase && other.data() != base_.data()) {
      addMismatches(base_.data() + from, other.data() + from, static_cast<std::size_t>(inBase - from), from, found);
    }
    for (std::int64_t at = std::max(from, baseEnd); at < to; ++at) {
      if (other[static_cast<std::size_t>(at)] == '\0') continue;
      ++found.bytes;
      if (!found.first) found.first = at;
    }
  };
  std::int64_t at = 0;
  for (const auto& [start, bytes] : stretches_) {
    if (at >= common) break;
    underneath(at, std::min(start, common));
    const std::int64_t end = std::min(start + static_cast<std::int64_t>(bytes.size()), common);
    if (start < end) addMismatches(bytes.data(), other.data() + start, static_cast<std::size_t>(end - start), start, found);
    at = std::max(at, start + static_cast<std::int64_t>(bytes.size()));
  }
  if (at < common) underneath(at, common);
  const std::int64_t longer = std::max(size_, static_cast<std::int64_t>(other.size()));
  if (longer > common) {
    found.bytes += longer - common;
    if (!found.first) found.first = common;
  }
  return found;
}

}  // namespace greltix
