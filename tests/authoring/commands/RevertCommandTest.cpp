// SPDX-License-Identifier: MIT
// greltix-lib revert as a command, against the program itself: a level
// greltix patched, reverted, is the level it patched, and greltix on the
// revert gives the patched level again; a level the set was never applied
// to has nothing to take back, and nothing is written; a block that stands
// twice is refused with its places until --at chooses.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

// One row serves both parameterised tests below: the first expects every name in items to be
// reverted after a real run, the second expects each of them to be reported as not applied on the
// untouched sample.
struct RevertCase {
  const char* name;
  std::string levelName;
  std::string option;
  Items items;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name instead of as raw object bytes.
void PrintTo(const RevertCase& c, std::ostream* out) { *out << c.name; }

class RevertTest : public testing::TestWithParam<RevertCase> {};

// Three directories keep the steps apart: greltix patches in the first, revert works in the
// second, and greltix patches the reverted level again in the third.
TEST_P(RevertTest, AfterGreltixGivesTheLevelBack) {
  const RevertCase& c = GetParam();
  const ByteString original = readSample(c.levelName), library = readSample("user.mod");
  TempDir program;
  program.writeFile(c.levelName, original);
  program.writeFile("user.mod", library);
  runGreltix(program.path(), {c.levelName, c.option});
  const ByteString patched = program.readFile(c.levelName);
  // A run that changed nothing would let the comparison with the original pass without testing
  // revert, so the test ends here in that case.
  ASSERT_FALSE(patched == original);

  TempDir dir;
  dir.writeFile("PATCHED.PHD", patched);
  dir.writeFile("user.mod", library);
  const ProcessResult reverted = runLib(dir, {"revert", "PATCHED.PHD", c.option, "-o", "BACK.PHD"});
  EXPECT_EQ(exitOf(reverted), 0) << reverted.standardOutput << reverted.standardError;
  EXPECT_TRUE(dir.readFile("BACK.PHD") == original)
      << changedPositions(original, dir.readFile("BACK.PHD")).size() << " bytes differ from the original";
  EXPECT_TRUE(dir.readFile("PATCHED.PHD") == patched) << "revert changed its level";
  std::vector<std::string> lines;
  for (const std::string& item : c.items) {
    std::string name = item;
    // The item column is 7 wide and a space follows it, so D1 gets six spaces before its status. A
    // name longer than 7 would be cut here and no longer match.
    name.resize(7, ' ');
    // The expected text stops after "at " because the place depends on where the level holds the
    // block.
    lines.push_back("  " + name + " reverted     " + item + ".mod at ");
  }
  // Each line is looked for on its own, so the order in which the items are reported is not
  // checked.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NE(reverted.standardOutput.find(lines[i]), std::string::npos) << lines[i] << "\n" << reverted.standardOutput;
  }
  // The count must equal the size of the case's item list. The wording is plural: a set of one
  // item would print "1 item", as the stop test below expects.
  EXPECT_TRUE(holdsLinesInOrder(reverted.standardOutput, {"wrote BACK.PHD: PATCHED.PHD with " +
                                                              std::to_string(c.items.size()) + " items taken back",
                                                          "greltix " + c.option +
                                                              " on a copy of BACK.PHD with user.mod gives PATCHED.PHD "
                                                              "again, byte for byte (checked by running it)"}));

  // And greltix itself says so.
  TempDir again;
  // The reverted level goes back under its first name, and the fresh run checks the command's own
  // "byte for byte" claim independently of what it printed.
  again.writeFile(c.levelName, dir.readFile("BACK.PHD"));
  again.writeFile("user.mod", library);
  runGreltix(again.path(), {c.levelName, c.option});
  EXPECT_TRUE(again.readFile(c.levelName) == patched);
}

TEST_P(RevertTest, OnALevelWithoutTheChangesWritesNothing) {
  const RevertCase& c = GetParam();
  TempDir dir;
  dir.writeFile(c.levelName, readSample(c.levelName));
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult reverted = runLib(dir, {"revert", c.levelName, c.option, "-o", "BACK.PHD"});
  EXPECT_EQ(exitOf(reverted), 1);
  for (const std::string& item : c.items) {
    std::string name = item;
    name.resize(7, ' ');
    // The newline is part of the text searched for, so nothing may follow the reason on an item's
    // line.
    EXPECT_NE(reverted.standardOutput.find("  " + name + " not applied  " + item + ".mod is not in the level\n"),
              std::string::npos)
        << item << "\n"
        << reverted.standardOutput;
  }
  EXPECT_TRUE(
      holdsLinesInOrder(reverted.standardOutput, {"nothing written: the set was not applied to " + c.levelName +
                                                  ": no item's .mod stands where greltix could have written it"}));
  EXPECT_FALSE(dir.contains("BACK.PHD"));
}

// In Lunghi, R4L's .mod comes back as R4.org, which it shares with R4.
INSTANTIATE_TEST_SUITE_P(Sample, RevertTest,
                         testing::Values(RevertCase{"Totale", "LEVEL1.PHD", "/T", kTotale},
                                         RevertCase{"Parziale", "LEVEL1.PHD", "/P", kParziale},
                                         RevertCase{"Lunghi", "LEVEL1.PHD", "/L", kLunghi},
                                         RevertCase{"Gym", "GYM.PHD", "/G", kGym}),
                         [](const auto& test) { return std::string(test.param.name); });

// greltix stops at D2, whose .org is missing: it applied D1 alone, and only
// D1 is taken back; a pass-over has nothing to take back.
TEST(RevertStopTest, NothingAfterTheItemThatStopsTheRunIsTakenBack) {
  const ByteString original = readSample("LEVEL1.PHD");
  // The empty D2.org stands in front of the whole sample library, so the lookup meets it at
  // position 1, before any D2.org further on, and its length field of 0 reads as missing.
  const ByteString library = entryHead("D2.org", 0) + readSample("user.mod");
  TempDir program;
  program.writeFile("LEVEL1.PHD", original);
  program.writeFile("user.mod", library);
  runGreltix(program.path(), {"LEVEL1.PHD", "/P"});
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", program.readFile("LEVEL1.PHD"));
  dir.writeFile("user.mod", library);
  const ProcessResult reverted = runLib(dir, {"revert", "LEVEL1.PHD", "/P", "--output", "back.phd"});
  EXPECT_EQ(exitOf(reverted), 0) << reverted.standardOutput;
  // Positions count from 1 and the blocks start after 8 bytes, so page 0 x 0 y 0 is position 9.
  EXPECT_TRUE(holdsLinesInOrder(
      reverted.standardOutput,
      {"  D1      reverted     D1.mod at page 0 x 0 y 0 (position 9) put back as D1.org",
       "  D2      stops        D2.org has a length field of 0, which reads as missing (tag at position 1): greltix's "
       "run stops here and applies nothing after it",
       "  D3      not reached  greltix's run stops at D2",
       "wrote back.phd: LEVEL1.PHD with 1 item taken back, up to D2, where greltix's run stops"}));
  // Taking back D1 alone restores the whole level, because the run had applied nothing else.
  EXPECT_TRUE(dir.readFile("back.phd") == original);
}

TEST(RevertStopTest, RefusesToWriteOverItsLevel) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  // The output differs from the level only in the case of its letters, and that counts as the same
  // file even where the file system tells the two apart.
  const ProcessResult refused = runLib(dir, {"revert", "LEVEL1.PHD", "-o", "level1.phd"});
  EXPECT_EQ(exitOf(refused), 2);
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == readSample("LEVEL1.PHD"));
  EXPECT_EQ(exitOf(runLib(dir, {"revert", "LEVEL1.PHD"})), 2) << "the output is needed";
}

// D1's .mod is a block of zeros, which the level held already before
// greltix wrote it a second time: either place could have been the one.
TEST(RevertChoiceTest, ABlockThatStandsTwiceIsRefusedUntilChosen) {
  // The level is 8 bytes followed by 40 rows of 256, so the byte at x, y on page 0 has offset 8 +
  // 256 * y + x.
  ByteString level(8 + 256 * 40, '\0');
  std::mt19937 random(3);
  // The fixed seed gives the same level on every run, and the values go from 1 to 255: the only
  // zeros are those placed on purpose below.
  for (char& byte : level) byte = static_cast<char>(1 + random() % 255);
  const std::string zeros(4, '\0');
  // Two rows of four zeros at x 10, y 3 and 4, starting at offset 8 + 768 + 10 = 786. This is the
  // copy of D1.mod that stands in the level before greltix runs.
  for (std::size_t k = 0; k < 2; ++k) level.replace(8 + 256 * (3 + k) + 10, 4, zeros);
  std::vector<ByteString> org;
  // D1.org is copied from the level at x 30, y 20 and 21, so that is where greltix finds it and
  // writes the second block of zeros.
  for (std::size_t k = 0; k < 2; ++k) org.push_back(level.substr(8 + 256 * (20 + k) + 30, 4));
  const ByteString library = textureEntry("D1.org", org) + textureEntry("D1.mod", {zeros, zeros}) +
                             entryHead("D2.org", 0);  // greltix stops at D2
  TempDir program;
  program.writeFile("LEVEL.PHD", level);
  program.writeFile("user.mod", library);
  runGreltix(program.path(), {"LEVEL.PHD", "/P"});
  TempDir dir;
  dir.writeFile("PATCHED.PHD", program.readFile("LEVEL.PHD"));
  dir.writeFile("user.mod", library);

  // No option is given, and the expected text names /P: that is the set revert falls back to, and
  // the one greltix ran with above.
  const ProcessResult refused = runLib(dir, {"revert", "PATCHED.PHD", "-o", "BACK.PHD"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_TRUE(holdsLinesInOrder(
      refused.standardOutput,
      {"  D1      ambiguous    D1.mod stands at 2 places greltix could have written it: page 0 x 10 y 3 and page 0 x "
       "30 y 20",
       "nothing written: greltix /P with user.mod could have made PATCHED.PHD from 2 levels, which differ in where the "
       "items above were written; choose each place with --at ITEM=PAGE,X,Y (a colour's --at ITEM=POSITION) (--at "
       "D1=0,10,3)"}));
  EXPECT_FALSE(dir.contains("BACK.PHD"));

  // The place the refusal offers as its example is the first one, 0,10,3; the block greltix really
  // wrote is at 0,30,20, so only this choice gives the starting level. The item's name is accepted
  // in lower case.
  const ProcessResult chosen = runLib(dir, {"revert", "PATCHED.PHD", "-o", "BACK.PHD", "--at", "d1=0,30,20"});
  EXPECT_EQ(exitOf(chosen), 0) << chosen.standardOutput << chosen.standardError;
  EXPECT_TRUE(dir.readFile("BACK.PHD") == level);
  EXPECT_TRUE(holdsLinesInOrder(chosen.standardOutput,
                                {"wrote BACK.PHD: PATCHED.PHD with 1 item taken back, up to D2, where greltix's run "
                                 "stops"}));
  // The other place gives the other level.
  const ProcessResult other = runLib(dir, {"revert", "PATCHED.PHD", "-o", "OTHER.PHD", "--at=D1=0,10,3"});
  // This succeeds too: with D1.org put at x 10, y 3 and the zeros left at x 30, y 20, the level is
  // another one that greltix would turn into PATCHED.PHD.
  EXPECT_EQ(exitOf(other), 0) << other.standardOutput << other.standardError;
  EXPECT_FALSE(dir.readFile("OTHER.PHD") == level);

  // The choice is well formed, but the bytes at 0,0 are not zero, so D1.mod cannot stand there.
  // That gives status 1, while a choice that cannot be read gives 2.
  const ProcessResult nowhere = runLib(dir, {"revert", "PATCHED.PHD", "-o", "NOT.PHD", "--at", "D1=0,0,0"});
  EXPECT_EQ(exitOf(nowhere), 1);
  EXPECT_TRUE(holdsLinesInOrder(nowhere.standardOutput,
                                {"nothing written: --at D1=0,0,0: no level greltix /P could have made PATCHED.PHD "
                                 "from has it written there"}));
  EXPECT_FALSE(dir.contains("NOT.PHD"));
}

TEST(RevertChoiceTest, RefusesAChoiceItCannotRead) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  // Each row pairs the extra words with text that standard error must contain. The limits show in
  // the numbers: 256 is one past the last X, and D1 and d1 are one item even when their places
  // differ.
  const struct {
    std::vector<std::string> at;
    std::string message;
  } cases[] = {
      {{"--at", "X1=0,0,0"}, "--at X1=0,0,0: set Parziale (/P) has no item X1"},
      {{"--at", "D1"}, "--at D1: give ITEM=PAGE,X,Y"},
      {{"--at", "D1=0,256,0"}, "--at D1=0,256,0: a block's place is PAGE,X,Y, with X and Y from 0 to 255"},
      {{"--at", "D1=3"}, "--at D1=3: a block's place is PAGE,X,Y, with X and Y from 0 to 255"},
      {{"--at", "color1=1,2,3"}, "--at color1=1,2,3: a colour item's place is its position, a whole number from 1"},
      {{"--at", "D1=0,0,0", "--at", "d1=0,1,0"}, "--at d1=0,1,0: D1 is chosen twice"},
      {{"--at"}, "--at needs ITEM=PAGE,X,Y"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"revert", "LEVEL1.PHD", "-o", "BACK.PHD"};
    // The words go at the end, so in the last row nothing follows the bare --at that could be
    // taken as its value.
    words.insert(words.end(), c.at.begin(), c.at.end());
    const ProcessResult refused = runLib(dir, words);
    EXPECT_EQ(exitOf(refused), 2) << c.message;
    EXPECT_NE(refused.standardError.find(c.message), std::string::npos) << refused.standardError;
    // The directory is shared by all rows, so a file written by one refusal would also fail the
    // rows after it.
    EXPECT_FALSE(dir.contains("BACK.PHD"));
  }
}

}  // namespace
}  // namespace greltix::test
