// SPDX-License-Identifier: MIT
#include "authoring/levels/LevelPages.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/images/ColourDepth.h"
#include "level/Tr1Format.h"
#include "level/Tr1Palette.h"
#include "patch/LevelFormat.h"
#include "platform/LittleEndian.h"

namespace greltix::authoring {

// The tool names a TR1 level's pages by the places the patches search: the
// two views of the file must agree.
static_assert(tr1format::kPagesOffset == levelformat::kHeaderBytes);
static_assert(tr1format::kPageCountOffset == levelformat::kPageCountOffset);
static_assert(tr1format::kPageWidth == levelformat::kRowBytes);
static_assert(tr1format::kPageBytes == levelformat::kPageBytes);

// An empty result covers three cases alike: a file too short to hold the count, a count of 0, and
// a count whose pages would not fit. Callers learn only that the header's number is of no use.
std::optional<std::int64_t> LevelPages::announcedPages() const {
  const auto announced =
      littleEndianAt(level_, levelformat::kPageCountOffset, static_cast<int>(tr1format::kPageCountBytes));
  if (!announced) return std::nullopt;
  const std::uint32_t count = *announced;
  const auto size = static_cast<std::int64_t>(level_.size());
  // The count is widened to 64 bits before it is multiplied, because a senseless one overflows 32
  // bits: 70000 pages of 65536 bytes are 4587520000. A file that ends with its header has 0 bytes
  // left for pages, so no count passes.
  if (count == 0 || static_cast<std::int64_t>(count) * levelformat::kPageBytes > size - levelformat::kHeaderBytes) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(count);
}

void LevelPages::checkPage(std::int64_t page) const {
  // With 10 pages announced, page 9 passes and page 10 throws. Without a usable count nothing is
  // refused here, and the end of the file, tested in bytesAt, is the limit that remains.
  if (const auto pages = announcedPages(); pages && page >= *pages) {
    throw ToolError(name_ + ": page " + std::to_string(page) + " does not exist: its header (position 5) " +
                    "announces " + std::to_string(*pages) + " texture pages, 0 to " + std::to_string(*pages - 1));
  }
}

ByteString LevelPages::bytesAt(std::int64_t position, std::int64_t count) const {
  const auto size = static_cast<std::int64_t>(level_.size());
  if (position < 1 || count < 0) throw ToolError(name_ + ": no bytes at position " + std::to_string(position));
  // Tested before the range, so that the next message can say how many bytes are left and that
  // number is at least 1.
  if (position > size) {
    throw ToolError(name_ + ": position " + std::to_string(position) + " lies beyond the end of the file, whose " +
                    "last byte is at position " + std::to_string(size));
  }
  // Positions count from 1, hence the - 1. In a file of 100 bytes, 3 bytes at position 98 just fit
  // (98 - 1 + 3 = 100) and are cut from offset 97; at position 99 only 2 of the 3 are there.
  if (position - 1 + count > size) {
    throw ToolError(name_ + ": positions " + std::to_string(position) + " to " + std::to_string(position + count - 1) +
                    " run past the end of the file, whose last byte is at " + "position " + std::to_string(size) +
                    ": it holds only " + std::to_string(size - position + 1) + " of these " + std::to_string(count) +
                    " bytes");
  }
  return ByteString(level_.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count)));
}

ByteString LevelPages::rectangle(const Rectangle& area) const {
  checkPage(area.page);
  ByteString rows;
  // Rows of the rectangle do not follow one another in the file unless it is as wide as the page,
  // so each is located and cut by itself. bytesAt tests against the end of the file, not the edges
  // of the page.
  for (std::int64_t row = 0; row < area.height; ++row) {
    rows += bytesAt(levelformat::pixelPosition({area.page, area.x, area.y + row}), area.width);
  }
  return rows;
}

ByteString LevelPages::page(std::int64_t page) const {
  checkPage(page);
  return bytesAt(levelformat::pixelPosition({page, 0, 0}), levelformat::kPageBytes);
}

std::vector<Rgb> LevelPages::palette(std::int64_t position) const {
  const ByteString bytes = bytesAt(position, tr1format::kPaletteBytes);
  // The index found counts from 0 within the bytes, so adding it to the 1-based position names the
  // culprit in the file: index 4 of a palette at 1000 is position 1004. The cast to unsigned char
  // below keeps a byte such as 200 from showing as a negative number.
  if (const auto bad = firstNonSixBitByte(bytes)) {
    throw ToolError(name_ + ": position " + std::to_string(position + static_cast<std::int64_t>(*bad)) + " holds " +
                    std::to_string(static_cast<unsigned char>(bytes[*bad])) + ", not a 6-bit value (0 to " +
                    std::to_string(tr1format::kLargestColourValue) + "): the palette at " + std::to_string(position) +
                    " cannot begin there");
  }
  return eightBitPalette(decodeTr1Palette(bytes));
}

}  // namespace greltix::authoring
