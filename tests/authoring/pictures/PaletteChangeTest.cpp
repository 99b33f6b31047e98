// SPDX-License-Identifier: MIT
// What a run does to the palette, as the pictures show it, on the builder's
// small level (palette byte i is i mod 64): which entries changed (any of
// their three bytes), their runs, the notes for a level with no known
// palette or a palette left with 8-bit values, the colour items that
// recolour pixels, and a colour item's entries before and after.

#include "authoring/pictures/PaletteChange.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

struct Fixture {
  ByteString level;
  std::int64_t palette = 0;  ///< 1-based position
  Tr1Level read;
};

Fixture fixture() {
  Fixture f;
  const test::BuiltLevel built = test::buildTr1Level();
  f.level = built.bytes;
  f.palette = static_cast<std::int64_t>(built.at("Palette")) + 1;
  f.read = readTr1Level(f.level);
  EXPECT_TRUE(f.read.tr1) << f.read.reason;
  return f;
}

// The level with entry `index`'s byte `component` (0 red, 1 green, 2 blue) set to `value`.
ByteString withByte(const Fixture& f, ByteString level, int index, int component, int value) {
  level[static_cast<std::size_t>(f.palette - 1 + 3 * index + component)] = static_cast<char>(value);
  return level;
}

std::set<int> changedOf(const PaletteChange& change) {
  std::set<int> indices;
  for (std::size_t i = 0; i < change.changed.size(); ++i) {
    if (change.changed[i]) indices.insert(static_cast<int>(i));
  }
  return indices;
}

TEST(PaletteChangeTest, AnEntryIsChangedWhenAnyOfItsThreeBytesIs) {
  const Fixture f = fixture();
  ByteString after = f.level;
  after = withByte(f, after, 5, 1, 0);   // green alone
  after = withByte(f, after, 6, 2, 0);   // blue alone
  after = withByte(f, after, 7, 0, 0);   // red alone
  after = withByte(f, after, 8, 0, 24);  // written again as it is: entry 8's red is 24
  const PaletteChange change = paletteChange(f.read, "TEST.PHD", f.level, after);
  ASSERT_EQ(change.position, f.palette);
  EXPECT_EQ(changedOf(change), (std::set<int>{5, 6, 7}));
  EXPECT_TRUE(change.anyChanged());
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(change.recoloured[static_cast<std::size_t>(i)], i >= 5 && i <= 7) << i;
  }
  EXPECT_EQ(change.note, "");
  EXPECT_FALSE(paletteChange(f.read, "TEST.PHD", f.level, f.level).anyChanged());
}

TEST(PaletteChangeTest, ALevelWithoutAKnownPaletteIsGreyAndOneLeftWithEightBitValuesKeepsThePaletteBefore) {
  const Fixture f = fixture();
  ByteString foreign = f.level;
  foreign[0] = 0x2D;
  const Tr1Level unread = readTr1Level(foreign);
  ASSERT_FALSE(unread.tr1);
  const PaletteChange grey = paletteChange(unread, "TEST.PHD", foreign, foreign);
  EXPECT_FALSE(grey.position.has_value());
  EXPECT_EQ(grey.before, greyPalette());
  EXPECT_EQ(grey.after, greyPalette());
  EXPECT_EQ(grey.note, "TEST.PHD is " + unread.reason +
                           ", so its palette is not known: the pages are drawn in grey levels (index i as grey i)");

  const ByteString eightBits = withByte(f, f.level, 32, 0, 200);
  const PaletteChange kept = paletteChange(f.read, "TEST.PHD", f.level, eightBits);
  EXPECT_EQ(kept.after, kept.before);
  EXPECT_EQ(changedOf(kept), (std::set<int>{32}));
  EXPECT_EQ(kept.note, "after the run, position " + std::to_string(f.palette + 96) +
                           " of the palette holds 200, not a 6-bit value: the pages after are drawn in the palette "
                           "before the run");
}

TEST(PaletteChangeTest, TheChangedEntriesAreSaidAsRunsEachOnce) {
  struct Case {
    std::set<int> changed;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{40}, "40"},
      {{32, 33, 34, 35}, "32 to 35"},
      {{0, 1, 3, 200, 201, 202, 255}, "0 to 1, 3, 200 to 202, 255"},
      {{254, 255}, "254 to 255"},
  };
  for (const Case& c : cases) {
    std::vector<bool> changed(256, false);
    for (const int i : c.changed) changed[static_cast<std::size_t>(i)] = true;
    EXPECT_EQ(entryRuns(changed), c.text);
  }
}

// A colour item's rows over entries 10 to 13: entry 10 written as it was,
// 11's green alone changed, 12 not 6-bit after, 13 begun by the row and
// changed in its red only. Only the changed ones are listed, in index
// order, each with the rest of its bytes as the level holds them.
TEST(PaletteChangeTest, AColourItemsEntriesAreThoseItChanges) {
  const Fixture f = fixture();
  const auto at = [&](int index, int component) { return f.palette + 3 * index + component; };
  const auto bytes = [&](int index, int from, int count) {
    return f.level.substr(static_cast<std::size_t>(at(index, from) - 1), static_cast<std::size_t>(count));
  };
  ByteString eleven = bytes(11, 0, 3);
  eleven[1] = '\x3f';
  const std::vector<WrittenRow> rows = {
      {at(12, 0), 3, bytes(12, 0, 3), ByteString("\x40\x01\x02", 3)},
      {at(10, 0), 6, bytes(10, 0, 6), bytes(10, 0, 3) + eleven},
      {at(13, 0), 1, bytes(13, 0, 1), ByteString(1, '\0')},
  };
  const std::vector<PicturesPageContent::Entry> entries = changedEntries(rows, f.level, f.palette);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].index, 11);
  EXPECT_EQ(entries[0].before, "33 34 35 (#868A8E)");
  EXPECT_EQ(entries[0].after, "33 63 35 (#86FF8E)");
  EXPECT_EQ(entries[1].index, 12);
  EXPECT_EQ(entries[1].after, "64 1 2 (not 6-bit values: no colour)");
  EXPECT_FALSE(entries[1].afterColour.has_value());
  EXPECT_EQ(entries[2].index, 13);
  EXPECT_EQ(entries[2].before, "39 40 41 (#9EA2A6)");
  EXPECT_EQ(entries[2].after, "0 40 41 (#00A2A6)");
  ASSERT_TRUE(entries[2].afterColour.has_value());
  EXPECT_EQ(*entries[2].afterColour, (Rgb{0, 0xA2, 0xA6}));
}

TEST(PaletteChangeTest, TheItemsRecolouringPixelsAreThoseWhoseChangedEntriesThePixelsUse) {
  const Fixture f = fixture();
  ByteString after = withByte(f, f.level, 32, 0, 0);
  after = withByte(f, after, 200, 1, 0);
  const PaletteChange change = paletteChange(f.read, "TEST.PHD", f.level, after);
  SetPreview report;
  for (const auto& [name, indices] : std::vector<std::pair<const char*, std::vector<int>>>{
           {"color1", {32, 33}}, {"D1", {32}}, {"color2", {200}}, {"color3", {90}}}) {
    PreviewItem& item = report.items.emplace_back();
    item.run.item = {name, name[0] == 'c'};
    item.landing.textures.paletteIndices = indices;
  }
  const std::vector<RecolouringItem> items = recolouringItems(report, change);
  ASSERT_EQ(items.size(), 2u) << "D1 is no colour item, color3's entry keeps its colour";
  EXPECT_EQ(items[0].name, "color1");
  EXPECT_EQ(items[0].entries, (std::vector<int>{32})) << "entry 33 keeps its colour";
  EXPECT_EQ(items[1].name, "color2");
  EXPECT_EQ(itemsRecolouring(ByteString("\x01\x20", 2), items), (std::vector<std::string>{"color1"}));
  EXPECT_EQ(itemsRecolouring(ByteString("\xc8\x20", 2), items), (std::vector<std::string>{"color1", "color2"}));
  EXPECT_TRUE(itemsRecolouring(ByteString("\x21\x5a", 2), items).empty());
}

}  // namespace
}  // namespace greltix::authoring
