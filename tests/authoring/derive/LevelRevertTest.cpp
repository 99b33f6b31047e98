// SPDX-License-Identifier: MIT
// A set's changes taken back, against greltix's own run: the level greltix
// patched comes back as it was, or the reversion says why it cannot be
// told: not applied, several levels it could have been, a choice that no
// such level has, a level greltix's run does not give back.

#include "authoring/derive/LevelRevert.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "authoring/entries/PassOver.h"
#include "run/CopyRun.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using Step = RevertedItem::Step;
using Outcome = Reversion::Outcome;
constexpr std::int64_t kRow = 256;

std::int64_t at(std::int64_t row, std::int64_t column) { return 9 + kRow * row + column; }

/// Rows of noise after the 8 header bytes: nothing in it stands twice.
ByteString noiseLevel(unsigned seed, std::int64_t rows = 64) {
  std::mt19937 random(seed);
  ByteString level(static_cast<std::size_t>(8 + kRow * rows), '\0');
  for (char& byte : level) byte = static_cast<char>(random());
  return level;
}

std::vector<ByteString> rowsAt(ByteView level, std::int64_t position, std::size_t width, std::size_t height) {
  std::vector<ByteString> rows;
  for (std::size_t k = 0; k < height; ++k) {
    rows.push_back(ByteString(level.substr(static_cast<std::size_t>(position - 1) + 256 * k, width)));
  }
  return rows;
}

void paste(ByteString& level, std::int64_t position, const std::vector<ByteString>& rows) {
  for (std::size_t k = 0; k < rows.size(); ++k) {
    level.replace(static_cast<std::size_t>(position - 1) + 256 * k, rows[k].size(), rows[k]);
  }
}

std::vector<ByteString> filled(std::size_t width, std::size_t height, char byte) {
  return std::vector<ByteString>(height, ByteString(width, byte));
}

/// The set's library: the entries given for some items, pass-over pairs for the others.
ByteString libraryFor(ModificationSetId set, const std::map<ByteString, ByteString>& entries) {
  ByteString library;
  for (const SetItem& item : setItems(set)) {
    const auto given = entries.find(item.name);
    library += given != entries.end()
                   ? given->second
                   : passOverEntry(item.orgName(), item.colour) + passOverEntry(item.modName(), item.colour);
  }
  return library;
}

/// A texture item's two entries, named as the item looks them up (R4L's .org is R4.org).
ByteString textureItem(ByteView name, const std::vector<ByteString>& org, const std::vector<ByteString>& mod) {
  const SetItem item{ByteString(name), false};
  return test::textureEntry(item.orgName(), org) + test::textureEntry(item.modName(), mod);
}

ByteString applied(ByteView level, ByteView library, ModificationSetId set) {
  return runSetOnCopy(set, level, library).level.bytes();
}

const RevertedItem& itemOf(const Reversion& reversion, ByteView name) {
  for (const RevertedItem& item : reversion.items) {
    if (item.item.name == name) return item;
  }
  ADD_FAILURE() << "no item " << name;
  return reversion.items.front();
}

// Greltix applies a library of blocks and colours, some grown into each
// other, on levels of noise: the reversion is the original, and greltix's
// run on it gives the patched level again.
TEST(LevelRevert, TakesBackWhatGreltixApplied) {
  struct Case {
    const char* name;
    ModificationSetId set;
    std::vector<std::pair<ByteString, std::int64_t>> blocks;  ///< item and where its .org is cut
  };
  const Case cases[] = {
      {"one block", ModificationSetId::Parziale, {{"D1", at(3, 10)}}},
      {"blocks on two pages", ModificationSetId::Totale, {{"D1", at(0, 0)}, {"D3", at(300, 250)}, {"R5", at(5, 5)}}},
      {"Lunghi's names", ModificationSetId::Lunghi, {{"R4L", at(20, 20)}, {"R6L", at(40, 0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ByteString level = noiseLevel(3, 320);
    std::map<ByteString, ByteString> entries;
    char paint = 'm';  // each its own: a .mod that stands at another's place could have been written there
    for (const auto& [name, place] : c.blocks) {
      entries[name] = textureItem(name, rowsAt(level, place, 6, 4), filled(6, 4, paint++));
    }
    const ByteString library = libraryFor(c.set, entries);
    const ByteString patched = applied(level, library, c.set);
    ASSERT_NE(patched, level);
    const Reversion reversion = revertLevel(patched, library, "user.mod", c.set);
    ASSERT_EQ(reversion.outcome, Outcome::Reverted);
    EXPECT_EQ(reversion.level.bytes(), level);
    EXPECT_EQ(reversion.takenBack(), static_cast<std::int64_t>(c.blocks.size()));
    for (const auto& [name, place] : c.blocks) {
      EXPECT_EQ(itemOf(reversion, name).step, Step::Reverted);
      EXPECT_EQ(itemOf(reversion, name).position, place);
    }
    // Pass-overs are nothing taken back.
    EXPECT_EQ(reversion.items.back().step, Step::PassesOver);
    EXPECT_EQ(applied(reversion.level.bytes(), library, c.set), patched);
  }
}

// D2's .org is a part of what D1 writes, so D2 writes inside D1's block; a
// colour's .mod is longer than its .org, and greltix writes as many bytes
// as the .org has. Taken back last item first, each finds what it wrote.
TEST(LevelRevert, TakesBackInTheOppositeOrderOfTheRun) {
  const ByteString level = noiseLevel(7);
  const std::vector<ByteString> d1 = {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "YZabcdef"};
  const ByteString library = libraryFor(ModificationSetId::Parziale,
                                        {{"D1", textureItem("D1", rowsAt(level, at(10, 40), 8, 4), d1)},
                                         {"D2", textureItem("D2", {"JKL", "RST"}, {"123", "456"})},
                                         {"color1", test::colourEntry("color1.org", level.substr(500, 3)) +
                                                        test::colourEntry("color1.mod", "\x01\x02\x03\x04\x05\x06")}});
  const ByteString patched = applied(level, library, ModificationSetId::Parziale);
  ASSERT_EQ(patched.substr(static_cast<std::size_t>(at(11, 41) - 1), 3), "123");
  ASSERT_EQ(patched.substr(500, 6), "\x01\x02\x03" + level.substr(503, 3));
  const Reversion reversion = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale);
  ASSERT_EQ(reversion.outcome, Outcome::Reverted);
  EXPECT_EQ(reversion.level.bytes(), level);
  EXPECT_EQ(itemOf(reversion, "D2").position, at(11, 41));
  EXPECT_EQ(itemOf(reversion, "color1").position, 501);
  EXPECT_EQ(reversion.takenBack(), 3);
}

// D1's .mod, a block of zeros as a see-through texture's rows are, stands
// twice after the run: where greltix wrote it and where the level held it
// already. Either could have been written: nothing is chosen until --at
// says which, and the place greltix wrote gives the original.
TEST(LevelRevert, ABlockThatStandsTwiceIsChosenNotGuessed) {
  ByteString level = noiseLevel(9);
  const std::vector<ByteString> zeros = filled(5, 3, '\0');
  paste(level, at(2, 100), zeros);
  const std::int64_t written = at(30, 7);
  const ByteString library =
      libraryFor(ModificationSetId::Parziale, {{"D1", textureItem("D1", rowsAt(level, written, 5, 3), zeros)}});
  const ByteString patched = applied(level, library, ModificationSetId::Parziale);

  const Reversion unsure = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale);
  EXPECT_EQ(unsure.outcome, Outcome::Ambiguous);
  EXPECT_EQ(unsure.levels, 2u);
  EXPECT_EQ(itemOf(unsure, "D1").step, Step::Ambiguous);
  EXPECT_EQ(itemOf(unsure, "D1").places, (std::vector<std::int64_t>{at(2, 100), written}));

  const RevertChoice right[] = {{"D1", written}};
  const Reversion chosen = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale, right);
  ASSERT_EQ(chosen.outcome, Outcome::Reverted);
  EXPECT_EQ(chosen.level.bytes(), level);

  // The other place is a level greltix would have made the same of.
  const RevertChoice other[] = {{"D1", at(2, 100)}};
  const Reversion otherLevel = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale, other);
  ASSERT_EQ(otherLevel.outcome, Outcome::Reverted);
  EXPECT_NE(otherLevel.level.bytes(), level);
  EXPECT_EQ(applied(otherLevel.level.bytes(), library, ModificationSetId::Parziale), patched);

  // Where the .mod does not stand, no level has it written.
  const RevertChoice nowhere[] = {{"D1", at(5, 5)}};
  const Reversion refused = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale, nowhere);
  EXPECT_EQ(refused.outcome, Outcome::ChoiceRefused);
  ASSERT_EQ(refused.refusedChoices.size(), 1u);
  EXPECT_EQ(refused.refusedChoices.front().position, at(5, 5));
}

// A place where the .mod stands but where greltix, given the .org back,
// would find it first elsewhere is no place it wrote.
TEST(LevelRevert, APlaceGreltixWouldNotHaveWrittenIsNone) {
  ByteString level = noiseLevel(13);
  const std::vector<ByteString> mod = filled(4, 2, 'z');
  const std::int64_t written = at(20, 20);
  // The .mod stands at a later place, and between the two another copy of
  // the .org, which greltix would find first had the .org stood at the later one.
  const std::vector<ByteString> org = rowsAt(level, written, 4, 2);
  paste(level, at(30, 0), org);
  paste(level, at(40, 0), mod);
  const ByteString library = libraryFor(ModificationSetId::Parziale, {{"D1", textureItem("D1", org, mod)}});
  const ByteString patched = applied(level, library, ModificationSetId::Parziale);
  const Reversion reversion = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale);
  ASSERT_EQ(reversion.outcome, Outcome::Reverted);
  EXPECT_EQ(reversion.level.bytes(), level);
}

// D1 and D2 look for the same bytes and write the same: greltix wrote D1,
// and found nothing left for D2.
TEST(LevelRevert, AnItemWhoseBytesAnEarlierOneWroteWasNotApplied) {
  const ByteString level = noiseLevel(15);
  const std::vector<ByteString> org = rowsAt(level, at(8, 8), 6, 2), mod = filled(6, 2, 'q');
  const ByteString library = libraryFor(ModificationSetId::Parziale,
                                        {{"D1", textureItem("D1", org, mod)}, {"D2", textureItem("D2", org, mod)}});
  const ByteString patched = applied(level, library, ModificationSetId::Parziale);
  const Reversion reversion = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale);
  ASSERT_EQ(reversion.outcome, Outcome::Reverted);
  EXPECT_EQ(reversion.level.bytes(), level);
  EXPECT_EQ(itemOf(reversion, "D1").step, Step::Reverted);
  EXPECT_EQ(itemOf(reversion, "D2").step, Step::NotApplied);
  EXPECT_EQ(itemOf(reversion, "D2").places, (std::vector<std::int64_t>{at(8, 8)}));
}

TEST(LevelRevert, NothingToTakeBackFromALevelTheSetWasNotAppliedTo) {
  const ByteString level = noiseLevel(17);
  const ByteString library = libraryFor(
      ModificationSetId::Parziale,
      {{"D1", textureItem("D1", rowsAt(level, at(3, 3), 4, 4), filled(4, 4, 'w'))},
       {"color1", test::colourEntry("color1.org", level.substr(900, 6)) + test::colourEntry("color1.mod", "ABCDEF")}});
  const Reversion reversion = revertLevel(level, library, "user.mod", ModificationSetId::Parziale);
  EXPECT_EQ(reversion.outcome, Outcome::NotApplied);
  EXPECT_EQ(reversion.takenBack(), 0);
  EXPECT_EQ(itemOf(reversion, "D1").step, Step::NotApplied);
  EXPECT_EQ(itemOf(reversion, "color1").step, Step::NotApplied);
  EXPECT_EQ(itemOf(reversion, "D2").step, Step::PassesOver);
}

// greltix stops at D2, whose .org is missing: only D1 was applied.
TEST(LevelRevert, AStoppedRunIsTakenBackUpToTheStop) {
  const ByteString level = noiseLevel(19);
  ByteString library =
      textureItem("D1", rowsAt(level, at(1, 1), 3, 3), filled(3, 3, 'k')) + test::textureEntry("D2.mod", {"ab"});
  const ByteString patched = applied(level, library, ModificationSetId::Parziale);
  const Reversion reversion = revertLevel(patched, library, "user.mod", ModificationSetId::Parziale);
  ASSERT_EQ(reversion.outcome, Outcome::Reverted);
  EXPECT_EQ(reversion.level.bytes(), level);
  EXPECT_EQ(reversion.stop, 1u);
  EXPECT_EQ(itemOf(reversion, "D2").step, Step::StopsTheRun);
  EXPECT_EQ(itemOf(reversion, "D3").step, Step::NotReached);
  EXPECT_EQ(reversion.takenBack(), 1);
}

// D1 was applied; D2 was not, though its .org stands in the level: greltix
// would have written it, so no level it could have made this one from.
TEST(LevelRevert, SaysWhenGreltixsRunWouldNotGiveTheLevelBack) {
  const ByteString level = noiseLevel(21);
  const ByteString d1 = textureItem("D1", rowsAt(level, at(4, 4), 4, 4), filled(4, 4, 'u'));
  const ByteString d2 = textureItem("D2", rowsAt(level, at(9, 9), 4, 4), filled(4, 4, 'v'));
  const ByteString onlyD1 = libraryFor(ModificationSetId::Parziale, {{"D1", d1}});
  const ByteString both = libraryFor(ModificationSetId::Parziale, {{"D1", d1}, {"D2", d2}});
  const ByteString patched = applied(level, onlyD1, ModificationSetId::Parziale);
  const Reversion reversion = revertLevel(patched, both, "user.mod", ModificationSetId::Parziale);
  EXPECT_EQ(reversion.outcome, Outcome::NotGivenBack);
  EXPECT_EQ(reversion.differingBytes, 16);
  EXPECT_EQ(reversion.firstDifference, at(9, 9));
  EXPECT_EQ(itemOf(reversion, "D2").step, Step::NotApplied);
}

}  // namespace
}  // namespace greltix::authoring
