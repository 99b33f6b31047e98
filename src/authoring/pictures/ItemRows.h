// SPDX-License-Identifier: MIT
#pragma once
/// What the pictures take from the run of an item on the copy: each write
/// to the level as a row, where it starts and the bytes it overwrote and
/// wrote. This is the one place the pictures read the run's record of the
/// writes; everything else of them reads these rows.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/preview/PreviewRun.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct WrittenRow {
  std::int64_t position = 0;  ///< of its first byte, 1-based as greltix counts positions
  std::int64_t length = 0;    ///< bytes written
  /// The level's bytes there before the item and after it: `length` of each,
  /// or fewer where the record holds fewer.
  ByteString before, after;

  /// Both states of every byte written are known.
  bool whole() const;
};

struct ItemRows {
  std::string name;  ///< printable
  bool colour = false;
  std::vector<WrittenRow> rows;  ///< in the order they were written

  std::int64_t bytesWritten() const;
};

ItemRows itemRows(const ItemPreview& item);
std::vector<ItemRows> runRows(const PreviewRun& result);

}  // namespace greltix::authoring
