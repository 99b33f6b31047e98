// SPDX-License-Identifier: MIT
// greltix-lib init, run as a program, against the program itself: the
// pass-over pairs it adds make greltix say "sostituzione NON eseguita" for
// their items, write nothing and go on; what was in the library before
// stays byte for byte; half pairs are completed only beside a pass-over; an
// empty level is refused; --json says the same as the text.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

/// The lines greltix's redirected output holds for each item, in order: the
/// name line and, after the counters, the result.
std::vector<std::string> resultLines(const ByteString& screen) {
  // Each returned string is a copy without its line ending, so a test can compare it whole against
  // the expected message.
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The end of each line is looked up in the loop condition, and the next search starts two past
  // it, after both bytes of the CR LF. Text after the last CR LF is dropped, so an unfinished
  // final line yields no result; empty output gives an empty list.
  for (std::size_t end; (end = screen.find("\r\n", start)) != ByteString::npos; start = end + 2) {
    const std::string line = screen.substr(start, end - start);
    // The message may stand anywhere in the line, since other text can come before it. rfind with
    // position 0 matches at the very start alone, so STOP counts as a result just when the line
    // begins with it.
    if (line.find("sostituzione") != std::string::npos || line.rfind("STOP", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// One set run on one sample level. The level name serves both to read the sample and to name its
// copy in the temporary directory; of the items, the test uses just their number, from which it
// works out the expected counts.
struct InitCase {
  const char* name;
  std::string levelName;
  std::string option;
  Items items;
};

// Found by googletest through argument-dependent lookup; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

class InitTest : public testing::TestWithParam<InitCase> {};

TEST_P(InitTest, GreltixPassesOverEveryItemAndChangesNothing) {
  const InitCase& c = GetParam();
  TempDir dir;
  dir.writeFile(c.levelName, readSample(c.levelName));
  const ProcessResult init = runLib(dir, {"init", "new.mod", c.option, "--level", c.levelName});
  EXPECT_EQ(exitOf(init), 0) << init.standardOutput << init.standardError;
  // Two entries are expected for each item, its .org and its .mod: a set of 6 items would have to
  // report 12 entries and 6 items.
  EXPECT_TRUE(holdsLinesInOrder(
      init.standardOutput,
      {"added " + std::to_string(2 * c.items.size()) + " pass-over entries to new.mod (a new file)",
       "greltix " + c.option + " on a copy of " + c.levelName + ": each of the " + std::to_string(c.items.size()) +
           " items given pass-overs says \"sostituzione NON eseguita\" and writes nothing "
           "(checked by running it)"}))
      << init.standardOutput;

  // The program runs in a directory of its own, so the level in the first one stays as init saw it
  // for check and preview below. The command line names no library, hence the copy under the name
  // user.mod.
  TempDir program;
  program.writeFile(c.levelName, readSample(c.levelName));
  program.writeFile("user.mod", dir.readFile("new.mod"));
  const ProcessResult run = runGreltix(program.path(), {c.levelName, c.option});
  const std::vector<std::string> lines = resultLines(run.standardOutput);
  // One result line per item shows that the run reached the end of the set. The whole output is
  // printed on a mismatch.
  ASSERT_EQ(lines.size(), c.items.size()) << run.standardOutput;
  for (const std::string& line : lines) {
    // The message is either the whole line or its end after a space; a STOP line, which
    // resultLines also collects, fails here.
    EXPECT_TRUE(line == "sostituzione NON eseguita" || line.ends_with(" sostituzione NON eseguita")) << line;
  }
  // Comparing inside EXPECT_TRUE keeps a failure from dumping the bytes of both levels, as
  // EXPECT_EQ would.
  EXPECT_TRUE(program.readFile(c.levelName) == readSample(c.levelName)) << "greltix changed the level";

  // check and preview call them passing over, and find nothing wrong.
  const ProcessResult check = runLib(dir, {"check", "new.mod", c.option});
  EXPECT_EQ(exitOf(check), 0) << check.standardOutput;
  // The leading comma and space pin the whole number: with 5 items, a report of 15 passing over
  // does not match.
  EXPECT_NE(check.standardOutput.find(", " + std::to_string(c.items.size()) + " passing over (no change)\n"),
            std::string::npos)
      << check.standardOutput;
  const ProcessResult preview = runLib(dir, {"preview", c.levelName, c.option, "--library", "new.mod"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardOutput;
  // The colon before the 0 does the same here, so "10 of" cannot pass for "0 of".
  EXPECT_NE(preview.standardOutput.find(": 0 of " + std::to_string(c.items.size()) + " items replaced; " +
                                        std::to_string(c.items.size()) +
                                        " pass over (no change); the run ends "
                                        "normally\n"),
            std::string::npos)
      << preview.standardOutput;
}

INSTANTIATE_TEST_SUITE_P(Sets, InitTest,
                         testing::Values(InitCase{"Totale", "LEVEL1.PHD", "/T", kTotale},
                                         InitCase{"Parziale", "LEVEL1.PHD", "/P", kParziale},
                                         InitCase{"Sotto", "LEVEL1.PHD", "/S", kSotto},
                                         InitCase{"Lunghi", "LEVEL1.PHD", "/L", kLunghi},
                                         InitCase{"Gym", "GYM.PHD", "/G", kGym}),
                         [](const auto& test) { return std::string(test.param.name); });

// googletest builds a new fixture for each test, so every test starts with its own directory
// holding the level and no my.mod.
class InitLibraryTest : public testing::Test {
 protected:
  void SetUp() override { dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD")); }
  // Returns the result unchecked because some tests expect status 1. Repeated calls within a test
  // work on the same my.mod, which is how a second run sees what the first one added.
  ProcessResult init(const std::string& option) {
    return runLib(dir, {"init", "my.mod", option, "--level", "LEVEL1.PHD"});
  }
  TempDir dir;
};

// The author's D1 pair and a note stay as they are; greltix replaces D1 and
// passes over the rest.
TEST_F(InitLibraryTest, ExistingEntriesAreNeverTouched) {
  const ByteString own = "; my notes\r\n"s;
  // The block is taken from the level itself, so that greltix finds D1.org there and has something
  // to replace.
  const ByteString block = rectangleOf(readSample("LEVEL1.PHD"), 0, 0, 0, 32, 32);
  std::vector<ByteString> rows;
  // Cuts the 1024 bytes into rows of 32: row 1 holds bytes 32 to 63.
  for (std::size_t k = 0; k < 32; ++k) rows.push_back(block.substr(32 * k, 32));
  const ByteString d1 = textureEntry("D1.org", rows);
  const ByteString before = own + d1 + textureEntry("D1.mod", std::vector<ByteString>(32, ByteString(32, '\x11')));
  dir.writeFile("my.mod", before);
  const ProcessResult added = init("/P");
  EXPECT_EQ(exitOf(added), 0) << added.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(added.standardOutput, {"  D1      has its entries",
                                                       "  D2      passes over    added D2.org and D2.mod, a pass-over "
                                                       "pair"}));
  // The old bytes must be the exact beginning of the new file, so additions may only follow them.
  const ByteString after = dir.readFile("my.mod");
  EXPECT_TRUE(after.substr(0, before.size()) == before) << "what was there changed";

  // Nothing more to add: the library stays as it is.
  const ProcessResult again = init("/P");
  EXPECT_EQ(exitOf(again), 0);
  EXPECT_TRUE(holdsLinesInOrder(again.standardOutput, {"nothing added to my.mod"}));
  EXPECT_TRUE(dir.readFile("my.mod") == after);

  TempDir program;
  program.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  program.writeFile("user.mod", after);
  const ProcessResult run = runGreltix(program.path(), {"LEVEL1.PHD", "/P"});
  const std::vector<std::string> lines = resultLines(run.standardOutput);
  ASSERT_EQ(lines.size(), kParziale.size());
  EXPECT_EQ(lines.front(), "sostituzione eseguita");
  // Exactly 1024 changed positions means that D1's block changed in full and that the other items
  // wrote nothing. It also relies on no byte of the original block being 0x11 already.
  EXPECT_EQ(changedPositions(readSample("LEVEL1.PHD"), program.readFile("LEVEL1.PHD")).size(), 32u * 32u);
}

// R4 and R4L both look up R4.org: init for one set completes the other's
// item beside the pass-over R4.org, never beside an author's R4.org.
TEST_F(InitLibraryTest, ASharedOrgIsCompletedOnlyBesideAPassOver) {
  // Puts the pass-over R4.org into my.mod, on which the next step depends, hence ASSERT.
  ASSERT_EQ(exitOf(init("/T")), 0);
  const ProcessResult lunghi = init("/L");
  EXPECT_EQ(exitOf(lunghi), 0) << lunghi.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(lunghi.standardOutput, {"  R4L     passes over    added R4L.mod beside the pass-over "
                                                        "R4.org",
                                                        "added 4 pass-over entries to my.mod"}));

  // Replaces the library built above, so R4.org now holds the author's rows instead of a
  // pass-over.
  dir.writeFile("my.mod", textureEntry("R4.org", {"abcd", "efgh"}) + textureEntry("R4.mod", {"ABCD", "EFGH"}));
  const ProcessResult left = init("/L");
  // Status 1 goes with a run that still stops, yet init does not give up at R4L: R5L further on
  // gets its pair all the same.
  EXPECT_EQ(exitOf(left), 1) << left.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(
      left.standardOutput,
      {"  R4L     left as it is  R4.org is there (R4.org is R4's too), R4L.mod is not: greltix would stop at the "
       "item; init adds no pass-over beside an .org of yours, which greltix may find: add R4L.mod, the block as it "
       "should be",
       "  R5L     passes over    added R5.org and R5L.mod, a pass-over pair",
       "Lunghi on LEVEL1.PHD with my.mod: the run stops at R4L with STOP"}))
      << left.standardOutput;
}

TEST_F(InitLibraryTest, AModOfTheAuthorsGetsNoPassOverOrg) {
  // The reverse half pair: the .mod is there and the .org is missing.
  dir.writeFile("my.mod", textureEntry("D1.mod", {"abcd"}));
  const ProcessResult left = init("/P");
  EXPECT_EQ(exitOf(left), 1);
  EXPECT_TRUE(holdsLinesInOrder(left.standardOutput,
                                {"  D1      left as it is  D1.mod is there, D1.org is not: greltix would stop at the "
                                 "item; init adds no pass-over beside a .mod of yours: add D1.org, the block as the "
                                 "level holds it",
                                 "Parziale on LEVEL1.PHD with my.mod: the run stops at D1 with STOP"}));
}

// greltix takes an empty level for a missing one and runs no item: there is nothing to prove on.
TEST_F(InitLibraryTest, AnEmptyLevelIsRefusedAndNothingWritten) {
  dir.writeFile("EMPTY.PHD", "");
  const ProcessResult empty = runLib(dir, {"init", "my.mod", "/P", "--level", "EMPTY.PHD", "--json"});
  EXPECT_EQ(exitOf(empty), 1);
  // Even with --json a refusal prints no document; the reason goes to standard error as plain
  // text.
  EXPECT_EQ(empty.standardOutput, "");
  EXPECT_EQ(empty.standardError,
            "greltix-lib init: EMPTY.PHD is empty, and greltix takes an empty level for a missing one: it runs no "
            "item\n");
  EXPECT_FALSE(dir.contains("my.mod"));
}

TEST_F(InitLibraryTest, JsonSaysWhatWasAddedAndWhereTheRunStops) {
  // Half a pair for D1 gives one document with both outcomes: the first item left alone, the
  // second given a pair.
  dir.writeFile("my.mod", textureEntry("D1.mod", {"abcd"}));
  const ProcessResult result = runLib(dir, {"init", "my.mod", "/P", "--level", "LEVEL1.PHD", "--json"});
  EXPECT_EQ(exitOf(result), 1) << result.standardError;
  const JsonParse parsed = parseJson(result.standardOutput);
  // Stops the test before the missing value would be dereferenced.
  ASSERT_TRUE(parsed.value) << parsed.error << result.standardOutput;
  const JsonValue& document = *parsed.value;
  EXPECT_EQ(document["library"].string(), "my.mod");
  EXPECT_FALSE(document["newFile"].boolean());
  EXPECT_EQ(document["set"]["option"].string(), "/P");
  const auto& items = document["items"].array();
  ASSERT_EQ(items.size(), kParziale.size());
  EXPECT_EQ(items[0]["step"].string(), "left");
  EXPECT_TRUE(items[0]["added"].array().empty());
  EXPECT_NE(items[0]["reason"].string().find("D1.mod is there, D1.org is not"), std::string::npos);
  EXPECT_EQ(items[1]["step"].string(), "added pair");
  ASSERT_EQ(items[1]["added"].array().size(), 2u);
  EXPECT_EQ(items[1]["added"][0].string(), "D2.org");
  EXPECT_TRUE(items[1]["reason"].isNull());
  // Every item but D1 gets two entries: a set of 6 would give 10 entries here and 5 passing items
  // below.
  EXPECT_EQ(document["entriesAdded"].integer(), 2 * static_cast<std::int64_t>(kParziale.size() - 1));
  EXPECT_EQ(document["passing"].integer(), static_cast<std::int64_t>(kParziale.size() - 1));
  // The run stops at D1, so no item given pass-overs is reached: each was run on its own.
  EXPECT_EQ(document["provedInTheRun"].integer(), 0);
  EXPECT_EQ(document["stopsAt"].string(), "D1");
  EXPECT_EQ(document["failure"].integer(), 0x9006);
}

TEST_F(InitLibraryTest, NeedsTheSetAndTheLevel) {
  // A missing set or level gives status 2, apart from the 1 used above for a refused level or a
  // run that stops.
  EXPECT_EQ(exitOf(runLib(dir, {"init", "my.mod", "--level", "LEVEL1.PHD"})), 2);
  EXPECT_EQ(exitOf(runLib(dir, {"init", "my.mod", "/T"})), 2);
  EXPECT_FALSE(dir.contains("my.mod"));
}

}  // namespace
}  // namespace greltix::test
