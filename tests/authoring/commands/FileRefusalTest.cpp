// SPDX-License-Identifier: MIT
// greltix-lib never writes a file it reads, under whatever name it is given
// (the same name, another spelling greltix takes for it, a hard link, a
// symbolic link), and never adds an entry to a file that is no library.
// Each refusal has exit status 2 and leaves every file's bytes as they were.
// A library is always written as a new file renamed into place.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

namespace fs = std::filesystem;

// Each case is one greltix-lib run that must be refused. The suite below builds it by position,
// the fixture makes a directory of samples and links to them, and the test compares that directory
// before and after the run. The message is compared with the whole standard error, so a case that
// also draws a warning has to hold that text too, in front of the refusal.
struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  ///< the whole standard error
};

// googletest finds this overload through the argument's namespace. Without it a failing case would
// be shown as a dump of the struct's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// The generator has a fixed seed, and the standard fixes what std::mt19937 yields from it, so the
// bytes are the same in each run. A dropped byte is made up for by a further draw: the result
// holds exactly count bytes.
ByteString randomBytes(std::size_t count) {
  std::mt19937 random(12);
  ByteString bytes;
  // No ">" among them: nothing here could be a tag.
  while (bytes.size() < count) {
    const char c = static_cast<char>(random());
    if (c != '>') bytes += c;
  }
  return bytes;
}

class FileRefusalTest : public testing::TestWithParam<RefusalCase> {
 protected:
  // Runs before each case, on a directory of that case's own, so no run sees what another left.
  // The samples are written before the links, since a hard link needs its target to exist.
  void SetUp() override {
    dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
    dir.writeFile("user.mod", readSample("user.mod"));
    dir.writeFile("d1.png", greyPng(32, 32, ByteString(32 * 32, '\x07')));
    // The count of 300 comes back in the message expected by EntryIntoARandomFile; change both
    // together.
    dir.writeFile("notes.bin", randomBytes(300));
    dir.writeFile("bytes.bin", ByteString(48, '\x11'));
    // A hard link is a second name of the same file, so level.png holds a level despite its
    // ending. Comparing names alone would not show that the two are one.
    fs::create_hard_link(dir.pathOf("LEVEL1.PHD"), dir.pathOf("level.png"));
    // A relative target is resolved from the directory the link stands in, so the link holds
    // wherever the temporary directory lies.
    fs::create_symlink("LEVEL1.PHD", dir.pathOf("soft.png"));
    fs::create_hard_link(dir.pathOf("user.mod"), dir.pathOf("library.png"));
    fs::create_symlink("user.mod", dir.pathOf("library-soft.png"));
  }

  // Maps each name in the directory to its bytes. directory_iterator gives no fixed order; the map
  // sorts by name, so two snapshots compare equal whatever order the entries came in. It does not
  // go into subdirectories, and SetUp makes none.
  std::map<std::string, ByteString> snapshot() const {
    std::map<std::string, ByteString> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      files[name] = dir.readFile(name);
    }
    return files;
  }

  TempDir dir;
};

TEST_P(FileRefusalTest, RefusesAndLeavesEveryFileAsItWas) {
  const RefusalCase& c = GetParam();
  const auto before = snapshot();
  const ProcessResult result = runLib(dir, c.arguments);
  EXPECT_EQ(exitOf(result), 2);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, c.message);
  // One comparison covers changed bytes, a missing name and a new one, such as a temporary file
  // left over. With EXPECT_TRUE a failure prints this sentence and not both maps, which hold the
  // whole level.
  EXPECT_TRUE(snapshot() == before) << "a file was changed, added or removed";
  // A snapshot holds bytes by name, so it cannot tell a link from a regular file with the same
  // contents. These checks can: a file renamed over soft.png would end the link, and one renamed
  // over LEVEL1.PHD or level.png would bring the count of names down from 2 to 1.
  EXPECT_TRUE(fs::is_symlink(dir.pathOf("soft.png")) && fs::is_symlink(dir.pathOf("library-soft.png")));
  EXPECT_EQ(fs::hard_link_count(dir.pathOf("LEVEL1.PHD")), 2u);
  EXPECT_EQ(fs::hard_link_count(dir.pathOf("user.mod")), 2u);
}

// Builds the refusal for an output that is one of the inputs. With "export", "the image",
// "level.png", "the level LEVEL1.PHD" and true it gives "greltix-lib export: refusing to write the
// image to level.png: it is the level LEVEL1.PHD, which this command reads, under another name;
// nothing was written". otherName is false where the input was only typed in another case, as
// level1.phd for LEVEL1.PHD.
std::string refusing(const std::string& command, const std::string& what, const std::string& output,
                     const std::string& input, bool otherName) {
  return "greltix-lib " + command + ": refusing to write " + what + " to " + output + ": it is " + input +
         ", which this command reads" + (otherName ? ", under another name" : "") + "; nothing was written\n";
}

// Takes the 32 x 32 block at x 0, y 0 of page 0. Extra options go at the end, so the cases that
// use it differ only in the library and in --force.
std::vector<std::string> addTexture(const std::string& library, std::vector<std::string> more = {}) {
  std::vector<std::string> words{"add-texture", library, "D1.org", "--from",  "LEVEL1.PHD", "--page",   "0", "--x",
                                 "0",           "--y",   "0",      "--width", "32",         "--height", "32"};
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

// The expected texts show the order of the checks. --force gets past the check that the library is
// one, leaving a warning, but not past the check that output and input are one file, so the forced
// cases expect both texts. An input typed level1.phd is reported as LEVEL1.PHD, the name on disk.
// The lambda makes the case's name the end of the test's name, so googletest needs it to be unique
// and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Commands, FileRefusalTest,
    testing::Values(
        // An output that is an input.
        RefusalCase{"ExportOverTheLevel",
                    {"export", "LEVEL1.PHD", "--page", "0", "LEVEL1.PHD"},
                    refusing("export", "the image", "LEVEL1.PHD", "the level LEVEL1.PHD", false)},
        RefusalCase{"ExportOverTheLevelTypedInLowerCase",
                    {"export", "level1.phd", "--page", "0", "LEVEL1.PHD"},
                    refusing("export", "the image", "LEVEL1.PHD", "the level LEVEL1.PHD", false)},
        RefusalCase{"ExportOverAHardLinkOfTheLevel",
                    {"export", "LEVEL1.PHD", "--page", "0", "level.png"},
                    refusing("export", "the image", "level.png", "the level LEVEL1.PHD", true)},
        RefusalCase{"ExportOverASymbolicLinkToTheLevel",
                    {"export", "LEVEL1.PHD", "--page", "0", "soft.png"},
                    refusing("export", "the image", "soft.png", "the level LEVEL1.PHD", true)},
        RefusalCase{"ExportUnderANameGreltixTakesForTheLevel",
                    {"export", "LEVEL1.PHD", "--page", "0", "level1.phd"},
                    "greltix-lib export: refusing to write the image to level1.phd: greltix takes both it and the "
                    "level LEVEL1.PHD for LEVEL1.PHD, so it would stand for the file this command reads; nothing was "
                    "written\n"},
        RefusalCase{"ExportEntryOverTheLibrary",
                    {"export-entry", "user.mod", "D1.org", "user.mod"},
                    refusing("export-entry", "the image", "user.mod", "the library user.mod", false)},
        RefusalCase{"ExportEntryOverAHardLinkOfTheLibrary",
                    {"export-entry", "user.mod", "D1.org", "library.png"},
                    refusing("export-entry", "the image", "library.png", "the library user.mod", true)},
        RefusalCase{"ExportEntryOverASymbolicLinkToTheLibrary",
                    {"export-entry", "user.mod", "D1.org", "library-soft.png"},
                    refusing("export-entry", "the image", "library-soft.png", "the library user.mod", true)},
        // The image is claimed before the level is read: the level is no image to replace.
        RefusalCase{"ExportEntryOverTheLevelOfItsPalette",
                    {"export-entry", "user.mod", "D1.org", "level.png", "--level", "LEVEL1.PHD", "--palette", "540969"},
                    "greltix-lib export-entry: refusing to write the image to level.png: the file there is no PNG "
                    "image, so it is no earlier image to replace; nothing was written\n"},
        RefusalCase{"PreviewCopyOverTheLevel",
                    {"preview", "LEVEL1.PHD", "--save", "LEVEL1.PHD"},
                    refusing("preview", "the copy", "LEVEL1.PHD", "the level LEVEL1.PHD", false)},
        RefusalCase{"PreviewCopyOverTheLibrary",
                    {"preview", "LEVEL1.PHD", "--save", "library.png"},
                    refusing("preview", "the copy", "library.png", "the library user.mod", true)},
        RefusalCase{"PreviewCopyOverASymbolicLinkToTheLevel",
                    {"preview", "LEVEL1.PHD", "/T", "--save", "soft.png"},
                    refusing("preview", "the copy", "soft.png", "the level LEVEL1.PHD", true)},
        RefusalCase{"ForcedEntryIntoTheLevelItIsTakenFrom", addTexture("LEVEL1.PHD", {"--force"}),
                    "greltix-lib add-texture: warning: LEVEL1.PHD is not a patch library: it starts like a Tomb Raider "
                    "level, with the version word 0x00000020; --force: adding to it all the same\n" +
                        refusing("add-texture", "the library", "LEVEL1.PHD", "the level LEVEL1.PHD", false)},
        RefusalCase{"ForcedEntryIntoTheImageItIsTakenFrom",
                    {"add-texture", "level.png", "D1.mod", "--image", "soft.png", "--grey", "--force"},
                    "greltix-lib add-texture: warning: level.png is not a patch library: it starts like a Tomb Raider "
                    "level, with the version word 0x00000020; --force: adding to it all the same\n" +
                        refusing("add-texture", "the library", "level.png", "the image soft.png", true)},
        RefusalCase{"BytesFromTheLibraryItself",
                    {"add-colour", "user.mod", "color1.mod", "--bytes", "library.png"},
                    refusing("add-colour", "the library", "user.mod", "the file of bytes library.png", true)},
        // An output over a file of another kind, which the command does not read.
        RefusalCase{"ImageOverALibrary",
                    {"export", "LEVEL1.PHD", "--page", "0", "user.mod"},
                    "greltix-lib export: refusing to write the image to user.mod: the file there is no PNG image, so "
                    "it is no earlier image to replace; nothing was written\n"},
        RefusalCase{"CopyOverAnImage",
                    {"preview", "LEVEL1.PHD", "--library", "library.png", "--save", "d1.png"},
                    "greltix-lib preview: refusing to write the copy to d1.png: the file there is no level, so it is "
                    "no earlier copy to replace; nothing was written\n"},
        // A library argument that is no library.
        RefusalCase{"EntryIntoALevel", addTexture("LEVEL1.PHD"),
                    "greltix-lib add-texture: LEVEL1.PHD is not a patch library: it starts like a Tomb Raider level, "
                    "with the version word 0x00000020; nothing was written (--force adds to it all the same)\n"},
        RefusalCase{"EntryIntoALevelByAnotherSpelling", addTexture("level1.phd"),
                    "greltix-lib add-texture: LEVEL1.PHD is not a patch library: it starts like a Tomb Raider level, "
                    "with the version word 0x00000020; nothing was written (--force adds to it all the same)\n"},
        RefusalCase{"EntryIntoAPng",
                    {"add-colour", "d1.png", "color1.org", "--bytes", "bytes.bin"},
                    "greltix-lib add-colour: d1.png is not a patch library: it starts like a PNG image, with the PNG "
                    "signature; nothing was written (--force adds to it all the same)\n"},
        RefusalCase{"EntryIntoARandomFile",
                    {"add-colour", "notes.bin", "color1.org", "--bytes", "bytes.bin"},
                    "greltix-lib add-colour: notes.bin is not a patch library: none of its 300 bytes holds an entry "
                    "tag (\">\", a name of up to 12 bytes padded with blanks, \"<\"); nothing was written (--force "
                    "adds to it all the same)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LibraryWriteTest, ALibraryIsWrittenAsANewFileRenamedIntoPlace) {
  TempDir dir;
  const ByteString library = readSample("user.mod");
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", library);
  // Mode 0640 lets the check below tell kept rights from default ones: a file made anew gets its
  // rights from the creating call and the umask, not from the file it replaces.
  dir.setMode("user.mod", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A second name of the old file sees whether it was written in place.
  fs::create_hard_link(dir.pathOf("user.mod"), dir.pathOf("old.mod"));
  // Position 541065 is 96 bytes after the start of the sample's palette at 540969, so with three
  // bytes to a colour the 48 bytes are colours 32 to 47.
  const ProcessResult added = runLib(
      dir, {"add-colour", "user.mod", "color9.mod", "--from", "LEVEL1.PHD", "--position", "541065", "--count", "48"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  // After a rename user.mod names the new file and old.mod still the former one. A write in place
  // would change the bytes under both names.
  EXPECT_TRUE(dir.readFile("old.mod") == library) << "the old library was written in place";
  // Positions count from 1 and substr from 0, hence the - 1.
  const ByteString entry = colourEntry("color9.mod", readSample("LEVEL1.PHD").substr(541065 - 1, 48));
  EXPECT_TRUE(dir.readFile("user.mod") == library + entry);
  EXPECT_EQ(fs::status(dir.pathOf("user.mod")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The full listing also shows that no temporary file stays behind after the rename.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "old.mod", "user.mod"}));
}

// Round 0 makes page.png and try.phd, round 1 writes over them under the same names. That is
// allowed because the files found there are of the kind being written, a PNG image and a level.
TEST(LibraryWriteTest, AnEarlierImageOrCopyIsReplaced) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "writing" : "replacing");
    const ProcessResult image = runLib(dir, {"export", "LEVEL1.PHD", "--page", std::to_string(round), "page.png"});
    EXPECT_EQ(exitOf(image), 0) << image.standardError;
    const auto read = readPalettePng(dir.readFile("page.png"));
    ASSERT_TRUE(read);
    // Pages start at position 9 and have 65536 bytes, so page 1 starts at 9 + 65536 = 65545. If
    // round 1 left page.png alone, the file would still hold page 0.
    EXPECT_TRUE(read->indices == readSample("LEVEL1.PHD").substr(pixelPosition(round, 0, 0) - 1, 65536));
    const ProcessResult copy = runLib(dir, {"preview", "LEVEL1.PHD", round == 0 ? "/L" : "/T", "--save", "try.phd"});
    EXPECT_EQ(exitOf(copy), 0) << copy.standardError;
  }
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "page.png", "try.phd", "user.mod"}));
}

TEST(LibraryWriteTest, AnOutputTheUserMayNotWriteIsNotReplaced) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // These bytes are no PNG image, yet the message expected below is about the right to write: that
  // check comes ahead of the one on the file's kind.
  dir.writeFile("out/page.png", "keep me");
  dir.setMode("out/page.png", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Anyone may make and rename entries in out/: only the file's own rights protect it.
  dir.setMode("out", fs::perms::all);
  dir.openToEveryone();
  // The superuser passes permission checks whatever the mode says, so the run proves something
  // only without privileges. Where they cannot be dropped, the test is skipped and does not fail.
  if (!canRunUnprivileged(dir.pathOf("out/page.png"))) GTEST_SKIP() << "cannot take the right to write away";
  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"export", "LEVEL1.PHD", "--page", "0", "out/page.png"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult result = runProcess(request);
  // Status 1 is for an output that cannot be written; the refusals above end with 2.
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            "greltix-lib export: cannot write the image to out/page.png: you may not write it, or its directory\n");
  EXPECT_EQ(dir.readFile("out/page.png"), "keep me");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "out/", "out/page.png"}));
}

// An output is a link to a file that anyone may write, in a directory
// where no one may make or rename entries: the new file could not go beside
// the file it replaces, so the output is refused when it is claimed.
TEST(LibraryWriteTest, AnOutputLinkedIntoADirectoryTheUserMayNotWriteIsRefused) {
  TempDir dir;
  // A true PNG image, so the kind of the old file gives no reason to refuse it.
  const ByteString image = greyPng(4, 4, ByteString(16, '\x01'));
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // The level is made read-only because canRunUnprivileged is tried on it below; locked/page.png,
  // which anyone may write, could not show that the right is gone.
  dir.setMode("LEVEL1.PHD", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  dir.writeFile("locked/page.png", image);
  const fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  dir.setMode("locked/page.png", readWrite);
  // Mode 0555 lets everyone enter and list the directory but not add or rename entries. It is set
  // after page.png is written, since an ordinary owner could not create the file any more.
  dir.setMode("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // The link stands where anyone may make and rename entries.
  dir.makeDirectory("out");
  dir.setMode("out", fs::perms::all);
  // The target counts from out/, where the link stands, not from the working directory of the run.
  fs::create_symlink("../locked/page.png", dir.pathOf("out/page.png"));
  dir.openToEveryone();
  if (!canRunUnprivileged(dir.pathOf("LEVEL1.PHD"))) GTEST_SKIP() << "cannot take the right to write away";
  const auto before = dir.listing();
  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"export", "LEVEL1.PHD", "--page", "0", "out/page.png"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult result = runProcess(request);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            "greltix-lib export: cannot write the image to out/page.png: you may not write it, or its directory\n");
  EXPECT_TRUE(dir.readFile("locked/page.png") == image);
  // Renaming a new file over the link itself would have been possible, out/ being open, but it
  // would have put a regular file in the link's place.
  EXPECT_TRUE(fs::is_symlink(dir.pathOf("out/page.png")));
  EXPECT_EQ(dir.listing(), before);
}

// The refusal of a name greltix takes for an input holds in one directory:
// the same name in another directory is another file.
TEST(LibraryWriteTest, ACopyUnderTheLevelsNameInAnotherDirectoryIsWritten) {
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("a/LEVEL1.PHD", level);
  // Without --library the preview reads user.mod from the working directory, so the library lies
  // beside a/ and b/.
  dir.writeFile("user.mod", readSample("user.mod"));
  dir.makeDirectory("b");
  const ProcessResult copy = runLib(dir, {"preview", "a/LEVEL1.PHD", "/T", "--save", "b/LEVEL1.PHD"});
  EXPECT_EQ(exitOf(copy), 0) << copy.standardError;
  EXPECT_TRUE(dir.readFile("a/LEVEL1.PHD") == level);
  const ByteString patched = dir.readFile("b/LEVEL1.PHD");
  // Patches overwrite bytes and neither add nor remove any, so the size stays. The check after it
  // needs a changed byte: a plain copy of the level would fail.
  EXPECT_EQ(patched.size(), level.size());
  EXPECT_FALSE(patched == level) << "the copy is not the patched level";
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"a/", "a/LEVEL1.PHD", "b/", "b/LEVEL1.PHD", "user.mod"}));
}

// An empty file is no file of another kind: a copy or an image replaces it.
TEST(LibraryWriteTest, AnEmptyFileIsReplaced) {
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("user.mod", readSample("user.mod"));
  // An empty file has no mark of any kind, unlike user.mod as an image output or d1.png as a copy,
  // which are refused above.
  dir.writeFile("try.phd", "");
  dir.writeFile("page.png", "");
  const ProcessResult copy = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--save", "try.phd"});
  EXPECT_EQ(exitOf(copy), 0) << copy.standardError;
  EXPECT_EQ(dir.readFile("try.phd").size(), level.size());
  const ProcessResult image = runLib(dir, {"export", "LEVEL1.PHD", "--page", "0", "page.png"});
  EXPECT_EQ(exitOf(image), 0) << image.standardError;
  const auto read = readPalettePng(dir.readFile("page.png"));
  ASSERT_TRUE(read);
  // Page 0 begins at position 9, offset 8, right after the version word and the page count.
  EXPECT_TRUE(read->indices == level.substr(pixelPosition(0, 0, 0) - 1, 65536));
}

}  // namespace
}  // namespace greltix::test
