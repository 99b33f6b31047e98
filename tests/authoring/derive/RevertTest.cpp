// SPDX-License-Identifier: MIT
// greltix-lib revert against the program itself: a level greltix patched,
// reverted, is the level it patched, and greltix on the revert gives the
// patched level again; a level the set was never applied to has nothing
// to take back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

// Runs greltix on a sample level, then the revert command on the patched result, and checks that
// the bytes from before the patch come back. The parameterised tests take a level, a switch and
// its items from one table: one reverts a patched level and runs greltix again on the result, the
// other reverts an unpatched sample. The remaining tests cover a run that stops part way and
// output arguments that are refused. greltix and revert work in separate temporary directories.
struct RevertCase {
  const char* name;
  std::string levelName;
  std::string option;
  Items items;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name where
// it would otherwise dump the struct's bytes.
void PrintTo(const RevertCase& c, std::ostream* out) { *out << c.name; }

class RevertTest : public testing::TestWithParam<RevertCase> {};

TEST_P(RevertTest, AfterGreltixGivesTheLevelBack) {
  const RevertCase& c = GetParam();
  const ByteString original = readSample(c.levelName), library = readSample("user.mod");
  TempDir program;
  program.writeFile(c.levelName, original);
  program.writeFile("user.mod", library);
  runGreltix(program.path(), {c.levelName, c.option});
  const ByteString patched = program.readFile(c.levelName);
  // If the run had changed nothing, a revert that merely copies its input would satisfy the byte
  // comparisons below, so the test ends here in that case.
  ASSERT_FALSE(patched == original);

  TempDir dir;
  // The unpatched level is not put in this directory: revert has the patched bytes, the library
  // and the switch to work from.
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
    // Pads the item to the report's name column: "D1" becomes "D1" and five spaces. A name longer
    // than seven characters would be cut.
    name.resize(7, ' ');
    lines.push_back("  " + name + " reverted     " + item + ".mod at ");
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NE(reverted.standardOutput.find(lines[i]), std::string::npos) << lines[i] << "\n" << reverted.standardOutput;
  }
  EXPECT_TRUE(holdsLinesInOrder(reverted.standardOutput, {"wrote BACK.PHD: PATCHED.PHD with " +
                                                              std::to_string(c.items.size()) + " items taken back",
                                                          "greltix " + c.option +
                                                              " on a copy of BACK.PHD with user.mod gives PATCHED.PHD "
                                                              "again, byte for byte (checked by running it)"}));

  // And greltix itself says so.
  TempDir again;
  again.writeFile(c.levelName, dir.readFile("BACK.PHD"));
  again.writeFile("user.mod", library);
  runGreltix(again.path(), {c.levelName, c.option});
  EXPECT_TRUE(again.readFile(c.levelName) == patched);
}

TEST_P(RevertTest, OnALevelWithoutTheChangesFindsNothing) {
  const RevertCase& c = GetParam();
  TempDir dir;
  dir.writeFile(c.levelName, readSample(c.levelName));
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult reverted = runLib(dir, {"revert", c.levelName, c.option, "-o", "BACK.PHD"});
  // Exit status 1 marks a revert that found nothing, yet the output is written all the same: the
  // last check reads BACK.PHD and expects the sample's bytes.
  EXPECT_EQ(exitOf(reverted), 1);
  EXPECT_NE(reverted.standardOutput.find("not found    " + c.items.front() + ".mod is not in the level"),
            std::string::npos)
      << reverted.standardOutput;
  EXPECT_TRUE(
      holdsLinesInOrder(reverted.standardOutput, {"wrote BACK.PHD: " + c.levelName + " with 0 items taken back"}));
  // Running greltix on BACK.PHD applies the set, so the result differs from the unpatched level
  // that was given to revert.
  EXPECT_NE(reverted.standardOutput.find(" does not give " + c.levelName + " again: "), std::string::npos);
  EXPECT_TRUE(dir.readFile("BACK.PHD") == readSample(c.levelName));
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
  // The lookup takes the first tag of a name, so a D2.org head with length 0 put in front of the
  // library hides any later D2.org.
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
  // Positions count from 1 and page 0 begins after the level's first 8 bytes, so x 0 y 0 is
  // position 9.
  EXPECT_TRUE(holdsLinesInOrder(
      reverted.standardOutput,
      {"  D1      reverted     D1.mod at page 0 x 0 y 0 (position 9) put back as D1.org",
       "  D2      stops        D2.org has a length field of 0, which reads as missing (tag at position 1): greltix's "
       "run stops here and applies nothing after it",
       "  D3      not reached  greltix's run stops at D2"}));
  EXPECT_TRUE(dir.readFile("back.phd") == original);
}

TEST(RevertStopTest, RefusesToWriteOverItsLevel) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  // The output name differs from the level's in letter case alone, and that counts as the same
  // file: exit status 2, level untouched.
  const ProcessResult refused = runLib(dir, {"revert", "LEVEL1.PHD", "-o", "level1.phd"});
  EXPECT_EQ(exitOf(refused), 2);
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == readSample("LEVEL1.PHD"));
  EXPECT_EQ(exitOf(runLib(dir, {"revert", "LEVEL1.PHD"})), 2) << "the output is needed";
}

}  // namespace
}  // namespace greltix::test
