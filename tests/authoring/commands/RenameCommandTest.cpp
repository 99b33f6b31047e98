// SPDX-License-Identifier: MIT
// greltix-lib rename: the name bytes of the tag alone change, and the
// refusals that leave the library as it was.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

const ByteString kD1Org = textureEntry("D1.org", {"abcd", "efgh"});
const ByteString kD1Mod = textureEntry("D1.mod", {"ABCD", "EFGH"});
const ByteString kNote = "; a note between entries\r\n"s;

class RenameCommandTest : public testing::Test {
 protected:
  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }
  TempDir dir;
};

struct RefusalCase {
  const char* name;
  ByteString library;
  std::vector<std::string> arguments;
  int exitStatus;
  std::string message;                    ///< standard error's first line, after "greltix-lib COMMAND: "
  std::vector<std::string> otherFiles{};  ///< files beside the library
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RenameRefusalTest : public RenameCommandTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RenameRefusalTest, LeavesTheLibraryAsItWas) {
  const RefusalCase& c = GetParam();
  dir.writeFile("user.mod", c.library);
  for (const std::string& other : c.otherFiles) dir.writeFile(other, "a note");
  const ProcessResult refused = run(c.arguments);
  EXPECT_EQ(exitOf(refused), c.exitStatus) << refused.standardError;
  const std::string first = refused.standardError.substr(0, refused.standardError.find('\n'));
  EXPECT_EQ(first, "greltix-lib " + c.arguments.front() + ": " + c.message);
  EXPECT_TRUE(dir.readFile("user.mod") == c.library);
}

INSTANTIATE_TEST_SUITE_P(
    Renames, RenameRefusalTest,
    testing::Values(
        RefusalCase{"RenameToANameFoundEarlier",
                    kD1Org + kD1Mod,
                    {"rename", "user.mod", "D1.mod", "d1.org"},
                    1,
                    "user.mod: the lookup finds \"d1.org\" at 1, before \"D1.mod\" at 31: the renamed entry would "
                    "never be used; nothing was renamed"},
        RefusalCase{"RenameToANameFoundLater",
                    kD1Org + kD1Mod,
                    {"rename", "user.mod", "D1.org", "D1.MOD"},
                    1,
                    "user.mod: the lookup finds \"D1.MOD\" at 31, after \"D1.org\" at 1: the renamed entry would be "
                    "found instead of it; nothing was renamed"},
        RefusalCase{"RenameToATooLongName",
                    kD1Org,
                    {"rename", "user.mod", "D1.org", "D1-extra-long.org"},
                    2,
                    "the entry name \"D1-extra-long.org\" has 17 bytes; a library holds at most 12 (it would be cut "
                    "to \"D1-extra-lon\")"},
        RefusalCase{"RenameATextureToAColourName",
                    kD1Org,
                    {"rename", "user.mod", "D1.org", "color1.org"},
                    1,
                    "the built-in sets use \"color1.org\" as a colour entry, not a texture entry"},
        RefusalCase{"RenameANameThatIsNotThere",
                    kD1Org,
                    {"rename", "user.mod", "D2.org", "D3.org"},
                    1,
                    "D2.org is not in user.mod; nothing was renamed"},
        // The lookup reads a length field of 0 as no entry: there is nothing to rename.
        RefusalCase{"RenameAnEntryTheLookupReadsAsMissing",
                    kD1Org + entryHead("Z0.org", 0) + kD1Mod,
                    {"rename", "user.mod", "z0.ORG", "Z9.org"},
                    1,
                    "z0.ORG has a length field of 0, which reads as missing (tag at position 31); nothing was "
                    "renamed"},
        // A new name that names a file here is a library given in the wrong place.
        RefusalCase{"RenameToTheNameOfAFile",
                    kD1Org,
                    {"rename", "user.mod", "D1.org", "notes.txt"},
                    2,
                    "the entry name \"notes.txt\" names a file here: the library comes first, then the entry's name",
                    {"notes.txt"}},
        RefusalCase{"RenameShadowingALaterDuplicate",
                    kD1Org + textureEntry("D1.ORG", {"zzzz"}),
                    {"rename", "user.mod", "D1.org", "D2.org"},
                    1,
                    "warning: the later entry \"D1.ORG\" at 31 has the tag of \"D1.org\": the lookup finds it for "
                    "\"D1.org\" once this one is renamed"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RenameCommandTest, RenameChangesTheNameBytesOfTheTagAlone) {
  const ByteString library = kNote + kD1Org + kD1Mod;
  dir.writeFile("user.mod", library);
  const ProcessResult renamed = run({"rename", "user.mod", "d1.org", "D4.org"});
  EXPECT_EQ(exitOf(renamed), 0) << renamed.standardError;
  // D1 has lost its .org: the sets that stopped at a later item stop at D1 now.
  EXPECT_EQ(renamed.standardOutput, "renamed \"d1.org\" at position " + std::to_string(kNote.size() + 1) +
                                        " to \"D4.org\" in user.mod\n"
                                        "greltix /T now stops at D1, not at D2: D1.org is not in user.mod\n"
                                        "greltix /P now stops at D1, not at D2: D1.org is not in user.mod\n"
                                        "greltix /S now stops at D1, not at D6: D1.org is not in user.mod\n");
  ByteString expected = library;
  expected.replace(kNote.size() + 1, 12, "D4.org      ");
  EXPECT_TRUE(dir.readFile("user.mod") == expected);
  // Spelling a name again in other letters is no shadowing: it is the same tag.
  EXPECT_EQ(exitOf(run({"rename", "user.mod", "D4.org", "d4.ORG"})), 0);
  expected.replace(kNote.size() + 1, 12, "d4.ORG      ");
  EXPECT_TRUE(dir.readFile("user.mod") == expected);
}

// A name the sets look up, renamed away and back: the sets stop at its item,
// then no longer; the entry is renamed either way (the author's library).
TEST_F(RenameCommandTest, SaysWhereTheSetsNowStopAndWhenTheyNoLongerDo) {
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult away = run({"rename", "user.mod", "D3.mod", "ABCDEFGHIJKL"});
  EXPECT_EQ(exitOf(away), 0) << away.standardError;
  EXPECT_TRUE(holdsLinesInOrder(away.standardOutput, {"greltix /T now stops at D3: D3.mod is not in user.mod",
                                                      "greltix /P now stops at D3: D3.mod is not in user.mod"}))
      << away.standardOutput;
  EXPECT_EQ(away.standardOutput.find("/S"), std::string::npos) << "Sotto has no D3";
  const ProcessResult check = runLib(dir, {"check", "/T"});
  EXPECT_NE(check.standardOutput.find("  Totale: the run stops at D3 with STOP"), std::string::npos);

  const ProcessResult back = run({"rename", "user.mod", "ABCDEFGHIJKL", "D3.mod", "--json"});
  EXPECT_EQ(exitOf(back), 0) << back.standardError;
  const JsonParse parsed = parseJson(back.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& stops = (*parsed.value)["stops"].array();
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0]["option"].string(), "/T");
  EXPECT_EQ(stops[0]["before"].string(), "D3");
  EXPECT_TRUE(stops[0]["now"].isNull());
  EXPECT_TRUE(stops[0]["reason"].isNull());
  EXPECT_EQ(stops[1]["name"].string(), "Parziale");
  EXPECT_EQ(run({"rename", "user.mod", "D3.mod", "ABCDEFGHIJKL"}).standardOutput.find("no longer"), std::string::npos);
  const ProcessResult mended = run({"rename", "user.mod", "ABCDEFGHIJKL", "D3.mod"});
  EXPECT_EQ(mended.standardOutput.substr(mended.standardOutput.find('\n') + 1),
            "greltix /T no longer stops (it stopped at D3)\n"
            "greltix /P no longer stops (it stopped at D3)\n");
}

// On Linux the library's name is found as greltix finds it, with \ between
// directories: a library named like an entry that the lookup finds is no
// swapped argument.
TEST_F(RenameCommandTest, ALibraryInADirectoryNamedWithABackslashIsTheLibrary) {
  dir.writeFile("data/R1.mod", kD1Org + kD1Mod);
  const ProcessResult renamed = run({"rename", "data\\R1.mod", "D1.mod", "X1.mod"});
  EXPECT_EQ(exitOf(renamed), 0) << renamed.standardError;
  EXPECT_EQ(renamed.standardOutput.rfind("renamed \"D1.mod\" at position 31 to \"X1.mod\" in data/R1.mod\n", 0), 0u)
      << renamed.standardOutput;
  EXPECT_EQ(dir.readFile("data/R1.mod").substr(30, 14), ">X1.mod      <");
  // One that is not there is still an entry's name in the library's place.
  EXPECT_EQ(exitOf(run({"rename", "data\\R2.mod", "D1.mod", "X1.mod"})), 2);
}

TEST_F(RenameCommandTest, ALaterDuplicateIsRenamedOverOnlyWhenForced) {
  const ByteString library = kD1Org + textureEntry("D1.ORG", {"zzzz"});
  dir.writeFile("user.mod", library);
  EXPECT_EQ(exitOf(run({"rename", "user.mod", "D1.org", "D2.org"})), 1);
  EXPECT_TRUE(dir.readFile("user.mod") == library);
  EXPECT_EQ(exitOf(run({"rename", "user.mod", "D1.org", "D2.org", "--force"})), 0);
  EXPECT_EQ(dir.readFile("user.mod").substr(0, 14), ">D2.org      <");
}

}  // namespace
}  // namespace greltix::test
