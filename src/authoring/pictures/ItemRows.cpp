// SPDX-License-Identifier: MIT
#include "authoring/pictures/ItemRows.h"

#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

// The record may hold fewer bytes than were written, so each side is measured against `length`: a
// row of length 4 with 4 bytes before and 3 after is not whole.
bool WrittenRow::whole() const {
  const auto size = static_cast<std::size_t>(length);
  return before.size() == size && after.size() == size;
}

std::int64_t ItemRows::bytesWritten() const {
  std::int64_t bytes = 0;
  for (const WrittenRow& row : rows) bytes += row.length;
  return bytes;
}

// Pairs the three lists by index. A write with no entry in `overwritten` or `written` still gets
// its row, with that side left empty.
ItemRows itemRows(const ItemPreview& item) {
  ItemRows rows;
  rows.name = printable(item.item.name);
  rows.colour = item.item.colour;
  for (std::size_t w = 0; w < item.writes.size(); ++w) {
    WrittenRow& row = rows.rows.emplace_back();
    // Offsets count from 0, positions from 1.
    row.position = item.writes[w].offset + 1;
    row.length = static_cast<std::int64_t>(item.writes[w].count);
    if (w < item.overwritten.size()) row.before = item.overwritten[w].substr(0, item.writes[w].count);
    if (w < item.written.size()) row.after = item.written[w].substr(0, item.writes[w].count);
  }
  return rows;
}

std::vector<ItemRows> runRows(const PreviewRun& result) {
  std::vector<ItemRows> rows;
  for (const ItemPreview& item : result.items) rows.push_back(itemRows(item));
  return rows;
}

}  // namespace greltix::authoring
