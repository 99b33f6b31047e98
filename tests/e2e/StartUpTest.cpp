// SPDX-License-Identifier: MIT
// The program run end to end with standard output redirected: what start-up
// prints, byte for byte, which set it selects, and what it leaves in the
// directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/FailureReports.h"
#include "support/LibraryBytes.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

using Arguments = std::vector<std::string>;
using namespace std::string_literals;

// An empty library stops the run at the set's first texture item.
ByteString stopAtFirstItem(const std::string& orgName) { return "Ricerca di " + orgName + maskedStopReport(); }

// The run's whole output is compared with this text, so every line, the last one too, needs its CR
// LF, and anything printed besides it fails the test.
const ByteString kUsage =
    "Esempio: GRELTIX c:\\tomb\\data\\level1.phd /P\r\n"
    "Opzioni: /T; /P (predefinito); /S; /L; /G (per GYM.PHD)\r\n"
    "Modifiche ai file data di TOMB RAIDER (.PHD)\r\n"
    "(Totale, Parziale, Sotto, Lunghi, Gym)\r\n";

// Any level content will do while the library is empty: the lookup of the
// first entry fails before the level is read.
const ByteString kSomeLevel = ByteString(8, '\0') + ByteString(512, '\x2A');

// GoogleTest builds a new fixture for each test, and with it a new directory. The loops inside one
// test share that directory, so a file left by one command line would still be there for the next;
// that is why they check the listing after every run.
class StartUpTest : public testing::Test {
 protected:
  ProcessResult run(const Arguments& arguments, bool unprivileged = false) {
    return runGreltix(dir.path(), arguments, unprivileged);
  }

  TempDir dir;
};

// No argument at all, arguments of blanks and empty arguments must all count as no name. The
// directory starts out empty, so a library created before the name was checked would show in the
// listing.
TEST_F(StartUpTest, NoFileNameIsReportedAndNothingIsOpened) {
  const std::vector<Arguments> tails = {{}, {"   "}, {" ", "  "}, {"", ""}};
  for (const auto& tail : tails) {
    // Names the command line in a failure message, as all of them go through the same assertions.
    SCOPED_TRACE(describeCommand("greltix", tail));
    EXPECT_EQ(run(tail).standardOutput, "File non specificato\r\n");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{});
  }
}

// The option wins wherever it stands: alone, joined to the name as in "x.phd/?", or between a name
// and another option. x.phd does not exist here, yet no missing file is reported, so the usage
// text comes before any search for the level. A listing without user.mod shows that the library
// was not created either.
TEST_F(StartUpTest, QuestionOptionShowsUsageWithoutTouchingTheDirectory) {
  dir.writeFile("level1.phd", kSomeLevel);
  const std::vector<Arguments> tails = {
      {"/?"}, {"x.phd", "/?"}, {"x.phd/?"}, {"level1.phd", "/T", "/?"}, {"level1.phd", "/?", "/G"}};
  for (const auto& tail : tails) {
    SCOPED_TRACE(describeCommand("greltix", tail));
    EXPECT_EQ(run(tail).standardOutput, kUsage);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"level1.phd"});
    EXPECT_EQ(dir.readFile("level1.phd"), kSomeLevel);
  }
}

// One command line and the set it must select. levelFile may differ in case from the name in the
// arguments: "gym.phd" has to find a stored GYM.PHD.
struct OptionCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  Arguments arguments;
  std::string levelFile;  // where the level lies, relative to the working directory
  std::string firstOrg;   // the first entry the selected set looks up
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionCase.
void PrintTo(const OptionCase& option, std::ostream* out) {
  *out << describeCommand("greltix", option.arguments) << " with the level at " << option.levelFile;
}

// WithParamInterface adds only GetParam(). TestWithParam would bring in a second testing::Test
// base beside the one StartUpTest already has.
class OptionSelectionTest : public StartUpTest, public testing::WithParamInterface<OptionCase> {};

// The selected set shows only through the entry it looks up first. For {"x.phd", "/L", "/S"} the
// output must be "Ricerca di R4.org" and the stop report; had /S won, it would name D1.org.
TEST_P(OptionSelectionTest, SelectedSetStartsWithItsFirstItem) {
  const OptionCase& option = GetParam();
  dir.writeFile(option.levelFile, kSomeLevel);
  // Written beforehand because a run creates a missing library, and the listing afterwards would
  // then differ from the one taken before.
  dir.writeFile("user.mod", "");
  const std::vector<std::string> before = dir.listing();

  EXPECT_EQ(maskLocations(run(option.arguments).standardOutput), stopAtFirstItem(option.firstOrg));
  EXPECT_EQ(dir.listing(), before);
  EXPECT_EQ(dir.readFile(option.levelFile), kSomeLevel);
  EXPECT_EQ(dir.readFile("user.mod"), "");
}

// Totale, Parziale and Sotto all begin with D1; only Lunghi (R4) and Gym (G0)
// show apart from them here.
INSTANTIATE_TEST_SUITE_P(
    StartUp, OptionSelectionTest,
    testing::Values(OptionCase{"DefaultIsParziale", {"level1.phd"}, "level1.phd", "D1.org"},
                    OptionCase{"Parziale", {"level1.phd", "/P"}, "level1.phd", "D1.org"},
                    OptionCase{"TotaleInLowerCase", {"level1.phd", "/t"}, "level1.phd", "D1.org"},
                    OptionCase{"Sotto", {"level1.phd", "/S"}, "level1.phd", "D1.org"},
                    OptionCase{"Lunghi", {"level1.phd", "/L"}, "level1.phd", "R4.org"},
                    OptionCase{"LunghiInLowerCase", {"level1.phd", "/l"}, "level1.phd", "R4.org"},
                    OptionCase{"Gym", {"gym.phd", "/G"}, "GYM.PHD", "G0.org"},
                    OptionCase{"GymInLowerCase", {"GYM.PHD", "/g"}, "gym.phd", "G0.org"},
                    OptionCase{"GymOverTotale", {"x.phd", "/G", "/T"}, "x.phd", "G0.org"},
                    OptionCase{"GymOverTotaleWrittenFirst", {"x.phd", "/T", "/G"}, "x.phd", "G0.org"},
                    OptionCase{"GymOverLunghi", {"x.phd", "/G", "/L"}, "x.phd", "G0.org"},
                    OptionCase{"LunghiOverSotto", {"x.phd", "/L", "/S"}, "x.phd", "R4.org"},
                    OptionCase{"LunghiOverSottoWrittenFirst", {"x.phd", "/S", "/L"}, "x.phd", "R4.org"},
                    OptionCase{"LunghiOverParziale", {"x.phd", "/L", "/P"}, "x.phd", "R4.org"},
                    OptionCase{"LunghiOverTotale", {"x.phd", "/L", "/T"}, "x.phd", "R4.org"},
                    OptionCase{"AllFiveGym", {"x.phd", "/g", "/l", "/s", "/p", "/t"}, "x.phd", "G0.org"},
                    OptionCase{"OptionsWithoutBlank", {"x.phd", "/P/L"}, "x.phd", "R4.org"},
                    OptionCase{"OptionsWithoutBlankReversed", {"x.phd", "/L/P"}, "x.phd", "R4.org"},
                    OptionCase{"OptionInsideAWord", {"x.phd", "abc/Ldef"}, "x.phd", "R4.org"},
                    OptionCase{"SeveralBlanksInOneArgument", {"x.phd     /L"}, "x.phd", "R4.org"},
                    OptionCase{"EmptyArgumentsBetween", {"x.phd", "", "", "/L"}, "x.phd", "R4.org"},
                    OptionCase{"LeadingBlanksDropped", {"   x.phd", "/L"}, "x.phd", "R4.org"},
                    OptionCase{"StoredNameInMixedCase", {"level1.phd", "/L"}, "Level1.Phd", "R4.org"},
                    // The level name itself holds "/L" (of "/LEVEL1") and "/G" (of "/GYM").
                    OptionCase{"OptionInsideTheLevelName", {"data/level1.phd"}, "DATA/LEVEL1.PHD", "R4.org"},
                    OptionCase{"GymInsideTheLevelName", {"gym/gym.phd", "/L"}, "gym/gym.phd", "G0.org"}),
    [](const testing::TestParamInfo<OptionCase>& test) { return std::string(test.param.name); });

// The report gives the name in upper case, without leading blanks and with its directory. Neither
// the level nor user.mod may appear, so the listing keeps only the directory made here.
TEST_F(StartUpTest, MissingLevelFileIsReportedAndNothingIsCreated) {
  struct Case {
    Arguments arguments;
    ByteString expected;
  };
  // Without this directory the third case would fail on its path, with a different report, instead
  // of on the missing file.
  dir.makeDirectory("data");
  const std::vector<Case> cases = {
      {{"level1.phd", "/P"}, "File LEVEL1.PHD non trovato\r\n"},
      {{"  level1.phd"}, "File LEVEL1.PHD non trovato\r\n"},
      {{"data/level1.phd", "/T"}, "File DATA/LEVEL1.PHD non trovato\r\n"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(describeCommand("greltix", each.arguments));
    EXPECT_EQ(run(each.arguments).standardOutput, each.expected);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"data/"});
  }
}

// The listing also shows that no library was created: the run ends as it does for a level that is
// absent.
TEST_F(StartUpTest, EmptyLevelFileCountsAsMissingAndStaysEmpty) {
  dir.writeFile("level1.phd", "");
  EXPECT_EQ(run({"level1.phd"}).standardOutput, "File LEVEL1.PHD non trovato\r\n");
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"level1.phd"});
  EXPECT_EQ(dir.readFile("level1.phd"), "");
}

// Expects the same stop as a run that finds an empty user.mod already there, so creating the
// library is not reported.
TEST_F(StartUpTest, MissingLibraryIsCreatedEmptyAndTheRunStopsAtTheFirstItem) {
  dir.writeFile("level1.phd", kSomeLevel);
  EXPECT_EQ(maskLocations(run({"level1.phd"}).standardOutput), stopAtFirstItem("D1.org"));
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"level1.phd", "user.mod"}));
  EXPECT_EQ(dir.readFile("user.mod"), "");
  EXPECT_EQ(dir.readFile("level1.phd"), kSomeLevel);
}

// These names fail with a run-time report, not with the "non trovato" line of a plain missing
// file. Several end in level1.phd, which does exist in the working directory, so a program that
// dropped the drive or directory would open it and print something else.
TEST_F(StartUpTest, LevelNameThatCannotBeOpenedEndsWithItsFailureReport) {
  struct Case {
    Arguments arguments;
    std::string text;
  };
  dir.writeFile("level1.phd", kSomeLevel);
  const std::vector<Case> cases = {
      {{"nodir/level1.phd"}, "Percorso di ricerca non trovato"},
      {{"nodir/deeper/level1.phd", "/L"}, "Percorso di ricerca non trovato"},
      {{"a<b"}, "Nome del file errato"},
      {{"level|1.phd"}, "Nome del file errato"},
      // C: is the only drive, whether the path after another starts at its root or not.
      {{"Z:\\x"}, "Periferica non disponibile"},
      {{"D:x.phd"}, "Periferica non disponibile"},
      {{"q:\\level1.phd", "/T"}, "Periferica non disponibile"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(describeCommand("greltix", each.arguments));
    EXPECT_EQ(maskLocations(run(each.arguments).standardOutput), maskedReport(each.text));
    // The level file fails before the library is opened.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"level1.phd"});
  }
}

// The library's D1.org rows match the level, so the run gets past the search and has to write the
// D1.mod rows. That write is what fails: the output has the counter, then the report, and no
// result text.
TEST_F(StartUpTest, LevelThatAllowsOnlyReadingFailsAtItsFirstWrite) {
  // A 4 x 2 block at column 1 of the first two level rows, which D1 replaces.
  ByteString level = "\x20\0\0\0\x01\0\0\0"s + ByteString(512, '\0');
  level.replace(8, 4, "\x01\x02\x03\x04");
  // The second row starts 256 bytes after the first, at offset 8 + 256 = 264, which puts both
  // halves of the block in the same column. Four bytes replace four, so the level keeps its 520
  // bytes.
  level.replace(8 + 256, 4, "\x05\x06\x07\x08");
  dir.writeFile("level1.phd", level);
  dir.writeFile("user.mod", textureEntry("D1.org", {"\x01\x02\x03\x04", "\x05\x06\x07\x08"}) +
                                textureEntry("D1.mod", {"\x11\x12\x13\x14", "\x15\x16\x17\x18"}));
  using std::filesystem::perms;
  // No one may write the level, its owner included, while the library stays readable for everyone
  // so that its entries can be looked up.
  dir.setMode("level1.phd", perms::owner_read | perms::group_read | perms::others_read);
  dir.setMode("user.mod", perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  dir.openToEveryone();
  // The superuser is not held back by mode bits: the write would succeed and the expected failure
  // would never come.
  if (!canRunUnprivileged(dir.pathOf("level1.phd"))) {
    GTEST_SKIP() << "cannot run the program without the right to write a read-only file";
  }

  const ProcessResult result = run({"level1.phd", "/P"}, true);
  EXPECT_EQ(maskLocations(result.standardOutput),
            "Ricerca di D1.org       9\r\n" + maskedReport("Errore di accesso al percorso di ricerca del file"));
  // A write that got through would leave 0x11 at offset 8 in place of 0x01.
  EXPECT_EQ(dir.readFile("level1.phd"), level);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"level1.phd", "user.mod"}));
}

}  // namespace
}  // namespace greltix::test
