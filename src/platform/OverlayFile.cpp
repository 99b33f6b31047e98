// SPDX-License-Identifier: MIT
#include "platform/OverlayFile.h"

#include <algorithm>
#include <cstring>

namespace greltix {

namespace {

constexpr auto kChunk = static_cast<std::int64_t>(OverlayFile::kChunkBytes);
// Past this many bytes of writes kept aside a chunk is settled: copying it
// then costs less than looking through them at every read.
constexpr std::size_t kMostAside = OverlayFile::kChunkBytes / 16;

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

// Adds the places from `at` on where `bytes` are not zeros.
void addNonZeros(const char* bytes, std::size_t count, std::int64_t at, OverlayFile::Differences& found) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\0') continue;
    ++found.bytes;
    if (!found.first) found.first = at + static_cast<std::int64_t>(i);
  }
}

}  // namespace

OverlayFile OverlayFile::copy() const {
  for (std::size_t k = 0; k < chunks_.size(); ++k) {
    if (hasAside(k)) settle(k);
  }
  OverlayFile again(base_);
  again.size_ = size_;
  again.chunks_ = chunks_;
  return again;
}

OverlayFile OverlayFile::fromChunk(std::size_t k) const {
  const std::int64_t start = std::min(static_cast<std::int64_t>(k) * kChunk, size_);
  const auto baseStart = std::min(static_cast<std::size_t>(start), base_.size());
  // As for a copy: the shared chunks' writes kept aside are settled once, for both.
  for (std::size_t j = k; j < chunks_.size(); ++j) {
    if (hasAside(j)) settle(j);
  }
  OverlayFile part(base_.substr(baseStart));
  part.size_ = size_ - start;
  // Chunks stand at multiples of the chunk size, so each keeps its place from k on.
  if (k < chunks_.size()) part.chunks_.assign(chunks_.begin() + static_cast<std::ptrdiff_t>(k), chunks_.end());
  return part;
}

void OverlayFile::readChunk(std::size_t k, std::size_t from, std::span<char> into) const {
  const std::int64_t start = static_cast<std::int64_t>(k) * kChunk + static_cast<std::int64_t>(from);
  std::size_t done = 0;
  const Chunk* chunk = k < chunks_.size() ? &chunks_[k] : nullptr;
  if (chunk != nullptr && chunk->own) {
    const ByteString& own = *chunk->own;
    if (from < own.size()) {
      done = std::min(into.size(), own.size() - from);
      std::memcpy(into.data(), own.data() + from, done);
    }
  } else if (start < static_cast<std::int64_t>(base_.size())) {
    done = std::min(into.size(), base_.size() - static_cast<std::size_t>(start));
    std::memcpy(into.data(), base_.data() + start, done);
  }
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(done), into.end(), '\0');
  if (chunk == nullptr) return;
  for (const Aside& write : chunk->aside) {
    const std::size_t lo = std::max(write.from, from);
    const std::size_t hi = std::min(write.from + write.bytes.size(), from + into.size());
    if (lo < hi) std::memcpy(into.data() + (lo - from), write.bytes.data() + (lo - write.from), hi - lo);
  }
}

std::size_t OverlayFile::read(std::int64_t offset, std::span<char> into) const {
  if (offset < 0 || offset >= size_) return 0;
  const auto count = static_cast<std::size_t>(std::min(static_cast<std::int64_t>(into.size()), size_ - offset));
  for (std::size_t done = 0; done < count;) {
    const std::int64_t at = offset + static_cast<std::int64_t>(done);
    const auto k = static_cast<std::size_t>(at / kChunk);
    const auto from = static_cast<std::size_t>(at % kChunk);
    const std::size_t n = std::min(count - done, kChunkBytes - from);
    readChunk(k, from, into.subspan(done, n));
    done += n;
  }
  return count;
}

ByteView OverlayFile::lend(std::int64_t offset, std::size_t count) const {
  static constexpr char kPastTheEnd = '\0';
  if (offset >= size_ && count > 0) return ByteView(&kPastTheEnd, 0);
  if (offset < 0 || count == 0) return {};
  const std::int64_t end = std::min(size_, offset + static_cast<std::int64_t>(count));
  const auto k = static_cast<std::size_t>(offset / kChunk);
  if ((end - 1) / kChunk != offset / kChunk) return {};
  const auto from = static_cast<std::size_t>(offset % kChunk);
  const auto length = static_cast<std::size_t>(end - offset);
  if (hasAside(k)) settle(k);
  if (k < chunks_.size() && chunks_[k].own) {
    const ByteString& own = *chunks_[k].own;
    if (own.size() < from + length) return {};
    return ByteView(own).substr(from, length);
  }
  if (end > static_cast<std::int64_t>(base_.size())) return {};
  return base_.substr(static_cast<std::size_t>(offset), length);
}

ByteString OverlayFile::bytes(std::int64_t offset, std::int64_t count) const {
  if (offset < 0 || offset >= size_ || count <= 0) return {};
  const std::int64_t end = offset + std::min(count, size_ - offset);
  ByteString out;
  out.reserve(static_cast<std::size_t>(end - offset));
  // Appended piece by piece, so that a whole level is written once, not cleared first.
  for (std::int64_t at = offset; at < end;) {
    const auto k = static_cast<std::size_t>(at / kChunk);
    const std::int64_t to = std::min(end, (static_cast<std::int64_t>(k) + 1) * kChunk);
    // A chunk with writes kept aside is read through them, not settled.
    const ByteView held = hasAside(k) ? ByteView() : lend(at, static_cast<std::size_t>(to - at));
    if (!held.empty()) {
      out += held;
    } else {
      const std::size_t from = out.size();
      out.resize(from + static_cast<std::size_t>(to - at));
      readChunk(k, static_cast<std::size_t>(at % kChunk), std::span<char>(out).subspan(from));
    }
    at = to;
  }
  return out;
}

ByteString OverlayFile::bytes() const { return bytes(0, size_); }

std::vector<ByteView> OverlayFile::pieces() const {
  // Zeros a write past the end left, where no chunk holds them, a few kilobytes a piece.
  static constexpr char kZeros[4096] = {};
  std::vector<ByteView> pieces;
  for (std::int64_t at = 0; at < size_;) {
    const std::int64_t to = std::min(size_, (at / kChunk + 1) * kChunk);
    if (const ByteView piece = lend(at, static_cast<std::size_t>(to - at)); !piece.empty()) {
      pieces.push_back(piece);
      at = to;
      continue;
    }
    // Unwritten past the caller's bytes: those up to their end, then zeros.
    const auto baseEnd = static_cast<std::int64_t>(base_.size());
    if (at < baseEnd) {
      pieces.push_back(base_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(baseEnd - at)));
      at = baseEnd;
    }
    while (at < to) {
      const std::int64_t count = std::min<std::int64_t>(to - at, sizeof kZeros);
      pieces.emplace_back(kZeros, static_cast<std::size_t>(count));
      at += count;
    }
  }
  return pieces;
}

ByteString& OverlayFile::ownChunk(std::size_t k, std::size_t length) {
  if (chunks_.size() <= k) chunks_.resize(k + 1);
  return ownBytes(chunks_[k], k, base_, size_, length);
}

// Only how the chunk holds its bytes changes, never what they are.
void OverlayFile::settle(std::size_t k) const { ownBytes(chunks_[k], k, base_, size_, 0); }

ByteString& OverlayFile::ownBytes(Chunk& chunk, std::size_t k, ByteView base, std::int64_t size, std::size_t length) {
  if (!chunk.own) {
    // The caller's bytes there, then zeros up to where the file ends.
    const std::int64_t start = static_cast<std::int64_t>(k) * kChunk;
    const std::int64_t held = std::clamp<std::int64_t>(size - start, 0, kChunk);
    const std::int64_t fromBase = std::clamp<std::int64_t>(static_cast<std::int64_t>(base.size()) - start, 0, held);
    auto own = std::make_shared<ByteString>();
    // Room for the whole chunk at once: a copy that grows keeps its place, and what was lent of it stays lent.
    own->reserve(kChunkBytes);
    if (fromBase > 0) own->assign(base.data() + start, static_cast<std::size_t>(fromBase));
    own->resize(static_cast<std::size_t>(held), '\0');
    chunk.own = std::move(own);
  } else if (chunk.own.use_count() > 1) {
    auto own = std::make_shared<ByteString>();
    own->reserve(kChunkBytes);
    *own = *chunk.own;
    chunk.own = std::move(own);
  }
  ByteString& own = *chunk.own;
  for (const Aside& write : chunk.aside) {
    if (own.size() < write.from + write.bytes.size()) own.resize(write.from + write.bytes.size(), '\0');
    std::memcpy(own.data() + write.from, write.bytes.data(), write.bytes.size());
  }
  chunk.aside.clear();
  chunk.asideBytes = 0;
  if (own.size() < length) own.resize(length, '\0');
  return own;
}

void OverlayFile::write(std::int64_t offset, ByteView data) {
  if (offset < 0 || data.empty()) return;
  const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
  sizesBefore_.push_back(size_);
  Write& made = writes_.emplace_back();
  made.offset = offset;
  made.before = bytes(offset, static_cast<std::int64_t>(data.size()));
  made.written = ByteString(data);
  for (std::int64_t at = offset; at < end;) {
    const auto k = static_cast<std::size_t>(at / kChunk);
    const std::int64_t from = at % kChunk;
    const std::int64_t to = std::min(kChunk, end - static_cast<std::int64_t>(k) * kChunk);
    const auto inWrite = static_cast<std::size_t>(at - offset);
    const ByteView part = data.substr(inWrite, static_cast<std::size_t>(to - from));
    const bool mine = k < chunks_.size() && chunks_[k].own && chunks_[k].own.use_count() == 1;
    if (mine) {
      ByteString& own = ownChunk(k, static_cast<std::size_t>(to));
      std::memcpy(own.data() + from, part.data(), part.size());
    } else if (ByteView(made.before).substr(std::min(inWrite, made.before.size()), part.size()) != part) {
      // Bytes written over the same bytes change nothing, and a chunk that
      // is not this file's alone stays shared (a patch that finds a block
      // writes it again when asked only where it stands). Any other write
      // waits with the chunk until the chunk is read whole or copied.
      if (chunks_.size() <= k) chunks_.resize(k + 1);
      Chunk& chunk = chunks_[k];
      chunk.aside.push_back({static_cast<std::size_t>(from), ByteString(part)});
      chunk.asideBytes += part.size();
      if (chunk.asideBytes > kMostAside) ownChunk(k, 0);
    }
    at += to - from;
  }
  size_ = std::max(size_, end);
}

void OverlayFile::undoWrites(std::size_t kept) {
  while (writes_.size() > kept) {
    const Write undone = std::move(writes_.back());
    const std::int64_t sizeBefore = sizesBefore_.back();
    writes_.pop_back();
    sizesBefore_.pop_back();
    // The bytes it replaced go back, without a write of their own, and the
    // file ends where it ended before it.
    if (!undone.before.empty()) {
      write(undone.offset, undone.before);
      writes_.pop_back();
      sizesBefore_.pop_back();
    }
    if (sizeBefore < size_) cutAt(sizeBefore);
    size_ = sizeBefore;
  }
}

void OverlayFile::cutAt(std::int64_t end) {
  // What lay past the end goes, so that a later write past it leaves zeros
  // there; the caller's bytes never reach past a length the file had.
  for (auto k = static_cast<std::size_t>(end / kChunk); k < chunks_.size(); ++k) {
    if (!chunks_[k].own && chunks_[k].aside.empty()) continue;
    const std::int64_t keep = std::clamp<std::int64_t>(end - static_cast<std::int64_t>(k) * kChunk, 0, kChunk);
    ByteString& own = ownChunk(k, 0);
    if (static_cast<std::int64_t>(own.size()) > keep) own.resize(static_cast<std::size_t>(keep));
  }
}

OverlayFile::Differences OverlayFile::differencesFrom(ByteView other) const {
  Differences found;
  const std::int64_t common = std::min(size_, static_cast<std::int64_t>(other.size()));
  const auto baseEnd = static_cast<std::int64_t>(base_.size());
  for (std::int64_t start = 0; start < common; start += kChunk) {
    const auto k = static_cast<std::size_t>(start / kChunk);
    const std::int64_t end = std::min(start + kChunk, common);
    std::int64_t at = start;
    if (hasAside(k)) settle(k);
    if (k < chunks_.size() && chunks_[k].own) {
      const ByteString& own = *chunks_[k].own;
      const std::int64_t ownEnd = std::min(end, start + static_cast<std::int64_t>(own.size()));
      if (at < ownEnd) {
        addMismatches(own.data(), other.data() + at, static_cast<std::size_t>(ownEnd - at), at, found);
        at = ownEnd;
      }
    } else if (at < baseEnd) {
      const std::int64_t inBase = std::min(end, baseEnd);
      // Over the caller's own bytes nothing but a write can differ.
      if (other.data() != base_.data()) {
        addMismatches(base_.data() + at, other.data() + at, static_cast<std::size_t>(inBase - at), at, found);
      }
      at = inBase;
    }
    if (at < end) addNonZeros(other.data() + at, static_cast<std::size_t>(end - at), at, found);
  }
  const std::int64_t longer = std::max(size_, static_cast<std::int64_t>(other.size()));
  if (longer > common) {
    found.bytes += longer - common;
    if (!found.first) found.first = common;
  }
  return found;
}

}  // namespace greltix
