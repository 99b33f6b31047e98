// SPDX-License-Identifier: MIT
// greltix-lib preview against the program itself: for the same level and
// library, the preview's result for each item must be greltix's, the copy
// it saves must be the level greltix leaves, and the places it says it
// writes must be exactly the bytes greltix changes. The level file the
// preview reads stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// One run of one set on one sample level, shared by both PreviewTest tests. The expected results
// are not written out: they follow from items and exceptions, so a case names only the items that
// depart from "replaced". An empty exceptions map therefore claims that the whole set applies.
struct PreviewCase {
  const char* name;
  std::string levelName;
  std::string option;
  // The order counts: expected results are built by walking this list, and a "stop" cuts it at
  // that item.
  Items items;
  /// Items whose result is not "replaced", with their result; the run
  /// reaches no item after a "stop".
  std::map<std::string, std::string> exceptions;
  /// Changes to the sample files, made before both runs.
  ByteString (*level)(ByteString);
  ByteString (*library)(ByteString);
};

// GoogleTest finds this by argument-dependent lookup. Without it a struct that has no operator<<
// appears in test output as a dump of its raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

// Stands in the table where a case leaves a sample file as it is. The function pointers are called
// without a null check, so a case needs a function even for no change.
ByteString same(ByteString bytes) { return bytes; }

// One byte changed inside the D2 and L1 blocks and inside the color1 bytes,
// so that none of the three occurs in the level any more.
ByteString withoutD2L1Color1(ByteString level) {
  // pixelPosition counts from 1, as the positions in the preview's output do, hence the - 1 for
  // the string index. XOR with a mask that is not 0 changes the byte whatever value the sample
  // holds there, which a plain assignment would not ensure.
  level[pixelPosition(0, 120 + 5, 40 + 3) - 1] ^= 0x55;
  level[pixelPosition(7, 100 + 7, 60 + 9) - 1] ^= 0x55;
  // Position 541075 counted from 1, so index 541074.
  level[541065 + 10 - 1] ^= 0x20;
  return level;
}

// Entries in front of the library shadow those behind them: a D4.mod of
// another shape, and an R1.org with a length field of 0.
ByteString withSkippedD4AndMissingR1(ByteString library) {
  // The new entries must come first in the concatenation: put behind the library they would be the
  // shadowed ones and change nothing. D4.mod becomes 9 rows of 8 bytes while the library's own
  // D4.org stays, so the two headers differ and D4 is "skipped". The R1.org head with length 0 has
  // no rows after it, and the run stops there.
  return textureEntry("D4.mod", std::vector<ByteString>(9, ByteString(8, 'x'))) + entryHead("R1.org", 0) + library;
}

// The same shadowing for a colour entry. Used with /S, it lets the textures ahead of color2 be
// written before the run stops, so the saved copy must hold a partly applied set.
ByteString withMissingColor2Mod(ByteString library) { return entryHead("color2.mod", 0) + library; }

// The first five cases run each set on an untouched sample and expect every item to be replaced.
// The rest bring in the other results: blocks that are not in the level, headers that differ, and
// a stop among the textures or among the colours. An item in exceptions that lies behind a "stop"
// would have no effect, because the expected results end there.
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

// Greltix patches its level in place, so it gets a directory of its own. If the two shared one,
// the preview would read a level that is patched already. GoogleTest builds a new fixture for each
// test and parameter, so no files carry over between cases.
class PreviewTest : public testing::TestWithParam<PreviewCase> {
 protected:
  TempDir programDir;
  TempDir previewDir;
};

// Greltix runs first and is checked against the case table; only then is the preview held against
// both the table and the level greltix left. A wrong table entry or a changed sample thus fails at
// the ASSERT on greltix's results, before the preview is blamed for it.
TEST_P(PreviewTest, AgreesWithARealRun) {
  const PreviewCase& c = GetParam();
  const ByteString level = c.level(readSample(c.levelName));
  const ByteString library = c.library(readSample("user.mod"));
  Results expected;
  for (const std::string& item : c.items) {
    const auto exception = c.exceptions.find(item);
    expected.push_back(exception == c.exceptions.end() ? "replaced" : exception->second);
    // The break comes after the push, so the stopping item counts as reached. In
    // ColourStopAfterTheTextures the list is "replaced" for the items before color2, then one
    // "stop", and nothing for those behind it.
    if (expected.back() == "stop") break;
  }

  programDir.writeFile(c.levelName, level);
  programDir.writeFile("user.mod", library);
  const ProcessResult program = runGreltix(programDir.path(), {c.levelName, c.option});
  // The status is 0 in the cases that stop as well, so it only shows that the program ran. How the
  // run went has to be read from its output.
  ASSERT_EQ(program.exitStatus, 0);
  const ByteString patched = programDir.readFile(c.levelName);
  ASSERT_EQ(greltixResults(program.standardOutput), expected) << program.standardOutput;

  previewDir.writeFile(c.levelName, level);
  previewDir.writeFile("user.mod", library);
  const ProcessResult preview = runLib(previewDir, {"preview", c.levelName, c.option, "--save", "copy.phd"});
  // The preview exits with 0 only when the whole set is replaced. LevelMissingSomeBlocks reaches
  // its last item and still expects 1, because three of its items have nothing to replace.
  const bool allApply = expected.size() == c.items.size() && c.exceptions.empty();
  EXPECT_EQ(exitOf(preview), allApply ? 0 : 1) << preview.standardError;
  const PreviewLines lines = readPreview(preview.standardOutput);
  EXPECT_EQ(lines.results, expected) << preview.standardOutput;
  // The reached items are the leading part of the set, as long as the expected results, with a
  // stopping item as the last one. The line below counts the remainder.
  EXPECT_EQ(lines.reachedItems, Items(c.items.begin(), c.items.begin() + static_cast<long>(expected.size())));
  EXPECT_EQ(lines.notReached, c.items.size() - expected.size());

  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole levels, which EXPECT_EQ
  // would do.
  EXPECT_TRUE(previewDir.readFile("copy.phd") == patched) << "the saved copy is not the level greltix leaves";
  EXPECT_TRUE(previewDir.readFile(c.levelName) == level) << "the preview changed the level file";
  // The left side holds the positions the preview names, the right side those whose byte differs
  // afterwards. They agree only while each byte written differs from the one it replaces: a .mod
  // block that shared a byte with the level at the same place would leave a position on the left
  // alone.
  EXPECT_TRUE(lines.written == changedPositions(level, patched))
      << lines.written.size() << " positions written by the preview, " << changedPositions(level, patched).size()
      << " bytes changed by greltix";
}

// --json tells the run the text tells, and on the sample every write lies
// in the texture pages or the palette.
TEST_P(PreviewTest, JsonTellsWhatTheTextTells) {
  const PreviewCase& c = GetParam();
  previewDir.writeFile(c.levelName, c.level(readSample(c.levelName)));
  previewDir.writeFile("user.mod", c.library(readSample("user.mod")));
  // Neither run has --save, so both read the same unchanged files, and the JSON must give null for
  // the copy.
  const ProcessResult text = runLib(previewDir, {"preview", c.levelName, c.option});
  const ProcessResult json = runLib(previewDir, {"preview", c.levelName, c.option, "--json"});
  EXPECT_EQ(exitOf(json), exitOf(text));
  const JsonParse parsed = parseJson(json.standardOutput);
  // An ASSERT, because the value is dereferenced right after it.
  ASSERT_TRUE(parsed.value) << parsed.error << "\n" << json.standardOutput;
  const JsonValue& document = *parsed.value;
  EXPECT_EQ(document["set"]["option"].string(), c.option);
  EXPECT_EQ(document["level"].string(), c.levelName);
  EXPECT_EQ(document["library"].string(), "user.mod");
  EXPECT_TRUE(document["tr1"].boolean());
  EXPECT_TRUE(document["tr1Reason"].isNull());
  EXPECT_TRUE(document["copy"].isNull());

  const PreviewLines lines = readPreview(text.standardOutput);
  Results results;
  Items reached;
  std::set<std::size_t> written;
  std::size_t notReached = 0;
  const auto& items = document["items"].array();
  // The JSON lists the items that are not reached too, so its length is that of the whole set even
  // after a stop. The loop indexes c.items with the same i and needs the sizes to match.
  ASSERT_EQ(items.size(), c.items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const JsonValue& item = items[i];
    EXPECT_EQ(item["item"].string(), c.items[i]);
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // name starts with "color".
    const bool colour = c.items[i].rfind("color", 0) == 0;
    EXPECT_EQ(item["kind"].string(), colour ? "colour" : "texture");
    const std::string outcome = item["outcome"].string();
    // These items are counted and otherwise left out, so that results and reached have the same
    // shape as the lists read from the text, which end with the stopping item.
    if (outcome == "not reached") {
      ++notReached;
      continue;
    }
    reached.push_back(c.items[i]);
    // The JSON and the text use different words for two outcomes. These are mapped to the words of
    // the text; "replaced" and "skipped" are the same in both and pass through.
    results.push_back(outcome == "not found" ? "not replaced" : outcome == "stopped" ? "stop" : outcome);
    if (outcome == "not found") {
      // The sentence of the text, which says what the level lacks.
      const std::string org = item["org"].string();
      const std::string reason =
          colour ? "the bytes of " + org + " are not in the level" : "the block of " + org + " is not in the level";
      EXPECT_EQ(item["reason"].string(), reason);
      EXPECT_NE(text.standardOutput.find("NOT REPLACED     " + reason), std::string::npos) << text.standardOutput;
    }
    for (const JsonValue& write : item["writes"].array()) {
      // Each write is spread into its single positions, so that the two outputs can be compared
      // however they group them. D1 is 32 x 32 at position 9: its first row adds 9 to 40, the next
      // one, 256 further on, 265 to 296, and the whole block 1024 positions.
      for (std::int64_t k = 0; k < write["length"].integer(); ++k) {
        written.insert(static_cast<std::size_t>(write["position"].integer() + k));
      }
      for (const JsonValue& section : write["sections"].array()) {
        if (colour) {
          EXPECT_EQ(section.string(), "palette");
        } else {
          EXPECT_EQ(section.string().rfind("texture page ", 0), 0u) << section.string();
        }
      }
      EXPECT_TRUE(write["sound"].boolean());
    }
    EXPECT_TRUE(item["errors"].array().empty());
  }
  EXPECT_EQ(results, lines.results);
  EXPECT_EQ(reached, lines.reachedItems);
  EXPECT_EQ(notReached, lines.notReached);
  EXPECT_TRUE(written == lines.written) << written.size() << " positions in the JSON, " << lines.written.size()
                                        << " in the text";
  EXPECT_EQ(document["replaced"].integer(), std::count(results.begin(), results.end(), "replaced"));

  const JsonValue& end = document["end"];
  // The empty check must come first, since back() on an empty vector is undefined.
  const bool stops = !results.empty() && results.back() == "stop";
  EXPECT_EQ(end["how"].string(), stops ? "stop" : "normal");
  EXPECT_TRUE(end["failure"].isNull());
  if (stops) {
    EXPECT_EQ(end["item"].string(), reached.back());
    EXPECT_EQ(end["text"].string(), "STOP");
  } else {
    EXPECT_TRUE(end["item"].isNull());
  }
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores, or GoogleTest refuses it.
INSTANTIATE_TEST_SUITE_P(Runs, PreviewTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// What the caller may write decides greltix's run: a level it may only read
// fails at the first write, a library it may only read is read all the
// same. Preview and greltix run as the same unprivileged user.
struct AccessCase {
  const char* name;
  std::filesystem::perms level;
  std::optional<std::filesystem::perms> library;  ///< none: there is no library, and no right to create one
  // The status expected of the preview. A value other than 0 also makes the test look for the
  // access error in greltix's own output and for a level left unchanged.
  int exitStatus;
  std::vector<std::string> previewLines;  ///< in this order
  std::string warnings;                   ///< the preview's whole standard error
  // An item greltix fails in is reached but has no result, and counts as an empty string. So {""}
  // means a failure inside the first item, and {} a failure before any item.
  Results greltix;                        ///< greltix's result for each item it reaches
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

using std::filesystem::perms;
// Mode 0644. The cases count on the unprivileged user not being the file's owner: for that user
// the level can then be read but not written, though the owner's write bit is set.
constexpr perms kReadable = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
constexpr perms kWritable = kReadable | perms::group_write | perms::others_write;

// Number and message together, as the preview and check print them. The table below and the check
// --level test both build their expected lines from it.
const std::string kAccessFailure = "failure 75 \"Errore di accesso al percorso di ricerca del file\"";

class PreviewAccessTest : public testing::TestWithParam<AccessCase> {};

// Both programs run in one directory here, so the order matters: the preview goes first and the
// level is compared before greltix starts, because greltix does patch it in the case where it may
// write.
TEST_P(PreviewAccessTest, AgreesWithTheProgramRunByTheSameUser) {
  const AccessCase& c = GetParam();
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", level);
  // A file apart from level and library, used only to find out whether a process can be run
  // without the right to write. Where it cannot, for instance because the test may not change
  // user, the test is skipped, as the permission bits would prove nothing.
  dir.writeFile("probe", "");
  dir.setMode("LEVEL1.PHD", c.level);
  if (c.library) {
    dir.writeFile("user.mod", readSample("user.mod"));
    dir.setMode("user.mod", *c.library);
  }
  // The case without a library relies on this giving the other user no right to create files in
  // the directory; otherwise greltix could make user.mod and would not fail at start-up.
  dir.openToEveryone();
  if (!canRunUnprivileged(dir.pathOf("probe"))) GTEST_SKIP() << "cannot take the right to write away";

  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"preview", "LEVEL1.PHD", "/T"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult preview = runProcess(request);
  EXPECT_EQ(preview.exitStatus, c.exitStatus) << preview.standardError;
  EXPECT_EQ(preview.standardError, c.warnings);
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput, c.previewLines));
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level) << "the preview changed the level";

  const ProcessResult program = runGreltix(dir.path(), {"LEVEL1.PHD", "/T"}, true);
  EXPECT_EQ(greltixResults(program.standardOutput), c.greltix) << program.standardOutput;
  // In the case that succeeds greltix has patched the level by now, so the comparison with the
  // original bytes belongs to the failing cases only.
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

// check --level runs the sets as preview does: on a level greltix may not
// write, its run stops at the first write, whatever the entries say.
TEST(CheckLevelAccessTest, ALevelGreltixMayNotWriteStopsTheRunAtItsFirstWrite) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  dir.writeFile("probe", "");
  dir.setMode("LEVEL1.PHD", kReadable);
  dir.openToEveryone();
  if (!canRunUnprivileged(dir.pathOf("probe"))) GTEST_SKIP() << "cannot take the right to write away";

  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"check", "/P", "--level", "LEVEL1.PHD"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult check = runProcess(request);
  EXPECT_EQ(check.exitStatus, 1) << check.standardOutput;
  EXPECT_EQ(check.standardError,
            "greltix-lib check: warning: LEVEL1.PHD may not be written by you (permission denied): greltix opens it "
            "for reading only and fails at its first write to it\n");
  // The entries themselves are fine, so D1 is still "ready"; only the lines about the level tell
  // of the failure. The item after D1 must be "not reached", as in a preview, and not judged on
  // its own.
  EXPECT_TRUE(holdsLinesInOrder(check.standardOutput,
                                {"  D1      ready          D1.org 32 x 32 at 15331, D1.mod 32 x 32 at 51968",
                                 "                         in LEVEL1.PHD: the run stops here with " + kAccessFailure +
                                     ": greltix may not write LEVEL1.PHD (permission denied)",
                                 "                         in LEVEL1.PHD: not reached",
                                 "  Parziale on LEVEL1.PHD: the run stops at D1 with " + kAccessFailure}));
  // No item may claim a write, since the run fails at the first one.
  EXPECT_EQ(check.standardOutput.find("writes at position"), std::string::npos) << check.standardOutput;
}

// A level whose version word is another game's: the writes are shown as
// today, without sections, and nothing is judged.
TEST(PreviewLevelTest, ALevelOfAnotherGameIsPreviewedWithoutSections) {
  TempDir dir;
  ByteString level = readSample("LEVEL1.PHD");
  // The length 4 is needed because the literal holds zero bytes: without it the string would end
  // after \x2D, and replacing four bytes by one would shorten the level and move each later
  // position by three.
  level.replace(0, 4, ByteString("\x2D\0\0\0", 4));
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("user.mod", readSample("user.mod"));
  // Only the fixed beginning of the message. The reason that follows the last colon is left open,
  // which is why the checks below look for a prefix instead of comparing the whole text.
  const std::string warning =
      "the sections of LEVEL1.PHD that the writes land in cannot be named: not a Tomb Raider 1 level: ";

  const ProcessResult text = runLib(dir, {"preview", "LEVEL1.PHD", "/P"});
  EXPECT_EQ(exitOf(text), 0) << text.standardError;
  EXPECT_EQ(text.standardError.rfind("greltix-lib preview: warning: " + warning, 0), 0u) << text.standardError;
  // One newline means one warning for the whole run, not one for each item or write.
  EXPECT_EQ(std::count(text.standardError.begin(), text.standardError.end(), '\n'), 1);
  EXPECT_EQ(text.standardOutput.find("writes into"), std::string::npos) << text.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(text.standardOutput,
                                {"  D1      replaced         page 0 x 0 y 0, 32 x 32 (position 9); 1 pass",
                                 "Parziale on LEVEL1.PHD: 10 of 10 items replaced; the run ends normally"}));

  const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--json"});
  EXPECT_EQ(exitOf(json), 0);
  const JsonParse parsed = parseJson(json.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& document = *parsed.value;
  EXPECT_FALSE(document["tr1"].boolean());
  EXPECT_EQ(document["tr1Reason"].string().rfind("not a Tomb Raider 1 level: ", 0), 0u);
  ASSERT_EQ(document["warnings"].array().size(), 1u);
  EXPECT_EQ(document["warnings"][0].string().rfind(warning, 0), 0u);
  const JsonValue& first = document["items"][0];
  EXPECT_EQ(first["writes"][0]["position"].integer(), 9);
  // Null stands for "not judged". It must stay apart from false for sound and from an empty array
  // for sections, which would both be statements about the level.
  EXPECT_TRUE(first["writes"][0]["sections"].isNull());
  EXPECT_TRUE(first["writes"][0]["sound"].isNull());
  EXPECT_TRUE(first["sections"].isNull());
  EXPECT_TRUE(first["sound"].isNull());
  EXPECT_TRUE(first["errors"].array().empty());

  const ProcessResult check = runLib(dir, {"check", "/P", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(check), 0);
  EXPECT_EQ(check.standardError.rfind("greltix-lib check: warning: " + warning, 0), 0u) << check.standardError;
  EXPECT_TRUE(
      holdsLinesInOrder(check.standardOutput, {"                         in LEVEL1.PHD: writes at position 9"}));
}

// The run ends at the first write, which greltix may not make: the JSON
// names the failure, the item it ends in and the items never reached.
TEST(PreviewLevelTest, JsonTellsAFailureByItsNumber) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  dir.writeFile("probe", "");
  // Read permission only, for the owner too. This and the call after it must follow the writing of
  // the files, since the test could otherwise fail to write its own level.
  dir.setMode("LEVEL1.PHD", perms::owner_read | perms::group_read | perms::others_read);
  dir.openToEveryone();
  if (!canRunUnprivileged(dir.pathOf("probe"))) GTEST_SKIP() << "cannot take the right to write away";
  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"preview", "LEVEL1.PHD", "/L", "--json"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult preview = runProcess(request);
  EXPECT_EQ(preview.exitStatus, 1);
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error << "\n" << preview.standardOutput;
  const JsonValue& document = *parsed.value;
  EXPECT_EQ(document["end"]["how"].string(), "failure");
  EXPECT_EQ(document["end"]["failure"].integer(), 75);
  // R4L is the first item of /L, so the run ends in it with nothing replaced. The number stands
  // both at the end of the run and at the item itself.
  EXPECT_EQ(document["end"]["item"].string(), "R4L");
  EXPECT_EQ(document["items"][0]["outcome"].string(), "failed");
  EXPECT_EQ(document["items"][0]["failure"].integer(), 75);
  EXPECT_EQ(document["items"][0]["reason"].string(), "greltix may not write LEVEL1.PHD (permission denied)");
  EXPECT_EQ(document["items"][1]["outcome"].string(), "not reached");
  EXPECT_EQ(document["replaced"].integer(), 0);
}

// Scripts read the names of info --json and preview --json alike: a name
// is text, and one that is no valid UTF-8 has its bytes in hex beside it.
TEST(PreviewLevelTest, JsonNamesTheFilesAsTextOrByTheirBytes) {
  TempDir dir;
  // \xE9 followed by V and a lone \x85 are not valid UTF-8, while \xC3\xB6 is, so the three names
  // cover both forms. A hex escape takes in as many hex digits as follow it: V, the dot and P end
  // these, but a letter from A to F in their place would become part of the escape.
  const std::string level = "L\xE9VEL.PHD", library = "\x85.MOD", copy = "C\xC3\xB6PY.PHD";
  dir.writeFile("dir/" + level, readSample("LEVEL1.PHD"));
  dir.writeFile(library, readSample("user.mod"));
  const ProcessResult preview =
      runLib(dir, {"preview", "dir\\" + level, "/S", "--library", library, "--save", copy, "--json"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardError;
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& document = *parsed.value;
  // \xEF\xBF\xBD is U+FFFD, the replacement character, put in for the one bad byte. It does not
  // tell which byte that was, so the hex form spells out the whole path: 6469722F is "dir/", 4C is
  // L, and E9 is the byte that was replaced.
  EXPECT_EQ(document["level"].string(), "dir/L\xEF\xBF\xBDVEL.PHD");
  EXPECT_EQ(document["levelHex"].string(), "6469722F4CE956454C2E504844");
  EXPECT_EQ(document["library"].string(), "\xEF\xBF\xBD.MOD");
  EXPECT_EQ(document["libraryHex"].string(), "852E4D4F44");
  EXPECT_EQ(document["copy"].string(), copy);
  EXPECT_TRUE(document["copyHex"].isNull());
}

// greltix's command line ends a name at the first blank: it cannot be given these.
TEST(PreviewLevelTest, WarnsAboutNamesWithABlank) {
  TempDir dir;
  dir.writeFile("my level.phd", readSample("LEVEL1.PHD"));
  dir.writeFile("my lib.mod", readSample("user.mod"));
  const std::string levelWarning =
      "\"my level.phd\" holds a blank, and greltix's command line ends a name at the first one: greltix cannot be "
      "given this name (it would take \"MY\"); rename it without blanks";
  const std::string libraryWarning =
      "\"my lib.mod\" holds a blank, and greltix's command line ends a name at the first one: greltix cannot be "
      "given this name (it would take \"MY\"); rename it without blanks";
  const ProcessResult preview = runLib(dir, {"preview", "my level.phd", "/P", "--library", "my lib.mod", "--json"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardError;
  // The preview warns about the level first and then the library. check, further down, takes the
  // library as its main argument and warns the other way round. Both strings are compared whole,
  // so the order is part of what is tested.
  EXPECT_EQ(preview.standardError, "greltix-lib preview: warning: " + levelWarning +
                                       "\ngreltix-lib preview: warning: " + libraryWarning + "\n");
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  ASSERT_EQ((*parsed.value)["warnings"].array().size(), 2u);
  EXPECT_EQ((*parsed.value)["warnings"][0].string(), levelWarning);

  const ProcessResult check = runLib(dir, {"check", "my lib.mod", "/P", "--level", "my level.phd"});
  EXPECT_EQ(exitOf(check), 0);
  EXPECT_EQ(check.standardError,
            "greltix-lib check: warning: " + libraryWarning + "\ngreltix-lib check: warning: " + levelWarning + "\n");
  EXPECT_EQ(runLib(dir, {"preview", "my level.phd", "/P", "--library", "my lib.mod"}).standardOutput.find("blank"),
            std::string::npos)
      << "the warnings go to standard error";
}

TEST(PreviewLevelTest, AnEmptyLevelIsOneGreltixDoesNotFind) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", "");
  dir.writeFile("user.mod", readSample("user.mod"));
  // No option is given, and the summary shows that Parziale is then the set. The name in small
  // letters still finds the file and is reported in capitals, as greltix does.
  const ProcessResult preview = runLib(dir, {"preview", "level1.phd"});
  EXPECT_EQ(exitOf(preview), 1);
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput,
                                {"Parziale on LEVEL1.PHD: LEVEL1.PHD is empty, and greltix takes an empty level for a "
                                 "missing one: it says \"File LEVEL1.PHD non trovato\" and changes nothing"}));
  const ProcessResult program = runGreltix(dir.path(), {"level1.phd"});
  EXPECT_EQ(program.standardOutput, "File LEVEL1.PHD non trovato\r\n");
  // check --level finds the same problem, though the entries are fine.
  const ProcessResult check = runLib(dir, {"check", "/P", "--level", "level1.phd"});
  EXPECT_EQ(exitOf(check), 1);
  EXPECT_NE(check.standardError.find("LEVEL1.PHD is empty, and greltix takes an empty level for a missing one"),
            std::string::npos)
      << check.standardError;
  EXPECT_EQ(exitOf(runLib(dir, {"check", "/P"})), 0);
}

TEST(PreviewLevelTest, AMissingLibraryIsTakenAsEmptyAsTheProgramMakesIt) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // The directory lets greltix create user.mod here, unlike in NoLibraryAndNoRightToCreateIt, so
  // the run does start. With an empty library it stops at the first item of /L, which needs
  // R4.org.
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/L"});
  EXPECT_EQ(exitOf(result), 1);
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
  // The slash before LEVEL1 makes "/L" part of the path. Greltix would meet it and choose Lunghi,
  // while the preview keeps to the option it was given and only warns, so the status stays 0. The
  // option in small letters is taken as /T.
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
