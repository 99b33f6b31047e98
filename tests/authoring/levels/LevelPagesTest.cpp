// SPDX-License-Identifier: MIT
// LevelPages on small files of a level's form: the page count the header
// announces (when the file holds that many pages), rectangles and pages cut
// from position 9 on in 256-byte rows, a palette of 6-bit values at a
// position, and a ToolError that says where for whatever the file lacks.

#include "authoring/levels/LevelPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "authoring/commandline/CommandErrors.h"

namespace greltix::authoring {
namespace {

using namespace std::string_literals;

/// The byte the test files hold at pixel (x, y) of page p.
char pixel(std::int64_t page, std::int64_t x, std::int64_t y) { return static_cast<char>(x + 3 * y + 7 * page); }

/// A version word, a page count, `pages` pages of the pattern above and `tail` more bytes.
ByteString pagesFile(std::uint32_t announced, int pages, const ByteString& tail = "") {
  ByteString file = "\x20\0\0\0"s;
  for (int i = 0; i < 4; ++i) file += static_cast<char>((announced >> (8 * i)) & 0xFF);
  for (int p = 0; p < pages; ++p) {
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) file += pixel(p, x, y);
    }
  }
  return file + tail;
}

std::string errorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ToolError& error) {
    return error.what();
  }
  return "";
}

TEST(LevelPagesTest, AnnouncesOnlyAPageCountTheFileHolds) {
  const struct {
    ByteString file;
    std::optional<std::int64_t> pages;
  } cases[] = {
      {pagesFile(2, 2), 2},
      {pagesFile(1, 2), 1},
      {pagesFile(3, 2), std::nullopt},
      {pagesFile(0, 1), std::nullopt},
      {pagesFile(2, 2).substr(0, 7), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelPages("L.PHD", c.file).announcedPages(), c.pages) << c.file.size() << " bytes";
  }
}

TEST(LevelPagesTest, CutsRectanglesAndPagesRowByRow) {
  const ByteString file = pagesFile(2, 2);
  const LevelPages pages("L.PHD", file);
  // The last two rows of page 0's right edge; page 1's first bytes lie right after them.
  ByteString expected;
  for (int y = 254; y < 256; ++y) {
    for (int x = 250; x < 256; ++x) expected += pixel(0, x, y);
  }
  EXPECT_EQ(pages.rectangle({0, 250, 254, 6, 2}), expected);
  EXPECT_EQ(pages.rectangle({1, 3, 4, 1, 1}), ByteString(1, pixel(1, 3, 4)));
  const ByteString page = pages.page(1);
  ASSERT_EQ(page.size(), 65536u);
  EXPECT_EQ(page, ByteView(file).substr(8 + 65536, 65536));
  EXPECT_EQ(errorOf([&] { pages.page(2); }),
            "L.PHD: page 2 does not exist: its header (position 5) announces 2 texture pages, 0 to 1");
  EXPECT_EQ(errorOf([&] {
              pages.rectangle({2, 0, 0, 1, 1});
            }),
            "L.PHD: page 2 does not exist: its header (position 5) announces 2 texture pages, 0 to 1");
}

TEST(LevelPagesTest, SaysWhereTheBytesAskedForAreMissing) {
  const ByteString file = pagesFile(0, 0, "ab");  // 10 bytes
  const LevelPages pages("L.PHD", file);
  EXPECT_EQ(pages.bytesAt(9, 2), "ab");
  EXPECT_EQ(pages.bytesAt(10, 1), "b");
  EXPECT_EQ(pages.bytesAt(10, 0), "");
  EXPECT_EQ(errorOf([&] { pages.bytesAt(0, 1); }), "L.PHD: no bytes at position 0");
  EXPECT_EQ(errorOf([&] { pages.bytesAt(11, 1); }),
            "L.PHD: position 11 lies beyond the end of the file, whose last byte is at position 10");
  EXPECT_EQ(errorOf([&] { pages.bytesAt(9, 5); }),
            "L.PHD: positions 9 to 13 run past the end of the file, whose last byte is at position 10: it holds only 2 "
            "of these 5 bytes");
  // Without a page count the header does not hold, a page is cut where the file has one, or not at all.
  EXPECT_EQ(errorOf([&] { pages.page(0); }),
            "L.PHD: positions 9 to 65544 run past the end of the file, whose last byte is at position 10: it holds "
            "only 2 of these 65536 bytes");
}

TEST(LevelPagesTest, ReadsAPaletteOfSixBitValues) {
  ByteString palette;
  for (int i = 0; i < 768; ++i) palette += static_cast<char>(i % 64);
  const ByteString file = pagesFile(0, 0, "xyz" + palette);
  const LevelPages pages("L.PHD", file);
  const std::int64_t at = 9 + 3;
  const std::vector<Rgb> colours = pages.palette(at);
  ASSERT_EQ(colours.size(), 256u);
  // 6-bit v is 8-bit (255 v + 31) / 63: 0 and 63 are 0 and 255.
  EXPECT_EQ(colours[0], (Rgb{0, 4, 8}));
  EXPECT_EQ(colours[21], (Rgb{255, 0, 4}));
  EXPECT_EQ(colours[255], (Rgb{247, 251, 255}));

  ByteString bright = file;
  bright[static_cast<std::size_t>(at - 1 + 100)] = 64;
  EXPECT_EQ(errorOf([&] { LevelPages("L.PHD", bright).palette(at); }),
            "L.PHD: position 112 holds 64, not a 6-bit value (0 to 63): the palette at 12 cannot begin there");
  EXPECT_EQ(errorOf([&] { pages.palette(at + 1); }),
            "L.PHD: positions 13 to 780 run past the end of the file, whose last byte is at position 779: it holds "
            "only 767 of these 768 bytes");
}

}  // namespace
}  // namespace greltix::authoring
