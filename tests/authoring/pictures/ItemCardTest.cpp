// SPDX-License-Identifier: MIT
// An item's card, from rows and a report item built here: a block's
// pictures before and after (and in the palette after, when a colour item
// recolours its paint) with their sizes and their holes, a colour item's
// entries, the note on bytes no picture shows, and the text form's lines
// and warnings as the card carries them.

#include "authoring/pictures/ItemCard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

std::int64_t positionOf(std::int64_t page, int x, int y) { return 9 + 65536 * page + 256 * y + x; }

// Page 1 holds a see-through texture at (40, 40), 8 x 8; the palette is the builder's.
struct Fixture {
  ByteString level;
  Tr1Level read;
  PaletteChange palette;
  std::vector<RecolouringItem> recolouring;
  PageHoles holes{std::nullopt, 0};
  ItemRows rows;
  PreviewItem reported;
  RunEnd end;

  Fixture() {
    test::LevelCounts counts;
    counts.objectTextureRecords = {test::rectangleTexture(1, 40, 40, 8, 8, 1)};
    level = test::buildTr1Level(counts).bytes;
    read = readTr1Level(level);
    EXPECT_TRUE(read.tr1) << read.reason;
    palette = paletteChange(read, "TEST.PHD", level, level);
    holes = PageHoles(TextureAtlas(read.texturing), 2);
  }

  CardInput input(std::size_t index = 0) {
    CardInput card;
    card.index = index;
    card.rows = &rows;
    card.reported = &reported;
    card.end = &end;
    card.text = "  D1      replaced\n";
    card.warnings = {"a warning"};
    card.palette = &palette;
    card.recolouring = &recolouring;
    card.holes = &holes;
    card.level = level;
    return card;
  }
};

// A block of 4 rows of 6 from (38, 40) on page 1: its first two columns lie outside the see-through texture.
void blockRows(Fixture& f) {
  f.rows = {"D1", false, {}};
  for (int y = 0; y < 4; ++y) {
    f.rows.rows.push_back(
        {positionOf(1, 38, 40 + y), 6, ByteString(6, '\0'), ByteString("\x00\x00\x00\x05\x20\x00", 6)});
  }
  f.reported.run.item = {"D1", false};
  f.reported.result = ItemPreview::Result::Replaced;
}

TEST(ItemCardTest, ABlockIsDrawnBeforeAndAfterWithItsHoles) {
  Fixture f;
  blockRows(f);
  const ItemCard item = itemCard(f.input(2));
  const PicturesPageContent::Card& card = item.card;
  EXPECT_EQ(card.name, "D1");
  EXPECT_EQ(card.kind, "texture");
  EXPECT_EQ(card.badge, "replaced");
  EXPECT_EQ(card.text, "  D1      replaced\n");
  EXPECT_EQ(card.warnings, (std::vector<std::string>{"a warning"}));
  ASSERT_EQ(card.pictures.size(), 2u) << "no colour item recolours it";
  ASSERT_EQ(item.pictures.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(card.pictures[i].stem, i == 0 ? "item-03-before" : "item-03-after");
    EXPECT_EQ(item.pictures[i].stem, card.pictures[i].stem);
    EXPECT_EQ(card.pictures[i].width, 72) << "6 texels at 12";
    EXPECT_EQ(card.pictures[i].height, 48);
    const auto* block = std::get_if<BlockPictureOrder>(&item.pictures[i].picture);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->scale, 12);
    ASSERT_EQ(block->block.rows.size(), 4u);
    EXPECT_EQ(block->block.rows[0], i == 0 ? f.rows.rows[0].before : f.rows.rows[0].after);
    EXPECT_EQ(block->block.holes[0], (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(block->block.palette, f.palette.before);
  }
  EXPECT_EQ(card.picturesText,
            "6 x 4 texels, each drawn as 12 x 12 pixels, in the level's palette; where the game leaves index 0 "
            "undrawn (a see-through texture or a sprite), index 0 is a checkerboard");
  EXPECT_EQ(card.note, "");
}

TEST(ItemCardTest, ABlockWhosePaintAColourItemRecoloursIsDrawnOnceMoreInThePaletteAfter) {
  Fixture f;
  blockRows(f);
  ByteString after = f.level;
  after[static_cast<std::size_t>(*f.palette.position - 1 + 3 * 32)] = '\0';
  f.palette = paletteChange(f.read, "TEST.PHD", f.level, after);
  f.recolouring = {{"color1", {32}}};
  const ItemCard item = itemCard(f.input());
  ASSERT_EQ(item.card.pictures.size(), 3u);
  EXPECT_EQ(item.card.pictures[2].stem, "item-01-after-palette");
  EXPECT_EQ(item.card.pictures[2].caption, "after, in the palette the run leaves: color1 changes entries it uses");
  const auto& block = std::get<BlockPictureOrder>(item.pictures[2].picture).block;
  EXPECT_EQ(block.palette, f.palette.after);
  EXPECT_EQ(block.rows[1], f.rows.rows[1].after);
  // The paint of D1 uses 0, 5 and 0x20: a colour item changing entry 6 alone leaves it as it was.
  f.recolouring = {{"color1", {6}}};
  EXPECT_EQ(itemCard(f.input()).card.pictures.size(), 2u);
}

// The block's bytes on the pages are shown; the rest is said, as are bytes in the palette when it is drawn.
TEST(ItemCardTest, BytesNoPictureShowsAreSaidAndTheRecordsGapsDrawNoBlock) {
  Fixture f;
  blockRows(f);
  CardInput input = f.input();
  input.elsewhere = 24;
  input.pages = {0, 3};
  EXPECT_EQ(itemCard(input).card.note, "24 bytes it writes lie outside the texture pages: no page picture shows them");
  EXPECT_EQ(itemCard(input).card.pages, (std::vector<std::size_t>{0, 3}));
  // With the palette drawn, bytes written into it are shown there: 3 of the 24 lie in it.
  f.rows.rows.push_back({*f.palette.position + 3, 3, "abc", "abd"});
  input.paletteDrawn = true;
  input.elsewhere = 27;
  const ItemCard inPalette = itemCard(input);
  EXPECT_TRUE(inPalette.card.inPalette);
  EXPECT_EQ(inPalette.card.note,
            "24 bytes it writes lie outside the texture pages and the palette: no page picture shows them");
  // A row whose bytes the record lacks: no picture of the block.
  f.rows.rows.back().after.clear();
  EXPECT_TRUE(itemCard(input).pictures.empty());
}

TEST(ItemCardTest, AColourItemListsTheEntriesItChangesOrSaysItChangesNone) {
  Fixture f;
  const std::int64_t palette = *f.palette.position;
  const ByteString entry5 = f.level.substr(static_cast<std::size_t>(palette - 1 + 15), 3);
  f.rows = {"color1", true, {{palette + 15, 3, entry5, ByteString("\x3f\x00\x00", 3)}}};
  f.reported.run.item = {"color1", true};
  f.reported.result = ItemPreview::Result::Replaced;
  const ItemCard changes = itemCard(f.input());
  EXPECT_EQ(changes.card.kind, "colour");
  ASSERT_EQ(changes.card.entries.size(), 1u);
  EXPECT_EQ(changes.card.entries[0].index, 5);
  EXPECT_NE(changes.card.entriesText.find("as the level holds them before the item and as it writes them"),
            std::string::npos);
  EXPECT_TRUE(changes.pictures.empty());
  f.rows.rows[0].after = entry5;
  const ItemCard same = itemCard(f.input());
  EXPECT_TRUE(same.card.entries.empty());
  EXPECT_EQ(same.card.entriesText, "it changes no entry of the palette");
}

}  // namespace
}  // namespace greltix::authoring
