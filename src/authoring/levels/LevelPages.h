// SPDX-License-Identifier: MIT
#pragma once
/// A level file as a mod author looks at it: the version word it starts
/// with, the page count its header announces, texture pages of 256 x 256
/// bytes from position 9, rectangles of a page, and a 768-byte palette of
/// 6-bit values at a given position.
/// Whatever does not fit the file is a ToolError that says where.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/images/PngImage.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct Rectangle {
  std::int64_t page = 0, x = 0, y = 0, width = 0, height = 0;
};

class LevelPages {
 public:
  LevelPages(std::string fileName, ByteView level) : name_(std::move(fileName)), level_(level) {}

  /// The page count at position 5, when it is one the file can hold (and not 0).
  std::optional<std::int64_t> announcedPages() const;
  /// The width x height bytes of the rectangle, row by row.
  ByteString rectangle(const Rectangle& area) const;
  ByteString page(std::int64_t page) const;
  /// The palette at a 1-based position, as 8-bit colours.
  std::vector<Rgb> palette(std::int64_t position) const;
  /// count bytes from a 1-based position.
  ByteString bytesAt(std::int64_t position, std::int64_t count) const;

 private:
  /// Refuses a page beyond what the header announces.
  void checkPage(std::int64_t page) const;

  std::string name_;
  ByteView level_;
};

}  // namespace greltix::authoring
