// greltix-lib preview against the program itself: for the same level and
// library, the preview's result for each item must be greltix's, the copy
// it saves must be the level greltix leaves, and the places it says it
// writes must be exactly the bytes greltix changes. The level file the
// preview reads stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// Runs greltix-lib preview and greltix on equal inputs and compares what the two report and leave
// behind. kCases varies the item set and the contents of the level and library; the AccessCase
// values vary file modes instead, with both programs run without privileges. The tests at the end
// pin single situations: an empty level, a missing library, an option hidden in a path.
// greltixResults and readPreview turn both outputs into the same result words, so they compare
// directly. Since greltix patches its level in place, the preview either gets a directory of its
// own or runs first.
struct PreviewCase {
  // Also the suffix of the generated test's name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  std::string levelName;
  std::string option;
  // In the order greltix works through the set: results are compared by position, so a reordered
  // list fails even when each outcome is right.
  Items items;
  /// Items whose result is not "replaced", with their result; the run
  /// reaches no item after a "stop".
  std::map<std::string, std::string> exceptions;
  /// Changes to the sample files, made before both runs.
  ByteString (*level)(ByteString);
  ByteString (*library)(ByteString);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PreviewCase.
void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

// For the cases that take the sample file as it is.
ByteString same(ByteString bytes) { return bytes; }

// One byte changed inside the D2 and L1 blocks and inside the color1 bytes,
// so that none of the three occurs in the level any more.
ByteString withoutD2L1Color1(ByteString level) {
  // Positions count from 1, hence the - 1 for the string index. XOR with a nonzero value is sure
  // to change the byte, whatever it held.
  level[pixelPosition(0, 120 + 5, 40 + 3) - 1] ^= 0x55;
  level[pixelPosition(7, 100 + 7, 60 + 9) - 1] ^= 0x55;
  level[541065 + 10 - 1] ^= 0x20;
  return level;
}

// Entries in front of the library shadow those behind them: a D4.mod of
// another shape, and an R1.org with a length field of 0.
ByteString withSkippedD4AndMissingR1(ByteString library) {
  // The sample library comes last so that its own D4.mod and R1.org are the shadowed ones;
  // appended after it, the new entries would have no effect.
  return textureEntry("D4.mod", std::vector<ByteString>(9, ByteString(8, 'x'))) + entryHead("R1.org", 0) + library;
}

// color2 is the last item of kSotto, so the stop comes when the 13 items before it are already
// replaced.
ByteString withMissingColor2Mod(ByteString library) { return entryHead("color2.mod", 0) + library; }

// The last two members of a case are the change to the level, then the change to the library; both
// have the same type, so swapping them still compiles.
const std::vector<PreviewCase> kCases = {
    {"SampleTotale", "LEVEL1.PHD", "/T", kTotale, {}, same, same},
    {"SampleParziale", "LEVEL1.PHD", "/P", kParziale, {}, same, same},
    {"SampleSotto", "LEVEL1.PHD", "/S", kSotto, {}, same, same},
    {"SampleLunghi", "LEVEL1.PHD", "/L", kLunghi, {}, same, same},
    {"SampleGym", "GYM.PHD", "/G", kGym, {}, same, same},
    {"LevelMissingSomeBlocks",
     "LEVEL1.PHD",
     "/T",
     kTotale,
     {{"D2", "not replaced"}, {"L1", "not replaced"}, {"color1", "not replaced"}},
     withoutD2L1Color1,
     same},
    {"GymSetOnTheOtherLevel",
     "LEVEL1.PHD",
     "/G",
     kGym,
     {{"G0", "not replaced"},
      {"G1", "not replaced"},
      {"G2", "not replaced"},
      {"G3", "not replaced"},
      {"Y1", "not replaced"},
      {"Y2", "not replaced"},
      {"Y3", "not replaced"},
      {"M0", "not replaced"},
      {"M1", "not replaced"},
      {"M2", "not replaced"},
      {"M3", "not replaced"}},
     same,
     same},
    {"HeadersDifferThenTheRunStops",
     "LEVEL1.PHD",
     "/T",
     kTotale,
     {{"D4", "skipped"}, {"R1", "stop"}},
     same,
     withSkippedD4AndMissingR1},
    {"ColourStopAfterTheTextures", "LEVEL1.PHD", "/S", kSotto, {{"color2", "stop"}}, same, withMissingColor2Mod},
};

class PreviewTest : public testing::TestWithParam<PreviewCase> {
 protected:
  // Kept apart from previewDir because greltix overwrites the level it is given.
  TempDir programDir;
  TempDir previewDir;
};

TEST_P(PreviewTest, AgreesWithARealRun) {
  const PreviewCase& c = GetParam();
  const ByteString level = c.level(readSample(c.levelName));
  const ByteString library = c.library(readSample("user.mod"));
  Results expected;
  // An item missing from the exceptions counts as replaced. The loop ends after a stop, so
  // expected is shorter than the item list by the items never reached.
  for (const std::string& item : c.items) {
    const auto exception = c.exceptions.find(item);
    expected.push_back(exception == c.exceptions.end() ? "replaced" : exception->second);
    if (expected.back() == "stop") break;
  }

  programDir.writeFile(c.levelName, level);
  programDir.writeFile("user.mod", library);
  const ProcessResult program = runGreltix(programDir.path(), {c.levelName, c.option});
  // Holds for the stop cases too: greltix's exit status does not tell a stopped run from a
  // complete one, only its screen lines do.
  ASSERT_EQ(program.exitStatus, 0);
  const ByteString patched = programDir.readFile(c.levelName);
  // Fatal, because a real run that differs from the case's own expectation is no yardstick for the
  // preview.
  ASSERT_EQ(greltixResults(program.standardOutput), expected) << program.standardOutput;

  previewDir.writeFile(c.levelName, level);
  previewDir.writeFile("user.mod", library);
  const ProcessResult preview = runLib(previewDir, {"preview", c.levelName, c.option, "--save", "copy.phd"});
  // The exceptions have to be looked at as well as the sizes: in ColourStopAfterTheTextures there
  // are 14 results for 14 items, yet the last one is a stop and the preview must exit with 1.
  const bool allApply = expected.size() == c.items.size() && c.exceptions.empty();
  EXPECT_EQ(exitOf(preview), allApply ? 0 : 1) << preview.standardError;
  const PreviewLines lines = readPreview(preview.standardOutput);
  EXPECT_EQ(lines.results, expected) << preview.standardOutput;
  EXPECT_EQ(lines.reachedItems, Items(c.items.begin(), c.items.begin() + static_cast<long>(expected.size())));
  // With D4 skipped and R1 a stop, R1 is the tenth item of kTotale: 10 results are expected and 23
  // - 10 = 13 items are not reached.
  EXPECT_EQ(lines.notReached, c.items.size() - expected.size());

  // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole level
  // files.
  EXPECT_TRUE(previewDir.readFile("copy.phd") == patched) << "the saved copy is not the level greltix leaves";
  EXPECT_TRUE(previewDir.readFile(c.levelName) == level) << "the preview changed the level file";
  // Equal only while each byte written differs from the one it replaces: a .mod byte equal to the
  // .org byte under it would be written but not counted as changed.
  EXPECT_TRUE(lines.written == changedPositions(level, patched))
      << lines.written.size() << " positions written by the preview, " << changedPositions(level, patched).size()
      << " bytes changed by greltix";
}

INSTANTIATE_TEST_SUITE_P(Runs, PreviewTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// What the caller may write decides greltix's run: a level it may only read
// fails at the first write, a library it may only read is read all the
// same. Preview and greltix run as the same unprivileged user.
struct AccessCase {
  const char* name;
  std::filesystem::perms level;
  std::optional<std::filesystem::perms> library;  ///< none: there is no library, and no right to create one
  // Of the preview; greltix's own exit status is not checked here.
  int exitStatus;
  std::vector<std::string> previewLines;  ///< in this order
  std::string warnings;                   ///< the preview's whole standard error
  // An empty string stands for an item whose search line was printed but which got no result; an
  // empty list means that no item was begun.
  Results greltix;                        ///< greltix's result for each item it reaches
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

using std::filesystem::perms;
// The owner keeps the right to write, so this mode holds back only a user who is not the owner, as
// the unprivileged one must be.
constexpr perms kReadable = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
constexpr perms kWritable = kReadable | perms::group_write | perms::others_write;

const std::string kAccessFailure = "failure 75 \"Errore di accesso al percorso di ricerca del file\"";

class PreviewAccessTest : public testing::TestWithParam<AccessCase> {};

TEST_P(PreviewAccessTest, AgreesWithTheProgramRunByTheSameUser) {
  const AccessCase& c = GetParam();
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("probe", "");
  dir.setMode("LEVEL1.PHD", c.level);
  if (c.library) {
    dir.writeFile("user.mod", readSample("user.mod"));
    dir.setMode("user.mod", *c.library);
  }
  dir.openToEveryone();
  // Where privileges cannot be dropped the file modes might not bind the programs, and the cases
  // would prove nothing.
  if (!canRunUnprivileged(dir.pathOf("probe"))) GTEST_SKIP() << "cannot take the right to write away";

  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"preview", "LEVEL1.PHD", "/T"};
  request.workingDirectory = dir.path();
  // Must match the true passed to runGreltix below, or the two programs would run with different
  // rights.
  request.unprivileged = true;
  const ProcessResult preview = runProcess(request);
  EXPECT_EQ(preview.exitStatus, c.exitStatus) << preview.standardError;
  EXPECT_EQ(preview.standardError, c.warnings);
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput, c.previewLines));
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level) << "the preview changed the level";

  // Has to follow the preview and the check of the level above, since in LibraryOnlyReadable this
  // run patches the same LEVEL1.PHD.
  const ProcessResult program = runGreltix(dir.path(), {"LEVEL1.PHD", "/T"}, true);
  EXPECT_EQ(greltixResults(program.standardOutput), c.greltix) << program.standardOutput;
  // With exit status 0 greltix has changed the level, so only the failing cases may expect it
  // untouched.
  if (c.exitStatus != 0) {
    EXPECT_NE(program.standardOutput.find("Errore di accesso al percorso di ricerca del file"), std::string::npos);
    EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rights, PreviewAccessTest,
    testing::Values(
        AccessCase{
            "LevelOnlyReadable",
            kReadable,
            kReadable,
            1,
            {"  D1      RUN STOPS        " + kAccessFailure + ": greltix may not write LEVEL1.PHD (permission denied)",
             "  D2      not reached",
             "Totale on LEVEL1.PHD: 0 of 23 items replaced; the run stops at D1 with " + kAccessFailure},
            "greltix-lib preview: warning: LEVEL1.PHD may not be written by you (permission denied): greltix "
            "opens it for reading only and fails at its first write to it\n",
            {""}},
        AccessCase{"LibraryOnlyReadable",
                   kWritable,
                   kReadable,
                   0,
                   {"Totale on LEVEL1.PHD: 23 of 23 items replaced; the run ends normally"},
                   "",
                   Results(kTotale.size(), "replaced")},
        AccessCase{"NoLibraryAndNoRightToCreateIt",
                   kWritable,
                   std::nullopt,
                   1,
                   {"preview of LEVEL1.PHD, set Totale (/T), with user.mod (the level file is not changed)",
                    "Totale on LEVEL1.PHD: user.mod does not exist, and greltix cannot create it there (permission "
                    "denied): it fails at start-up, before the first item"},
                   "",
                   {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PreviewLevelTest, AnEmptyLevelIsOneGreltixDoesNotFind) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", "");
  dir.writeFile("user.mod", readSample("user.mod"));
  // The lower-case name must still lead to LEVEL1.PHD, and with no option given the set reported
  // is Parziale.
  const ProcessResult preview = runLib(dir, {"preview", "level1.phd"});
  EXPECT_EQ(exitOf(preview), 1);
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput,
                                {"Parziale on LEVEL1.PHD: LEVEL1.PHD is empty, and greltix takes an empty level for a "
                                 "missing one: it says \"File LEVEL1.PHD non trovato\" and changes nothing"}));
  const ProcessResult program = runGreltix(dir.path(), {"level1.phd"});
  // The whole output is compared, so an item line after the message would fail the test.
  EXPECT_EQ(program.standardOutput, "File LEVEL1.PHD non trovato\r\n");
}

TEST(PreviewLevelTest, AMissingLibraryIsTakenAsEmptyAsTheProgramMakesIt) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/L"});
  EXPECT_EQ(exitOf(result), 1);
  // R4L is the first item of kLunghi, so an empty library stops the run at once, on the first
  // entry it looks for.
  EXPECT_NE(result.standardOutput.find("  R4L     RUN STOPS        STOP: R4.org is not in user.mod\n"),
            std::string::npos)
      << result.standardOutput;
  EXPECT_NE(result.standardError.find("user.mod does not exist: greltix would create it empty"), std::string::npos);
  EXPECT_FALSE(dir.contains("user.mod")) << "the preview created the library";
}

TEST(PreviewLevelTest, WarnsWhenTheProgramWouldFindAnOptionInTheLevelsName) {
  TempDir dir;
  dir.writeFile("lev/LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  // In upper case the path reads LEV/LEVEL1.PHD, where the separator and the next letter form /L.
  // The preview still follows the /t it was given, and the warning leaves its exit status at 0.
  const ProcessResult result = runLib(dir, {"preview", "lev/LEVEL1.PHD", "/t"});
  EXPECT_EQ(exitOf(result), 0);
  EXPECT_NE(result.standardError.find("\"greltix lev/LEVEL1.PHD /T\" would find /L in the level's name and apply "
                                      "Lunghi"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardOutput.find("set Totale (/T)"), std::string::npos);
}

}  // namespace
}  // namespace greltix::test
