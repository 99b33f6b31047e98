// SPDX-License-Identifier: MIT
// ToolFiles on this build's host, in a fresh working directory: a level and
// a library found as greltix finds them and read once; an output refused
// where it would replace an input (under any of its names, claimed before
// or after it), a file of another kind or another output; "-" as standard
// output; the writes themselves, and the directories made for outputs.

#include "authoring/files/ToolFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "platform/WholeFilesContract.h"

namespace greltix::test {
namespace {

using authoring::FileRole;
using authoring::Refusal;
using authoring::ToolError;
using authoring::ToolFile;
using authoring::ToolFiles;
using Missing = authoring::ToolFiles::Missing;

// A file that starts like a Tomb Raider level, and one that starts like a PNG.
const ByteString kLevelBytes("\x20\0\0\0\x01\0\0\0level", 13);
const ByteString kPngBytes("\x89PNG\r\n\x1A\n image", 14);

class ToolFilesTest : public testing::Test {
 protected:
  std::unique_ptr<WholeFilesUnderTest> host = wholeFilesUnderTest().front().make();
};

/// The message of the Refusal or ToolError that `step` throws; "" when it throws none.
template <typename Error>
std::string messageOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

TEST_F(ToolFilesTest, FindsALevelAndALibraryAsGreltixDoes) {
  host->add("LEVEL1.PHD", kLevelBytes);
  ToolFiles files(host->files());
  // greltix upper-cases the level's name; messages give the stored name.
  const ToolFile& level = files.readLevel("level1.phd");
  EXPECT_EQ(level.bytes, kLevelBytes);
  EXPECT_EQ(level.shown, "LEVEL1.PHD");
  EXPECT_EQ(level.role, FileRole::Level);
  // A library that is not there reads as empty, under the name greltix would create.
  const ToolFile& library = files.readLibrary("USER.MOD", Missing::Empty);
  EXPECT_FALSE(library.exists);
  EXPECT_EQ(library.bytes, "");
  EXPECT_EQ(library.shown, "user.mod");
  EXPECT_EQ(messageOf<ToolError>([&] { files.readLibrary("other.mod", Missing::Refused); }), "other.mod: no such file");
}

TEST_F(ToolFilesTest, SaysWhyAnInputCannotBeRead) {
  host->add("data/");
  const struct {
    const char* name;
    std::function<void(ToolFiles&)> read;
    std::string message;
  } cases[] = {
      {"missing", [](ToolFiles& f) { f.readLevel("NOPE.PHD"); }, "NOPE.PHD: no such file"},
      {"no DOS name", [](ToolFiles& f) { f.readLevel("A+B.PHD"); },
       "A+B.PHD: greltix cannot open a file of this name (failure 64 \"Nome del file errato\")"},
      {"missing directory", [](ToolFiles& f) { f.readLevel("nodir\\LEVEL1.PHD"); },
       "nodir\\LEVEL1.PHD: a directory of its path does not exist"},
      {"a directory", [](ToolFiles& f) { f.readPlain("data", FileRole::Image); }, "data: is a directory, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToolFiles files(host->files());
    EXPECT_EQ(messageOf<ToolError>([&] { c.read(files); }), c.message);
  }
}

// A level a command asks for twice (add-texture --image --level reads its
// palette and where the block lands) is read once: every part of the command
// sees the same bytes, whatever changes on the disk in between.
TEST_F(ToolFilesTest, ALevelAskedForAgainIsTheOneReadBefore) {
  host->add("LEVEL1.PHD", "first bytes");
  ToolFiles files(host->files());
  const ToolFile& first = files.readLevel("LEVEL1.PHD");
  ASSERT_EQ(host->files().replaceWhole(host->pathOf("LEVEL1.PHD"), "later bytes").error, HostError::None);
  const ToolFile& again = files.readLevel("./level1.phd");
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.bytes, "first bytes");
  // As a library, the same file is another input, read afresh.
  EXPECT_EQ(files.readLibrary("LEVEL1.PHD", Missing::Refused).bytes, "later bytes");
}

TEST_F(ToolFilesTest, AnOutputIsNeverAnInputUnderAnyOfItsNames) {
  host->add("LEVEL1.PHD", kLevelBytes);
  const std::string sameName =
      "refusing to write the copy to LEVEL1.PHD: it is the level LEVEL1.PHD, which this command reads; nothing was "
      "written";
  {
    ToolFiles files(host->files());
    files.readLevel("LEVEL1.PHD");
    EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput("LEVEL1.PHD", FileRole::Copy); }), sameName);
  }
  {
    // Claimed first, the output refuses the input read after it.
    ToolFiles files(host->files());
    files.claimOutput("LEVEL1.PHD", FileRole::Copy);
    EXPECT_EQ(messageOf<Refusal>([&] { files.readLevel("LEVEL1.PHD"); }), sameName);
  }
  // The other spellings and links of this host.
  for (const HostPath& other : host->otherPathsOf("LEVEL1.PHD")) {
    SCOPED_TRACE(other);
    ToolFiles files(host->files());
    files.readLevel("LEVEL1.PHD");
    EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput(other, FileRole::Copy); }),
              "refusing to write the copy to " + other +
                  ": it is the level LEVEL1.PHD, which this command reads, under another name; nothing was written");
  }
  EXPECT_EQ(host->read("LEVEL1.PHD"), kLevelBytes);
}

// An image or a copy replaces only an earlier one, or an empty file; a picture page only an earlier page.
TEST_F(ToolFilesTest, AnOutputReplacesOnlyAFileOfItsOwnKind) {
  const struct {
    FileRole role;
    ByteString there;
    std::string refusal;  ///< empty: claimed
  } cases[] = {
      {FileRole::Image, kPngBytes, ""},
      {FileRole::Image, "", ""},
      {FileRole::Image, kLevelBytes, "the file there is no PNG image, so it is no earlier image to replace"},
      {FileRole::Copy, kLevelBytes, ""},
      {FileRole::Copy, kPngBytes, "the file there is no level, so it is no earlier copy to replace"},
      {FileRole::Page, "<!DOCTYPE html>\n<html>", ""},
      {FileRole::Page, "notes", "the file there is no picture page, so it is no earlier picture page to replace"},
  };
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal.empty() ? "claimed" : c.refusal);
    const std::string name = "out" + std::to_string(made++);
    host->add(name, c.there);
    ToolFiles files(host->files());
    const std::string role = c.role == FileRole::Image  ? "the image"
                             : c.role == FileRole::Copy ? "the copy"
                                                        : "the picture page";
    EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput(name, c.role); }),
              c.refusal.empty()
                  ? ""
                  : "refusing to write " + role + " to " + name + ": " + c.refusal + "; nothing was written");
  }
}

TEST_F(ToolFilesTest, TwoOutputsAreNeverOneFile) {
  ToolFiles files(host->files());
  files.claimOutput("out.bin", FileRole::Image);
  EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput("out.bin", FileRole::Copy); }),
            "refusing to write the copy to out.bin: it is where this command also writes the image; nothing was "
            "written");
}

TEST_F(ToolFilesTest, WritesAClaimedOutputAndNothingElse) {
  host->add("user.mod", "old library");
  ToolFiles files(host->files());
  const ToolFile& library = files.readLibrary("user.mod", Missing::Refused);
  EXPECT_EQ(messageOf<ToolError>([&] { files.write(library, "x"); }), "user.mod: not an output of this command");
  // The library read is the one output that may replace an input.
  files.write(files.claimLibrary(library), "new library");
  files.write(files.claimOutput("page.png", FileRole::Image), kPngBytes);
  EXPECT_EQ(host->read("user.mod"), "new library");
  EXPECT_EQ(host->read("page.png"), kPngBytes);
  EXPECT_EQ(host->listing(), (std::vector<std::string>{"page.png", "user.mod"}));
}

// What stands at an output's path is checked again when it is written: an
// output that became a directory after it was claimed is refused, and
// nothing is written beside it.
TEST_F(ToolFilesTest, AnOutputThatBecameADirectoryIsRefusedWhenWritten) {
  ToolFiles files(host->files());
  const ToolFile& output = files.claimOutput("try.phd", FileRole::Copy);
  host->add("try.phd/");
  EXPECT_EQ(messageOf<ToolError>([&] { files.write(output, "level bytes"); }),
            "cannot write the copy to try.phd: it is a directory");
  EXPECT_EQ(host->listing(), std::vector<std::string>{"try.phd/"});
}

TEST_F(ToolFilesTest, DashIsStandardOutputWhereTheCommandGivesIt) {
  std::ostringstream out;
  {
    ToolFiles files(host->files(), out);
    const ToolFile& output = files.claimOutput("-", FileRole::Image);
    EXPECT_TRUE(output.standardOutput);
    EXPECT_EQ(output.shown, "standard output");
    files.write(output, kPngBytes);
  }
  EXPECT_EQ(out.str(), kPngBytes);
  EXPECT_EQ(host->listing(), std::vector<std::string>{});

  std::ostringstream lost;
  lost.setstate(std::ios::badbit);
  ToolFiles failing(host->files(), lost);
  const ToolFile& output = failing.claimOutput("-", FileRole::Copy);
  EXPECT_EQ(messageOf<authoring::StandardOutputLost>([&] { failing.write(output, kLevelBytes); }),
            "writing the copy to standard output failed");

  // Without a standard output to give, "-" is a file of that name.
  ToolFiles named(host->files());
  named.write(named.claimOutput("-", FileRole::Image), kPngBytes);
  EXPECT_EQ(host->read("-"), kPngBytes);
}

TEST_F(ToolFilesTest, ADirectoryMadeForOutputsGoesAgainWhenNothingWasWrittenIntoIt) {
  host->add("notes", "x");
  {
    ToolFiles files(host->files());
    EXPECT_TRUE(files.prepareDirectory("kept"));
    EXPECT_FALSE(files.prepareDirectory("kept")) << "made twice";
    EXPECT_TRUE(files.prepareDirectory("empty"));
    files.write(files.claimOutput("kept/index.html", FileRole::Page), "<!DOCTYPE html>");
    EXPECT_EQ(messageOf<Refusal>([&] { files.prepareDirectory("notes"); }),
              "refusing to write into notes: it is a file, not a directory; nothing was written");
    EXPECT_EQ(messageOf<ToolError>([&] { files.prepareDirectory("no/such"); }),
              "cannot make the directory no/such: its parent does not exist");
  }
  EXPECT_EQ(host->listing(), (std::vector<std::string>{"kept/", "kept/index.html", "notes"}));
}

}  // namespace
}  // namespace greltix::test
