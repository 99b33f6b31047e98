// SPDX-License-Identifier: MIT
// What a preview's pictures show, as one value, from a real run on the copy
// (the program's own driver, in memory) of Parziale on a level built here:
// D1 writes an 8 x 8 block into a see-through texture on page 0, color1
// changes palette entries 32 to 35, which page 1 uses, the other items pass
// over. Page 0 is drawn before, after and side by side, page 1 (only the
// palette changes it) side by side alone; the holes are known; the palette
// is drawn; each item has a card; the text form's warnings are among the
// problems at the top.

#include "authoring/pictures/ReviewPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/PassOver.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

// The block D1 writes sits at column 40, row 40 of page 0, the same rectangle as the object
// texture that review() builds. The byte offsets and the hole mask are computed from these two
// values, but the expected text "x 40 y 40, 8 x 8" is spelled out and has to change with them.
constexpr int kBlockX = 40, kBlockY = 40;

// Holds the inputs of a run together with its results, so that a test can alter one part, such as
// the report's start-up end, before pictures() reads them all.
struct Review {
  ByteString level, library;
  Tr1Level read;
  PreviewRun result;
  SetPreview report;
  PreviewText text;

  // The run is a parameter rather than always the member result, because a null run stands for one
  // that never started.
  ReviewPictures pictures(const PreviewRun* run) {
    return reviewPictures({"TEST.PHD", level, &read, run, &report, &text});
  }
};

Review review() {
  Review r;
  test::LevelCounts counts;
  // The texture covers exactly the 8 x 8 pixels D1 writes, which is why the expected holes end at
  // the block's edges.
  counts.objectTextureRecords = {test::rectangleTexture(0, kBlockX, kBlockY, 8, 8, 1)};
  counts.rooms[0].rectangleTextures = {0};
  test::BuiltLevel built = test::buildTr1Level(counts);
  // Page 0's block: bytes 64 to 127; page 1 uses entry 33 at (3, 3).
  std::vector<ByteString> org, mod;
  // Row y of the original runs from 64 + 8 * y to 71 + 8 * y, so all 64 bytes differ. Its
  // replacement is index 0 in column 0 and 101 to 107 in the other columns.
  for (int y = 0; y < 8; ++y) {
    ByteString row, paint;
    for (int x = 0; x < 8; ++x) {
      row += static_cast<char>(64 + 8 * y + x);
      paint += static_cast<char>(x == 0 ? 0 : 100 + x);
    }
    // The page count takes the section's first 4 bytes, and a page has 256 bytes to a row, so the
    // block's top row goes to 4 + 256 * 40 + 40 = 10284.
    built.put("NumTextiles", 4 + 256 * (kBlockY + y) + kBlockX, row);
    org.push_back(row);
    mod.push_back(paint);
  }
  // Page 1 follows the 65536 bytes of page 0. 0x21 is 33, one of the entries color1 changes, so
  // this pixel alters page 1's look although no item writes there.
  built.put("NumTextiles", 4 + 65536 + 256 * 3 + 3, ByteString(1, '\x21'));
  // Entry i: red i / 4, green i % 64, blue 63 - i / 4: every run of entries occurs once.
  ByteString palette;
  for (int i = 0; i < 256; ++i) {
    palette += static_cast<char>(i / 4);
    palette += static_cast<char>(i % 64);
    palette += static_cast<char>(63 - i / 4);
  }
  built.put("Palette", 0, palette);
  r.level = built.bytes;
  r.library = test::textureEntry("D1.org", org) + test::textureEntry("D1.mod", mod);
  // With D1 before them and color1 after them these eight make ten items, which puts D1 at index 0
  // and color1 at index 9, where the tests look.
  for (const char* item : {"D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"}) {
    r.library += passOverEntry(std::string(item) + ".org", false) + passOverEntry(std::string(item) + ".mod", false);
  }
  // An entry takes 3 bytes, so 12 bytes from offset 96 are entries 32 to 35. Entry 32, for
  // example, goes from (8, 32, 55) to (63, 63, 63).
  r.library += test::colourEntry("color1.org", palette.substr(3 * 32, 12)) +
               test::colourEntry("color1.mod", ByteString(12, '\x3f'));
  r.read = readTr1Level(r.level);
  EXPECT_TRUE(r.read.tr1) << r.read.reason;
  r.result = previewSet(ModificationSetId::Parziale, r.level, r.library);
  r.report.set = setInfo(ModificationSetId::Parziale);
  r.report.level = "TEST.PHD";
  r.report.library = "user.mod";
  r.report.items = reportItems(r.result, r.library, "user.mod", listLibrary(r.library), r.read);
  r.report.end = r.result.end;
  r.text.heading = "preview of TEST.PHD";
  // One text for each reported item, in the same order, because the two lists are matched by
  // index.
  for (const PreviewItem& item : r.report.items) {
    r.text.items.push_back({"  " + std::string(item.run.item.name) + " ...\n", {}});
  }
  // This is fixed text, and its 12 is not counted from the block. The tests only look for it
  // unchanged on D1's card and among the problems.
  r.text.items.front().warnings = {"12 pixels of D1.mod become holes in the game"};
  r.text.summary = "Parziale on TEST.PHD: 2 of 10 items replaced";
  return r;
}

std::vector<std::string> stems(const ReviewPictures& pictures) {
  std::vector<std::string> names;
  for (const PictureOrder& order : pictures.pictures) names.push_back(order.stem);
  return names;
}

// The reference points into the argument, so callers keep the ReviewPictures in a local for as
// long as they use the order.
const PictureOrder& order(const ReviewPictures& pictures, const std::string& stem) {
  const auto at = std::find_if(pictures.pictures.begin(), pictures.pictures.end(),
                               [&](const PictureOrder& o) { return o.stem == stem; });
  EXPECT_NE(at, pictures.pictures.end()) << stem;
  return *at;
}

TEST(ReviewPicturesTest, APageTheRunWritesIsDrawnThriceAndOneThePaletteAloneChangesOnce) {
  Review r = review();
  ASSERT_EQ(r.report.items.size(), 10u);
  ASSERT_EQ(r.report.items[0].result, ItemPreview::Result::Replaced);
  ASSERT_EQ(r.report.items[9].result, ItemPreview::Result::Replaced);
  const ReviewPictures pictures = r.pictures(&r.result);
  // Three pictures of page 0, one of page 1, two of the palette and two of D1's block. The last
  // item, color1, writes colours rather than a block, so it has no item pictures.
  EXPECT_EQ(stems(pictures),
            (std::vector<std::string>{"page-00-before", "page-00-after", "page-00-compare", "page-01-compare",
                                      "palette-before", "palette-after", "item-01-before", "item-01-after"}));
  ASSERT_EQ(pictures.page.pages.size(), 2u);
  const PicturesPageContent::Page& written = pictures.page.pages[0];
  const PicturesPageContent::Page& recoloured = pictures.page.pages[1];
  EXPECT_EQ(written.number, 0);
  ASSERT_EQ(written.key.size(), 1u);
  EXPECT_EQ(written.key[0].place, "x 40 y 40, 8 x 8");
  EXPECT_EQ(recoloured.number, 1);
  EXPECT_TRUE(recoloured.key.empty());
  EXPECT_TRUE(recoloured.areas.empty());
  EXPECT_NE(recoloured.recolourText.find("this page changed colour because of the colour item color1"),
            std::string::npos);
  // The side by side: page 0 before and after in their palettes, with D1's area.
  const auto& compare = std::get<ComparePicture>(order(pictures, "page-00-compare").picture);
  ASSERT_EQ(compare.areas.size(), 1u);
  EXPECT_EQ(compare.areas[0].label, "D1");
  // A picture's bytes hold the page alone, while in the level page 0 starts at byte 8, after two
  // 4-byte fields. The block's top row is therefore at 10280 in one and 10288 in the other.
  EXPECT_EQ(compare.before.bytes.substr(256 * kBlockY + kBlockX, 8), r.level.substr(8 + 256 * kBlockY + kBlockX, 8));
  EXPECT_EQ(compare.after.bytes.substr(256 * kBlockY + kBlockX, 8),
            r.result.level.bytes().substr(8 + 256 * kBlockY + kBlockX, 8));
  EXPECT_NE(compare.before.palette, compare.after.palette) << "color1 changes the palette";
  const auto& alone = std::get<ComparePicture>(order(pictures, "page-01-compare").picture);
  EXPECT_TRUE(alone.areas.empty());
  EXPECT_EQ(alone.before.bytes, alone.after.bytes);
  const auto& palette = std::get<PalettePicture>(order(pictures, "palette-after").picture);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(palette.changed[static_cast<std::size_t>(i)], i >= 32 && i <= 35) << i;
  EXPECT_TRUE(pictures.page.palette);
  EXPECT_NE(pictures.page.paletteText.find("the changed entries have a double frame in the page's ink: 32 to 35"),
            std::string::npos);
}

TEST(ReviewPicturesTest, HolesAreKnownWhereTheGameLeavesIndexZeroUndrawn) {
  Review r = review();
  const ReviewPictures pictures = r.pictures(&r.result);
  const auto& page = std::get<PageState>(order(pictures, "page-00-after").picture);
  ASSERT_EQ(page.holes.size(), 65536u);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const bool inside = x >= kBlockX && x < kBlockX + 8 && y >= kBlockY && y < kBlockY + 8;
      // The mask marks where index 0 would go undrawn, not where it occurs: all 64 pixels are set
      // although D1 puts index 0 in column 0 alone.
      ASSERT_EQ(page.holes[static_cast<std::size_t>(256 * y + x)], inside) << x << "," << y;
    }
  }
  EXPECT_TRUE(pictures.page.pages[0].holes);
  EXPECT_FALSE(pictures.page.pages[1].holes);
  const auto& block = std::get<BlockPictureOrder>(order(pictures, "item-01-after").picture).block;
  // A block keeps its mask as 8 rows of 8, unlike the flat mask of a page.
  ASSERT_EQ(block.holes.size(), 8u);
  for (const std::vector<bool>& row : block.holes) EXPECT_EQ(row, std::vector<bool>(8, true));
}

TEST(ReviewPicturesTest, TheCardsAndTheProblemsComeFromTheReportAndTheText) {
  Review r = review();
  const ReviewPictures pictures = r.pictures(&r.result);
  const PicturesPageContent& page = pictures.page;
  EXPECT_EQ(page.title, "preview of TEST.PHD");
  EXPECT_EQ(page.summary, r.text.summary);
  ASSERT_EQ(page.cards.size(), 10u);
  EXPECT_EQ(page.cards[0].name, "D1");
  // These are positions in page.pages, not texture page numbers; for page 0 the two agree.
  EXPECT_EQ(page.cards[0].pages, (std::vector<std::size_t>{0}));
  EXPECT_EQ(page.cards[0].text, "  D1 ...\n");
  EXPECT_EQ(page.cards[0].warnings, r.text.items[0].warnings);
  EXPECT_EQ(page.cards[1].badge, "passes over");
  EXPECT_TRUE(page.cards[9].inPalette);
  ASSERT_EQ(page.cards[9].entries.size(), 4u);
  const auto warning = std::find_if(page.problems.begin(), page.problems.end(), [](const auto& problem) {
    return problem.text == "12 pixels of D1.mod become holes in the game";
  });
  ASSERT_NE(warning, page.problems.end());
  EXPECT_EQ(warning->item, std::optional<std::size_t>(0));
  EXPECT_EQ(warning->tone, Tone::Warning);
  EXPECT_NE(page.outlineText.find("outlines are "), std::string::npos);
}

TEST(ReviewPicturesTest, ARunThatNeverStartsAndALevelTheReaderCannotReadAreSaid) {
  Review r = review();
  r.report.startUpEnd = "TEST.PHD is empty";
  // The report still holds its ten items here, yet no card may come of them.
  const ReviewPictures none = r.pictures(nullptr);
  EXPECT_TRUE(none.pictures.empty());
  EXPECT_TRUE(none.page.cards.empty());
  EXPECT_EQ(none.page.paletteText,
            "greltix's start-up ends the run before its first item: nothing is written, nothing drawn");

  Review foreign = review();
  foreign.level[0] = 0x2D;
  // Only the reading is made anew. The result and the report remain those of the run on the
  // unaltered level, so there are still pages to draw, but without a palette or textures read from
  // the level.
  foreign.read = readTr1Level(foreign.level);
  ASSERT_FALSE(foreign.read.tr1);
  const ReviewPictures grey = foreign.pictures(&foreign.result);
  EXPECT_FALSE(grey.page.palette);
  EXPECT_EQ(grey.page.paletteText.rfind("not drawn: TEST.PHD is ", 0), 0u) << grey.page.paletteText;
  const auto& page = std::get<PageState>(order(grey, "page-00-before").picture);
  EXPECT_EQ(page.palette, greyPalette());
  EXPECT_TRUE(page.holes.empty()) << "no textures are known";
}

}  // namespace
}  // namespace greltix::authoring
