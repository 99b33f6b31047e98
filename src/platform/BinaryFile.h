// SPDX-License-Identifier: MIT
#pragma once
// Numbered open files, read and written as bytes at explicit 1-based
// positions. Each number has its own position and end-of-file indicator, so
// one file open under two numbers is read independently. Nothing is buffered
// for writing: a write has reached the host when writeBytesAt returns.
// Reads are served from a few recently read blocks of the file, kept in line
// with this table's own writes, so every read sees the run's earlier writes.
// Every failure ends the run (raiseFailure) at the caller's location.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/Bytes.h"
#include "platform/HostFiles.h"
#include "platform/Location.h"
#include "platform/ReadCache.h"

namespace greltix {

class BinaryFile {
 public:
  using Where = greltix::CallSite;

  /// Off sends every read to the host as asked, for tests that watch the
  /// transfers themselves.
  enum class Caching { On, Off };
  explicit BinaryFile(HostFiles& host, Caching caching = Caching::On);
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  enum class IfMissing { Create, Skip };
  /// Opens the named file as number for reading and writing, falling back to
  /// writing only and then reading only when access is refused. A missing
  /// file is created empty (IfMissing::Create) or, with IfMissing::Skip, left
  /// alone and false is returned.
  bool openFile(ByteView name, int number, IfMissing ifMissing = IfMissing::Create, Where where = Where::current());
  std::int32_t fileLength(int number, Where where = Where::current());
  void setPosition(int number, std::int32_t position, Where where = Where::current()) {
    if (position <= 0) failBadPosition(where);
    Record& file = record(number, where);
    file.nextOffset = position - 1;
    file.atEnd = false;
  }
  std::int32_t currentPosition(int number, Where where = Where::current()) {
    return static_cast<std::int32_t>(record(number, where).nextOffset + 1);
  }
  /// Up to count bytes from the current position; fewer at the end of the file.
  ByteString readBytes(int number, int count, Where where = Where::current());
  /// As readBytes, but the bytes are borrowed: they stay valid until the next
  /// read of this number, or the next open or close. Saves a copy where a
  /// caller only looks at them.
  ByteView viewBytes(int number, int count, Where where = Where::current()) {
    Record& file = record(number, where);
    // The next bytes of a file being scanned nearly always lie wholly in the
    // block read last: lent from there, the general path is not needed.
    if (count > 0 && count <= kMaxCount && file.nextOffset + count <= kMaxNextOffset) {
      if (const ByteView next = file.cache.lend(file.nextOffset, static_cast<std::size_t>(count)); !next.empty()) {
        file.nextOffset += count;
        file.atEnd = false;
        return next;
      }
    }
    return transferView(file, count, where);
  }
  /// The count bytes from position on, when the block read last holds them
  /// all and viewBytes would lend them, one read after another; empty
  /// otherwise. Neither reads nor moves the position: a scan looks ahead
  /// with it at the rows it would read next.
  ByteView lentBytes(int number, std::int64_t position, std::int64_t count, Where where = Where::current()) {
    Record& file = record(number, where);
    const std::int64_t offset = position - 1;
    if (offset < 0 || count <= 0 || offset + count > kMaxNextOffset) return {};
    return file.cache.lend(offset, static_cast<std::size_t>(count));
  }
  /// As lentBytes, as many of the count bytes from position on as the block
  /// read last holds (none when it does not hold the first).
  ByteView lentAhead(int number, std::int64_t position, std::int64_t count, Where where = Where::current()) {
    Record& file = record(number, where);
    const std::int64_t offset = position - 1;
    if (offset < 0) return {};
    return file.cache.lendUpTo(offset, count < kMaxNextOffset - offset ? count : kMaxNextOffset - offset);
  }
  /// Four bytes little-endian; missing high bytes are 0.
  std::int32_t readInt32(int number, Where where = Where::current());
  void writeBytesAt(int number, std::int32_t position, ByteView data, Where where = Where::current());
  /// True exactly when the last read of this number came up short.
  bool atEnd(int number, Where where = Where::current()) { return record(number, where).atEnd; }
  void closeAll();
  /// Deletes every ordinary file matching name ("*" and "?" allowed).
  void deleteFile(ByteView name, Where where = Where::current());

 private:
  // Positions are signed 32-bit and 1-based, so the offset of the next
  // transfer may not pass this.
  static constexpr std::int64_t kMaxNextOffset = std::numeric_limits<std::int32_t>::max() - 1;
  static constexpr int kMaxCount = 32767;  // counts are 16-bit
  static constexpr int kMaxNumber = 255;

  struct Record {
    int number = 0;
    std::intptr_t handle = -1;
    std::int64_t nextOffset = 0;
    bool atEnd = false;
    HostPath path;                   // lets deleteFile recognise a file that is open
    std::uint16_t writeRefusal = 0;  // failure for a write refused by the open's mode
    ReadCache cache;
    ByteString scratch;  // the bytes of a read that the cache cannot lend
  };
  Record& record(int number, Where where) {
    Record* found = findRecord(number);
    if (found == nullptr) failBadNumber(where);
    return *found;
  }
  Record* findRecord(int number) {
    if (number < 0 || number > kMaxNumber) return nullptr;
    return slots_[static_cast<std::size_t>(number)];
  }
  [[noreturn]] static void failBadNumber(Where where);
  [[noreturn]] static void failBadPosition(Where where);
  /// viewBytes past the lent rows: the count checked, the bytes from the cache or the host.
  ByteView transferView(Record& file, int count, Where where);
  /// Opens the host file in the first mode the host grants; fails the run otherwise.
  Record openRecord(const HostPath& path, int number, Where where);
  ByteView transferIn(Record& file, int count, Where where);
  void closeRecord(int number);

  /// Keeps slots_ in line with records_ after an open or a close.
  void numberRecords();

  HostFiles& host_;
  Caching caching_;
  std::vector<Record> records_;  // the open numbers, at most a handful
  // For each number its record, or null when it is not open: a scan names
  // a number several times a pass.
  std::array<Record*, kMaxNumber + 1> slots_{};
};

}  // namespace greltix
