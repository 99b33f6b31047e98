// SPDX-License-Identifier: MIT
// Wrong results an author met with add-texture and add-colour, each refused
// now, with nothing written: grey levels nobody asked for, bytes cut from a
// file that is no level, the library and the entry's name swapped.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

// Runs add-texture and add-colour with arguments that must be refused, and checks the exit status,
// the first line of the error and that the directory is as it was. Each case starts from a
// directory with a sample level, a sample library, a small library and a grey image. The plain
// tests after the table show the other side of the same rules: --force, a library that exists
// already and --grey each let a similar command through.
struct AddRefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitStatus;
  std::string message;  ///< standard error's first line, after "greltix-lib COMMAND: "
};

void PrintTo(const AddRefusalCase& c, std::ostream* out) { *out << c.name; }

class AddRefusalTest : public testing::TestWithParam<AddRefusalCase> {
 protected:
  // GoogleTest builds a new fixture for each case, so no case sees files left by another. With
  // these inputs present, a refusal cannot come from a file that would not open.
  void SetUp() override {
    dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
    dir.writeFile("user.mod", readSample("user.mod"));
    dir.writeFile("other.mod", colourEntry("color1.org", "rgb"));
    dir.writeFile("painted.png", greyPng(32, 24, ByteString(32 * 24, '\x07')));
  }
  TempDir dir;
};

TEST_P(AddRefusalTest, NothingIsWritten) {
  const AddRefusalCase& c = GetParam();
  const std::vector<std::string> before = dir.listing();
  const ProcessResult refused = runLib(dir, c.arguments);
  EXPECT_EQ(exitOf(refused), c.exitStatus) << refused.standardError;
  EXPECT_EQ(refused.standardOutput, "");
  // Only the first line is compared, so text after it is free to change. The command's name comes
  // from arguments.front(), so a row's argument list must not be empty.
  EXPECT_EQ(refused.standardError.substr(0, refused.standardError.find('\n')),
            "greltix-lib " + c.arguments.front() + ": " + c.message);
  // One row passes --replace for D6.mod, so the library's bytes are compared as well as the
  // listing.
  EXPECT_TRUE(dir.readFile("user.mod") == readSample("user.mod")) << "the library changed";
  EXPECT_EQ(dir.listing(), before) << "a file was made";
}

// A complete 4 x 4 block at the top left of page 0, so the rows that use it are not refused for a
// missing coordinate.
const std::vector<std::string> kRectangle = {"--page", "0", "--x", "0", "--y", "0", "--width", "4", "--height", "4"};

std::vector<std::string> with(std::vector<std::string> words, const std::vector<std::string>& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

// The versions in the messages are a file's first four bytes, lowest byte first. A PNG starts 89
// 50 4E 47, which gives 0x474E5089; other.mod starts with ">col", 3E 63 6F 6C, which gives
// 0x6C6F633E. In the last row LEVEL1.PHD is refused as an entry name because SetUp wrote a file of
// that name, while D4.org is refused as a library that does not exist yet.
INSTANTIATE_TEST_SUITE_P(
    Adds, AddRefusalTest,
    testing::Values(
        // It read a painted image as grey levels and replaced a good .mod with them.
        AddRefusalCase{"AnImageWithoutAPalette",
                       {"add-texture", "user.mod", "D6.mod", "--image", "painted.png", "--replace"},
                       2,
                       "the image's colours are read against a palette: give --level LEVEL for the level's, or "
                       "--grey for the grey levels that export writes without a level"},
        AddRefusalCase{
            "GreyBesideALevel",
            {"add-texture", "user.mod", "D6.mod", "--image", "painted.png", "--grey", "--level", "LEVEL1.PHD"},
            2,
            "--grey and --level LEVEL exclude each other"},
        // It cut a block from the bytes of a PNG.
        AddRefusalCase{"ABlockFromAnImage",
                       with({"add-texture", "user.mod", "X1.org", "--from", "painted.png"}, kRectangle), 2,
                       "painted.png: not a Tomb Raider 1 level: version 0x474E5089 (a Tomb Raider 1 level has "
                       "0x20); --from takes bytes from a Tomb Raider 1 level; nothing was written (--force takes "
                       "its bytes all the same)"},
        AddRefusalCase{
            "ColoursFromALibrary",
            {"add-colour", "user.mod", "color3.org", "--from", "other.mod", "--position", "1", "--count", "6"},
            2,
            "other.mod: not a Tomb Raider 1 level: version 0x6C6F633E (a Tomb Raider 1 level has 0x20); "
            "--from takes bytes from a Tomb Raider 1 level; nothing was written (--force takes its bytes "
            "all the same)"},
        // It made a library called D4.org.
        AddRefusalCase{"TheLibraryAndTheNameSwapped",
                       with({"add-texture", "D4.org", "user.mod", "--from", "LEVEL1.PHD"}, kRectangle), 2,
                       "the library \"D4.org\" is named as an entry is: the library comes first, then the entry's "
                       "name"},
        AddRefusalCase{"ANameThatIsAFile",
                       {"add-colour", "my.mod", "LEVEL1.PHD", "--bytes", "painted.png"},
                       2,
                       "the entry name \"LEVEL1.PHD\" names a file here: the library comes first, then the entry's "
                       "name"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AddForcedTest, ForceTakesBytesFromAFileThatIsNoLevel) {
  TempDir dir;
  dir.writeFile("notes.bin", ByteString(300, '\x21'));
  const ProcessResult added = runLib(
      dir, {"add-colour", "my.mod", "color3.org", "--from", "notes.bin", "--position", "5", "--count", "6", "--force"});
  // With --force the refusal becomes a warning: the same "not a Tomb Raider 1 level" text appears,
  // but the status is 0 and the library is written.
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_NE(added.standardError.find("greltix-lib add-colour: warning: notes.bin: not a Tomb Raider 1 level: "),
            std::string::npos)
      << added.standardError;
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color3.org", ByteString(6, '\x21')));
}

// Named as Gym's M2.mod is, but there already: a library of the author's.
TEST(AddForcedTest, AnExistingLibraryMayHaveAnEntrysName) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("m2.mod", colourEntry("color1.org", "rgb"));
  const ProcessResult added = runLib(dir, {"add-texture", "m2.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "0",
                                           "--x", "0", "--y", "0", "--width", "4", "--height", "4"});
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  // The same command on m3.mod, which does not exist, is refused: a new library may not be given a
  // name that looks like an entry's.
  const ProcessResult missing = runLib(dir, {"add-texture", "m3.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "0",
                                             "--x", "0", "--y", "0", "--width", "4", "--height", "4"});
  EXPECT_EQ(exitOf(missing), 2);
  EXPECT_FALSE(dir.contains("m3.mod"));
}

TEST(AddForcedTest, GreyAskedForByNameReadsTheImageAsGreyLevels) {
  TempDir dir;
  // The eight grey values a to h fill the 4 x 2 image row by row, so the entry holds the rows abcd
  // and efgh, each grey level used as the byte itself.
  dir.writeFile("block.png", greyPng(4, 2, "abcdefgh"));
  const ProcessResult added = runLib(dir, {"add-texture", "my.mod", "Q1.mod", "--image", "block.png", "--grey"});
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(dir.readFile("my.mod") == textureEntry("Q1.mod", {"abcd", "efgh"}));
}

}  // namespace
}  // namespace greltix::test
