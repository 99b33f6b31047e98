// SPDX-License-Identifier: MIT
// The tool finds a level and a library by greltix's own name rules and host
// resolution: for each directory of the table, preview names the files
// greltix uses, predicts greltix's result for every item, and saves the
// level greltix leaves; decoys under other spellings stay untouched. A
// library the tool creates gets the name greltix would give it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

// What a file of the table holds: the sample level or library, or a decoy
// that gives other results (its D1 block or D1.org entry is gone).
enum class Content { Level, DecoyLevel, Library, DecoyLibrary };

// Builds a file's content from the samples. Each decoy differs from its sample just enough to
// change the program's results, so a run that picks up the wrong spelling shows in the results and
// not merely in the names.
ByteString bytesOf(Content content) {
  switch (content) {
    case Content::Level: return readSample("LEVEL1.PHD");
    case Content::DecoyLevel: {
      ByteString level = readSample("LEVEL1.PHD");
      // pixelPosition counts from 1 and the string from 0, hence the - 1. XOR with a value other
      // than 0 changes the byte whatever it holds, so the block can no longer match.
      level[pixelPosition(0, 3, 3) - 1] ^= 0x55;  // inside the D1 block
      return level;
    }
    case Content::Library: return readSample("user.mod");
    // The lookup takes the first entry with a tag, and one whose length field is 0 reads as
    // missing. The empty D1.org in front therefore hides the sample's own D1.org behind it, and
    // the run ends with "stop".
    case Content::DecoyLibrary: return entryHead("D1.org", 0) + readSample("user.mod");
  }
  // The switch covers every enumerator, so this is reached only for a value outside the enum. It
  // keeps a return on every path.
  return {};
}

// One directory and what both programs must make of it. The names in `files` are the spellings on
// disk and may include a directory, as in "Data/Level1.phd". `level` is what is typed, so the two
// often differ.
struct NameCase {
  const char* name;
  std::map<std::string, Content> files;
  std::string level;  ///< the level's name as typed to both programs
  std::string option;
  std::string patched;  ///< the file greltix changes
  // The names as the preview prints them: the spelling found on disk, not the one typed. Without a
  // library on disk the preview still says "user.mod".
  std::string shownLevel, shownLibrary;
  Results results;  ///< greltix's result for each item it reaches
};

// Keeps a failure's message to the case's name, where GoogleTest would otherwise dump the object.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

// One "replaced" for each item of the set, so the expected length follows the set when items are
// added. The test also compares against these two lists to tell a full run from one that stopped.
const Results kAllReplaced(kTotale.size(), "replaced");
const Results kLunghiReplaced(kLunghi.size(), "replaced");

// Several cases put names side by side that differ only in case, so the temporary directory must
// be on a file system that keeps them apart. "Smallest" means byte order: "Level1.phd" comes
// before "level1.PHD" because 'L' is 0x4C and 'l' is 0x6C. For the 8.3 case, "LevelNumberOne" is
// cut to its first eight letters, which gives "levelnum.phd" when case is ignored.
const std::vector<NameCase> kCases = {
    {"LevelTypedInLowerCase",
     {{"LEVEL1.PHD", Content::Level}, {"user.mod", Content::Library}},
     "level1.phd",
     "/T",
     "LEVEL1.PHD",
     "LEVEL1.PHD",
     "user.mod",
     kAllReplaced},
    {"LevelStoredInMixedCase",
     {{"Level1.Phd", Content::Level}, {"user.mod", Content::Library}},
     "LEVEL1.PHD",
     "/T",
     "Level1.Phd",
     "Level1.Phd",
     "user.mod",
     kAllReplaced},
    // greltix upper-cases the level's name, so the upper-case spelling wins.
    {"ExactSpellingWinsForTheLevel",
     {{"LEVEL1.PHD", Content::Level}, {"level1.phd", Content::DecoyLevel}, {"user.mod", Content::Library}},
     "level1.phd",
     "/T",
     "LEVEL1.PHD",
     "LEVEL1.PHD",
     "user.mod",
     kAllReplaced},
    {"OtherwiseTheSmallestSpelling",
     {{"Level1.phd", Content::Level}, {"level1.PHD", Content::DecoyLevel}, {"user.mod", Content::Library}},
     "level1.phd",
     "/T",
     "Level1.phd",
     "Level1.phd",
     "user.mod",
     kAllReplaced},
    {"LongNameFoundByItsEightThreeForm",
     {{"LevelNumberOne.phd", Content::Level}, {"user.mod", Content::Library}},
     "levelnum.phd",
     "/T",
     "LevelNumberOne.phd",
     "LevelNumberOne.phd",
     "user.mod",
     kAllReplaced},
    {"BackslashesBetweenDirectories",
     {{"Data/Level1.phd", Content::Level}, {"user.mod", Content::Library}},
     "data\\level1.phd",
     "/T",
     "Data/Level1.phd",
     "Data/Level1.phd",
     "user.mod",
     kAllReplaced},
    // A forward slash holds an option for greltix: here the one asked for.
    {"ForwardSlashesBetweenDirectories",
     {{"tomb/LEVEL1.PHD", Content::Level}, {"user.mod", Content::Library}},
     "TOMB/LEVEL1.PHD",
     "/L",
     "tomb/LEVEL1.PHD",
     "tomb/LEVEL1.PHD",
     "user.mod",
     kLunghiReplaced},
    {"LibraryStoredInUpperCase",
     {{"LEVEL1.PHD", Content::Level}, {"USER.MOD", Content::Library}},
     "LEVEL1.PHD",
     "/T",
     "LEVEL1.PHD",
     "LEVEL1.PHD",
     "USER.MOD",
     kAllReplaced},
    {"LibraryStoredInMixedCase",
     {{"LEVEL1.PHD", Content::Level}, {"User.Mod", Content::Library}},
     "LEVEL1.PHD",
     "/T",
     "LEVEL1.PHD",
     "LEVEL1.PHD",
     "User.Mod",
     kAllReplaced},
    {"ExactSpellingWinsForTheLibrary",
     {{"LEVEL1.PHD", Content::Level}, {"user.mod", Content::Library}, {"USER.MOD", Content::DecoyLibrary}},
     "LEVEL1.PHD",
     "/T",
     "LEVEL1.PHD",
     "LEVEL1.PHD",
     "user.mod",
     kAllReplaced},
    {"DecoyLibraryStopsTheRun",
     {{"LEVEL1.PHD", Content::Level}, {"User.mod", Content::DecoyLibrary}},
     "LEVEL1.PHD",
     "/T",
     "LEVEL1.PHD",
     "LEVEL1.PHD",
     "User.mod",
     {"stop"}},
    {"NoLibrary",
     {{"LEVEL1.PHD", Content::Level}},
     "LEVEL1.PHD",
     "/T",
     "LEVEL1.PHD",
     "LEVEL1.PHD",
     "user.mod",
     {"stop"}},
};

class NameTableTest : public testing::TestWithParam<NameCase> {
 protected:
  TempDir dir;
  // Takes the preview's saved copy. In `dir` the copy would show up in the listing that must stay
  // unchanged, and would lie beside the files greltix searches.
  TempDir elsewhere;
};

// The order matters: the preview runs first on the untouched directory, and only then greltix,
// which patches the level in place. The other way round, the preview would read a level that is
// already changed.
TEST_P(NameTableTest, PreviewUsesTheFilesGreltixUsesAndAgreesWithIt) {
  const NameCase& c = GetParam();
  std::map<std::string, ByteString> before;
  for (const auto& [name, content] : c.files) {
    before[name] = bytesOf(content);
    dir.writeFile(name, before[name]);
  }
  // Taken after the files are written and before the preview runs, so any difference later is the
  // preview's doing.
  const std::vector<std::string> listing = dir.listing();
  const std::string copy = elsewhere.pathOf("copy.phd").string();

  const ProcessResult preview = runLib(dir, {"preview", c.level, c.option, "--save", copy});
  // The preview exits with 0 only when every item of the set is replaced. A case that expects
  // {"stop"} equals neither full list and so expects 1.
  EXPECT_EQ(exitOf(preview), c.results == kAllReplaced || c.results == kLunghiReplaced ? 0 : 1)
      << preview.standardError;
  // Compares the first line alone, since the results of the items follow it. Without a line break
  // find gives npos, and substr then takes the whole output.
  EXPECT_EQ(preview.standardOutput.substr(0, preview.standardOutput.find('\n')),
            "preview of " + c.shownLevel + ", set " + (c.option == "/L" ? "Lunghi (/L)" : "Totale (/T)") + ", with " +
                c.shownLibrary + " (the level file is not changed)");
  EXPECT_EQ(dir.listing(), listing) << "the preview created or removed a file";
  for (const auto& [name, bytes] : before) EXPECT_TRUE(dir.readFile(name) == bytes) << "the preview changed " << name;

  const ProcessResult program = runGreltix(dir.path(), {c.level, c.option});
  const Results results = greltixResults(program.standardOutput);
  // Checks the table against the real program before the preview is compared with it, so a wrong
  // expectation here cannot hide a disagreement between the two.
  EXPECT_EQ(results, c.results) << program.standardOutput;
  EXPECT_EQ(readPreview(preview.standardOutput).results, results) << preview.standardOutput;
  // By now greltix has run, so this file holds its result. The check applies to stopped runs too:
  // the copy must then equal whatever greltix left behind.
  EXPECT_TRUE(elsewhere.readFile("copy.phd") == dir.readFile(c.patched)) << "the copy is not the level greltix leaves";
  for (const auto& [name, bytes] : before) {
    // The patched level is skipped because its bytes may have changed. The library and every decoy
    // must still be as written.
    if (name != c.patched) {
      EXPECT_TRUE(dir.readFile(name) == bytes) << "greltix changed " << name;
    }
  }
}

// Whatever way the library is named, the listing must open the same file as greltix. Its first
// line, which starts with the spelling on disk, shows which one was taken.
TEST_P(NameTableTest, ListShowsTheLibraryGreltixUses) {
  const NameCase& c = GetParam();
  for (const auto& [name, content] : c.files) dir.writeFile(name, bytesOf(content));
  for (const std::string& argument : {std::string(), std::string("user.mod"), std::string("USER.MOD")}) {
    SCOPED_TRACE("list " + argument);
    // Without a name the argument is left out altogether, since an empty string would still count
    // as an argument.
    const ProcessResult list =
        runLib(dir, argument.empty() ? std::vector<std::string>{"list"} : std::vector<std::string>{"list", argument});
    // True for the case without a library. The error then repeats the name as typed, "USER.MOD"
    // included, and falls back to "user.mod" when none was given.
    if (c.files.count(c.shownLibrary) == 0) {
      EXPECT_EQ(exitOf(list), 1);
      EXPECT_EQ(list.standardError,
                "greltix-lib list: " + argument + (argument.empty() ? "user.mod" : "") + ": no such file\n");
      continue;
    }
    EXPECT_EQ(exitOf(list), 0) << list.standardError;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the library's name.
    EXPECT_EQ(list.standardOutput.rfind(c.shownLibrary + ": ", 0), 0u) << list.standardOutput;
  }
}

INSTANTIATE_TEST_SUITE_P(Directories, NameTableTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// One way to name a library that an entry is added to. `argument` and `written` differ wherever
// the rules pick another spelling: "USER.MOD" in an empty directory creates "user.mod", while
// "My.Mod" is kept as typed.
struct CreationCase {
  const char* name;
  std::map<std::string, Content> libraries;  ///< there before
  std::string argument;                      ///< the library as the author names it
  std::string written;                       ///< the file that gets the entry
  bool absolute = false;                     ///< the argument is named from the root, through the directory
};

void PrintTo(const CreationCase& c, std::ostream* out) { *out << c.name; }

class LibraryNameTest : public testing::TestWithParam<CreationCase> {};

// Adds one colour entry and then accounts for the whole directory: the right file grew by exactly
// that entry, no file appeared under another spelling, and every other library kept its bytes.
TEST_P(LibraryNameTest, AnEntryGoesToTheLibraryGreltixReads) {
  const CreationCase& c = GetParam();
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  std::map<std::string, ByteString> before;
  for (const auto& [name, content] : c.libraries) {
    before[name] = bytesOf(content);
    dir.writeFile(name, before[name]);
  }
  // pathOf puts the directory in front of the name, so the rule for the spelling has to work on
  // the last part of a full path as well.
  const std::string argument = c.absolute ? dir.pathOf(c.argument).string() : c.argument;
  const ProcessResult added = runLib(
      dir, {"add-colour", argument, "color9.mod", "--from", "LEVEL1.PHD", "--position", "541065", "--count", "48"});
  // An ASSERT, because the checks below read the file that this command should have written.
  ASSERT_EQ(exitOf(added), 0) << added.standardError;

  std::vector<std::string> expected{"LEVEL1.PHD", c.written};
  // The written library is already in the list, so it is skipped when it existed before. Otherwise
  // the list would hold it twice and never match.
  for (const auto& [name, bytes] : before) {
    if (name != c.written) expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.listing(), expected) << "a library under another spelling appeared";
  // The 1-based position given to the command becomes a 0-based offset. The expected entry is
  // built from the sample itself, not from the tool's output.
  const ByteString entry = colourEntry("color9.mod", readSample("LEVEL1.PHD").substr(541065 - 1, 48));
  // For a library that did not exist, before[] adds an empty string, so the file must then be the
  // new entry alone. The loop below meets that added key too, and its condition passes over it.
  EXPECT_TRUE(dir.readFile(c.written) == before[c.written] + entry);
  for (const auto& [name, bytes] : before) {
    if (name != c.written) {
      EXPECT_TRUE(dir.readFile(name) == bytes) << name << " changed";
    }
  }
}

// Cases that leave out the last value get absolute = false from the member's initialiser.
INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryNameTest,
    testing::Values(CreationCase{"MissingCreatedAsGreltixCreatesIt", {}, "USER.MOD", "user.mod"},
                    CreationCase{"MissingNamedFromItsDirectory", {}, "./User.Mod", "user.mod"},
                    CreationCase{
                        "StoredUpperCaseFoundByLowerCase", {{"USER.MOD", Content::Library}}, "user.mod", "USER.MOD"},
                    CreationCase{"TheSpellingGreltixPrefers",
                                 {{"USER.MOD", Content::DecoyLibrary}, {"user.mod", Content::Library}},
                                 "USER.MOD",
                                 "user.mod"},
                    CreationCase{"MissingNamedFromTheRoot", {}, "USER.MOD", "user.mod", true},
                    CreationCase{"AnotherLibraryKeepsTheAuthorsSpelling", {}, "My.Mod", "My.Mod"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
