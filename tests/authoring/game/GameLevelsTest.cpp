// SPDX-License-Identifier: MIT
// findGameLevels on this build's host, in a fresh working directory: a
// folder's levels in the order of their folded names, whatever their letter
// case; what is no level skipped, with why; files and folders mixed, in the
// order given; one file named twice taken once; arguments that name nothing.

#include "authoring/game/GameLevels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/WholeFilesContract.h"

namespace greltix::test {
namespace {

using authoring::findGameLevels;
using authoring::GameLevels;
using authoring::SkipReason;

// Each test lays out files through the host, passes find the arguments a command would be given,
// and compares the three lists of the result: levels, skipped and problems. The files must be
// added before find is called, since it looks at the host's directory at that moment. Helpers
// reduce the lists to shown names, so a whole folder can be compared in one expectation, while
// tests that care about paths, sizes or repeats read the entries themselves.
class GameLevelsTest : public testing::Test {
 protected:
  GameLevels find(const std::vector<std::string>& arguments) { return findGameLevels(arguments, host->files()); }

  static std::vector<std::string> shownLevels(const GameLevels& found) {
    std::vector<std::string> shown;
    for (const auto& level : found.levels) shown.push_back(level.shown);
    return shown;
  }
  // Keying by name drops the order of the skipped files and merges two entries for one name, the
  // later reason winning. A test that counts repeats must therefore walk found.skipped itself.
  static std::map<std::string, SkipReason> skippedByName(const GameLevels& found) {
    std::map<std::string, SkipReason> skipped;
    for (const auto& file : found.skipped) {
      EXPECT_FALSE(file.why.empty()) << file.shown;
      skipped[file.shown] = file.reason;
    }
    return skipped;
  }

  // A game folder of levels in mixed letter case, with what is no level beside them.
  void addGameFolder() {
    // The names are added out of order, LEVELONE2.PHD before LEVELONE1.PHD, so an expected order
    // cannot come from the order of creation. Each file's bytes contain its own name, which lets a
    // test work out its size.
    for (const char* name : {"level10.phd", "LEVEL2.PHD", "Level1.Phd", "CUT1.TUB", "LEVELONE2.PHD", "LEVELONE1.PHD",
                             "USER.MOD", "page.png", "notes.txt", "my level.phd"}) {
      host->add(std::string("game/") + name, std::string("bytes of ") + name);
    }
    // The trailing slash makes this a directory, so its level-like extension alone must not get it
    // listed as a level.
    host->add("game/SUB.PHD/");
  }

  std::unique_ptr<WholeFilesUnderTest> host = wholeFilesUnderTest().front().make();
};

TEST_F(GameLevelsTest, AFolderGivesItsLevelsInTheOrderOfTheirFoldedNames) {
  addGameFolder();
  const GameLevels found = find({"game"});
  // Unfolded, "Level1.Phd" and "level10.phd" would sort after "LEVEL2.PHD";
  // "LEVEL1.PHD" comes before "LEVEL10.PHD" since '.' is below '0'.
  EXPECT_EQ(shownLevels(found), (std::vector<std::string>{"game/CUT1.TUB", "game/Level1.Phd", "game/level10.phd",
                                                          "game/LEVEL2.PHD", "game/LEVELONE1.PHD"}));
  // These are folded names, unlike the shown ones, which keep the stored letter case. LEVELONE1
  // has nine characters before the dot and is cut to eight, giving LEVELONE.PHD.
  std::vector<ByteString> greltixNames;
  for (const auto& level : found.levels) greltixNames.push_back(level.greltixName);
  EXPECT_EQ(greltixNames,
            (std::vector<ByteString>{"CUT1.TUB", "LEVEL1.PHD", "LEVEL10.PHD", "LEVEL2.PHD", "LEVELONE.PHD"}));
  EXPECT_EQ(found.levels[1].path, host->pathOf("game/Level1.Phd"));
  // "bytes of " is 9 characters and "Level1.Phd" is 10, so the size is 19.
  EXPECT_EQ(found.levels[1].size, static_cast<std::int64_t>(std::string("bytes of Level1.Phd").size()));
  EXPECT_TRUE(found.problems.empty());
}

TEST_F(GameLevelsTest, WhatIsNoLevelOfTheFolderIsSkippedWithWhy) {
  addGameFolder();
  const GameLevels found = find({"game"});
  // The whole map is compared, so an extra entry fails as well as a missing one: ten files and one
  // folder, less the five levels, leave these six.
  EXPECT_EQ(skippedByName(found), (std::map<std::string, SkipReason>{
                                      {"game/USER.MOD", SkipReason::Library},
                                      {"game/page.png", SkipReason::Image},
                                      {"game/notes.txt", SkipReason::NotALevelName},
                                      {"game/my level.phd", SkipReason::NoGreltixName},
                                      {"game/SUB.PHD", SkipReason::Folder},
                                      // Both fold to LEVELONE.PHD, and greltix opens the smaller name.
                                      {"game/LEVELONE2.PHD", SkipReason::Shadowed},
                                  }));
  for (const auto& file : found.skipped) {
    // The reason must name the file that won, so that a user can see which one hides
    // LEVELONE2.PHD.
    if (file.reason == SkipReason::Shadowed) {
      EXPECT_NE(file.why.find("LEVELONE1.PHD"), std::string::npos) << file.why;
    }
  }
}

TEST_F(GameLevelsTest, FilesAndFoldersMixedComeInTheOrderGivenEachLevelOnce) {
  addGameFolder();
  host->add("extra/SOMETHING.DAT", "any name given by itself is a level");
  const GameLevels found =
      find({"game/LEVEL2.PHD", "extra/something.dat", "game", "game/level2.phd", "extra/../extra/SOMETHING.DAT"});
  // The first two arguments give one level each, the folder adds four more, and the last two
  // arguments repeat files already taken: 1 + 1 + 4 = 6. The assertion stops the test before the
  // indexing below could run past the end.
  ASSERT_EQ(found.levels.size(), 6u);
  EXPECT_EQ(found.levels[0].path, host->pathOf("game/LEVEL2.PHD"));
  EXPECT_EQ(found.levels[0].greltixName, "LEVEL2.PHD");
  // Found as greltix finds it: upper-cased, then by its fold.
  EXPECT_EQ(found.levels[1].path, host->pathOf("extra/SOMETHING.DAT"));
  EXPECT_EQ(found.levels[1].greltixName, "SOMETHIN.DAT");
  const std::vector<std::string> shown = shownLevels(found);
  // After the two levels named singly, the folder's own follow in folded order, without
  // LEVEL2.PHD, which keeps its earlier place.
  EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()),
            (std::vector<std::string>{"game/CUT1.TUB", "game/Level1.Phd", "game/level10.phd", "game/LEVELONE1.PHD"}));
  std::vector<std::string> namedBefore;
  for (const auto& file : found.skipped) {
    // The folder also skips its library, image and other entries, so only the repeats are kept
    // here.
    if (file.reason != SkipReason::NamedBefore) continue;
    namedBefore.push_back(file.shown);
    EXPECT_NE(file.why.find("a level already"), std::string::npos) << file.why;
  }
  // The folder's own LEVEL2.PHD, the second spelling, and the path through "..".
  EXPECT_EQ(namedBefore.size(), 3u);
  // The folder is the third argument, so its repeat is recorded before those of the fourth and
  // fifth.
  EXPECT_EQ(namedBefore.front(), "game/LEVEL2.PHD");
  EXPECT_TRUE(found.problems.empty());
}

#ifndef _WIN32
TEST_F(GameLevelsTest, OneFileUnderThreeNamesOfAFolderIsOneLevel) {
  host->add("game/LEVEL9.PHD", "level nine");
  std::filesystem::create_hard_link(host->pathOf("game/LEVEL9.PHD"), host->pathOf("game/COPY.PHD"));
  // A relative link target is resolved from the link's own folder, so the bare name leads to
  // game/LEVEL9.PHD.
  std::filesystem::create_symlink("LEVEL9.PHD", host->pathOf("game/ALIAS.PHD"));
  const GameLevels found = find({"game"});
  // The first name in folded order stands for the file, even though it is the symbolic link: ALIAS
  // comes before COPY and LEVEL9.
  EXPECT_EQ(shownLevels(found), (std::vector<std::string>{"game/ALIAS.PHD"}));
  EXPECT_EQ(skippedByName(found), (std::map<std::string, SkipReason>{{"game/COPY.PHD", SkipReason::NamedBefore},
                                                                     {"game/LEVEL9.PHD", SkipReason::NamedBefore}}));
}
#endif

TEST_F(GameLevelsTest, AnArgumentThatNamesNothingIsAProblemAndTheOthersStillCount) {
  host->add("game/LEVEL1.PHD");
  // The good folder stands between bad arguments, so the search must carry on after a problem.
  // Problems keep the order of their arguments: the first, third and fourth become entries 0, 1
  // and 2.
  const GameLevels found = find({"missing.phd", "game", "nowhere/LEVEL1.PHD", "bad*name.phd"});
  EXPECT_EQ(shownLevels(found), (std::vector<std::string>{"game/LEVEL1.PHD"}));
  ASSERT_EQ(found.problems.size(), 3u);
  EXPECT_EQ(found.problems[0].argument, "missing.phd");
  EXPECT_EQ(found.problems[0].message, "missing.phd: no such file or folder");
  EXPECT_EQ(found.problems[1].message, "nowhere/LEVEL1.PHD: no such file or folder");
  EXPECT_EQ(found.problems[2].argument, "bad*name.phd");
  EXPECT_NE(found.problems[2].message.find("greltix cannot open a file of this name"), std::string::npos)
      << found.problems[2].message;
}

TEST_F(GameLevelsTest, AFolderNamedInAnotherLetterCaseIsFoundByItsFold) {
  host->add("GAME/LEVEL1.PHD");
  const GameLevels found = find({"game"});
  ASSERT_EQ(found.levels.size(), 1u);
  // The path has the folder's stored spelling, GAME, not the one typed.
  EXPECT_EQ(found.levels[0].path, host->pathOf("GAME/LEVEL1.PHD"));
  EXPECT_TRUE(found.problems.empty());
}

TEST_F(GameLevelsTest, AnEmptyFolderGivesNothingAndNoProblem) {
  // An existing folder without files is a valid argument, unlike a missing name, which is reported
  // as a problem.
  host->add("empty/");
  const GameLevels found = find({"empty"});
  EXPECT_TRUE(found.levels.empty());
  EXPECT_TRUE(found.skipped.empty());
  EXPECT_TRUE(found.problems.empty());
}

}  // namespace
}  // namespace greltix::test
