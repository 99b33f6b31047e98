// SPDX-License-Identifier: MIT
#pragma once
/// The program's lookup on a patch library alone, with no level: the bytes
/// of a library held in memory, opened for reading only as files 2 and 3 as
/// start-up opens the library, and PatchLibrary::findEntry run on them
/// unchanged. It answers what the lookup answers: the length field, where
/// the lookup leaves the file (the first byte of the entry's data), and the
/// data a patch reads from there. It stands here, beside the lookup it
/// runs, over the memory files of src/platform/, so that whatever asks what
/// the lookup finds (the companion tool, tests) asks the program's own code
/// and never a copy of its rules. The library's bytes are read in place and
/// must outlive the view.

#include <cstdint>
#include <optional>

#include "library/FileNumbers.h"
#include "platform/BinaryFile.h"
#include "platform/Bytes.h"
#include "platform/Failure.h"
#include "platform/OverlayHostFiles.h"

namespace greltix {

struct LibraryLookup {
  std::int32_t lengthField = 0;  ///< findEntry's result; 0 reads as missing
  /// Where the lookup leaves the file when it found a tag with a whole
  /// length field after it: the entry's first data byte (1-based). None when
  /// no tag matched, or the library ends inside the length field.
  std::optional<std::int64_t> dataPosition;
  /// The entry's data as the patch reads it: the library from dataPosition to its end.
  ByteView data;
  /// How the lookup ended the run, when it did (a library beyond 32-bit positions).
  std::optional<RunEnd> failure;

  bool present() const;
  /// The 1-based position of the matched tag's ">", when dataPosition is known.
  std::optional<std::int64_t> tagPosition() const;
};

class LibraryView {
 public:
  explicit LibraryView(ByteView library);
  LibraryView(const LibraryView&) = delete;
  LibraryView& operator=(const LibraryView&) = delete;

  ByteView bytes() const { return bytes_; }
  /// The lookup of name as a patch makes it on file number (file::kOrgLibrary
  /// for `.org` entries, file::kModLibrary for `.mod` ones).
  LibraryLookup find(ByteView name, int number = file::kOrgLibrary);
  /// Files 2 and 3, standing where the last lookup on each left them, for
  /// reading on from there as a patch does.
  BinaryFile& files() { return files_; }

 private:
  ByteView bytes_;
  OverlayHostFiles host_;
  BinaryFile files_;
};

}  // namespace greltix
