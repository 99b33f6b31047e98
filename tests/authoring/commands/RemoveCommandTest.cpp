// SPDX-License-Identifier: MIT
// greltix-lib remove: what is left of the library, byte for byte, and the
// refusals that leave it as it was.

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
const ByteString kColourOrg = colourEntry("color1.org", "rgbRGB");
const ByteString kColourMod = colourEntry("color1.mod", "xyzXYZ");

class RemoveCommandTest : public testing::Test {
 protected:
  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }
  TempDir dir;
};

TEST_F(RemoveCommandTest, RemoveTakesOutEveryEntryOfTheNameAndNothingElse) {
  // A later D1.org, which greltix would find once the first is gone, goes too.
  const ByteString later = textureEntry("d1.ORG", {"zzzz"});
  dir.writeFile("user.mod", kD1Org + kNote + kColourOrg + later + kD1Mod + kColourMod);
  const ProcessResult removed = run({"remove", "user.mod", "D1.org", "color1.mod"});
  EXPECT_EQ(exitOf(removed), 0) << removed.standardError;
  EXPECT_EQ(removed.standardOutput,
            "removed \"D1.org\" at position 1 (30 bytes) from user.mod\n"
            "removed \"d1.ORG\" at position " +
                std::to_string(kD1Org.size() + kNote.size() + kColourOrg.size() + 1) +
                " (26 bytes) from user.mod\n"
                "removed \"color1.mod\" at position " +
                std::to_string(kD1Org.size() + kNote.size() + kColourOrg.size() + later.size() + kD1Mod.size() + 1) +
                " (24 bytes) from user.mod\n"
                "user.mod: 2 entries left in " +
                std::to_string(kNote.size() + kColourOrg.size() + kD1Mod.size()) +
                " bytes\n"
                // D1 has lost its .org: the sets that stopped at a later item stop at D1 now.
                "greltix /T now stops at D1, not at D2: D1.org is not in user.mod\n"
                "greltix /P now stops at D1, not at D2: D1.org is not in user.mod\n"
                "greltix /S now stops at D1, not at D6: D1.org is not in user.mod\n");
  EXPECT_TRUE(dir.readFile("user.mod") == kNote + kColourOrg + kD1Mod);
}

// The entry is the author's to remove; that the sets then stop is said, and the JSON holds the same.
TEST_F(RemoveCommandTest, SaysWhereTheSetsNowStop) {
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult removed = run({"remove", "user.mod", "D9.org", "--json"});
  EXPECT_EQ(exitOf(removed), 0) << removed.standardError;
  const JsonParse parsed = parseJson(removed.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& stops = (*parsed.value)["stops"].array();
  ASSERT_EQ(stops.size(), 2u);
  for (const JsonValue& stop : stops) {
    EXPECT_TRUE(stop["before"].isNull());
    EXPECT_EQ(stop["now"].string(), "D9");
    EXPECT_EQ(stop["reason"].string(), "D9.org is not in user.mod");
    EXPECT_EQ(stop["failure"].integer(), 0x9006);
  }
  EXPECT_EQ(stops[0]["option"].string(), "/T");
  EXPECT_EQ(stops[1]["option"].string(), "/P");

  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult text = run({"remove", "user.mod", "D9.org"});
  EXPECT_TRUE(holdsLinesInOrder(text.standardOutput, {"greltix /T now stops at D9: D9.org is not in user.mod",
                                                      "greltix /P now stops at D9: D9.org is not in user.mod"}))
      << text.standardOutput;
  // A set that stops at D9 already stops there still: nothing to say.
  EXPECT_EQ(run({"remove", "user.mod", "D9.mod"}).standardOutput.find("greltix /"), std::string::npos);
}

struct RefusalCase {
  const char* name;
  ByteString library;
  std::vector<std::string> arguments;
  int exitStatus;
  std::string message;                    ///< standard error's first line, after "greltix-lib COMMAND: "
  std::vector<std::string> otherFiles{};  ///< files beside the library
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RemoveRefusalTest : public RemoveCommandTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RemoveRefusalTest, LeavesTheLibraryAsItWas) {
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
    Removals, RemoveRefusalTest,
    testing::Values(
        RefusalCase{"RemoveANameThatIsNotThere",
                    kD1Org + kD1Mod,
                    {"remove", "user.mod", "D1.mod", "D2.org"},
                    1,
                    "D2.org is not in user.mod; nothing was removed"},
        RefusalCase{"RemoveATagInsideAnotherEntrysData",
                    colourEntry("color2.org", entryHead("D1.org", 4) + "abcd") + kD1Org,
                    {"remove", "user.mod", "D1.org"},
                    1,
                    "user.mod: the lookup finds \"D1.org\" at 19, inside the data of another entry: removing it "
                    "would damage that entry; nothing was removed"},
        // One tag, however its letters are written: the second would find nothing left.
        RefusalCase{"RemoveANameGivenTwice",
                    kD1Org + kD1Mod,
                    {"remove", "user.mod", "D1.org", "D1.mod", "d1.ORG"},
                    2,
                    "\"d1.ORG\" is named twice"},
        // The bytes either side of the entry taken out join into a tag of
        // D2.org, which the lookup then finds before the real one.
        RefusalCase{"RemoveChangingAnotherNamesLookup",
                    colourEntry("color1.org", "\x01\x02>D2.o") + kD1Org +
                        "rg      <\x04\x00\x00\x00"
                        "abcd"s +
                        textureEntry("D2.org", {"wxyz"}),
                    {"remove", "user.mod", "D1.org"},
                    1,
                    "user.mod: removing these would change what the lookup finds for \"D2.org\"; nothing was "
                    "removed"},
        RefusalCase{"RemoveTheNameOfAFile",
                    kD1Org,
                    {"remove", "user.mod", "D1.org", "notes.txt"},
                    2,
                    "the entry name \"notes.txt\" names a file here: the library comes first, then the entry's name",
                    {"notes.txt"}},
        RefusalCase{"RemoveSwapped",
                    kD1Org,
                    {"remove", "D1.org", "user.mod"},
                    2,
                    "the library \"D1.org\" is named as an entry is: the library comes first, then the entry's name"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
