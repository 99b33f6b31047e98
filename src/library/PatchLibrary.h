// SPDX-License-Identifier: MIT
#pragma once
// Lookup of a named entry in the patch library `user.mod` (the entry layout
// is in EntryFormat.h). Names match regardless of the case of a to z; the
// first occurrence in the whole file wins, entry data included.

#include <cstdint>

#include "platform/BinaryFile.h"
#include "platform/Bytes.h"

namespace greltix {

class PatchLibrary {
 public:
  explicit PatchLibrary(BinaryFile& files) : files_(files) {}

  /// The length field of the first entry whose tag matches name (only its
  /// first 12 bytes count), or 0 when none does. On a match the file stands
  /// on the first byte of the entry data; otherwise it is at its end with the
  /// end-of-file indicator set.
  std::int32_t findEntry(ByteView name, int fileNumber);

 private:
  BinaryFile& files_;
};

}  // namespace greltix
