// SPDX-License-Identifier: MIT
// add-colour's work: colours from a level's palette or bytes, or from a
// file, what the result says of where they came from, and an objection that
// stops the write unless forced.

#include "authoring/tasks/AddColourTask.h"

#include <gtest/gtest.h>

#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

using authoring::AddColourRequest;
using authoring::AddColourResult;

// Runs addColour on a small level in a working directory made anew for each test, then checks both
// the result it returns and the bytes left in my.mod. Each test starts from a request that names
// only the library and the item, and adds one source to it: a level with a range, a text file of
// colours or a file of raw bytes. The built level is kept beside its file so that a test can work
// out where the palette stands.
class AddColourTaskTest : public testing::Test {
 protected:
  AddColourTaskTest() {
    built = buildTr1Level();
    dir.writeFile("LEVEL.PHD", built.bytes);
  }
  AddColourRequest request(const std::string& name) {
    AddColourRequest r;
    r.library = "my.mod";
    r.name = name;
    return r;
  }
  AddColourResult added(const AddColourRequest& r) { return authoring::addColour(r, *host, warnings); }

  WorkingDirectory dir;
  BuiltLevel built;
  std::unique_ptr<WholeFiles> host = makeWholeFiles();
  authoring::Warnings warnings;
};

// Colours 4 to 7 of the palette: the builder's palette byte i is i mod 64.
TEST_F(AddColourTaskTest, TakesARangeOfTheLevelsPaletteAndSaysWhere) {
  AddColourRequest r = request("color1.org");
  r.from = "level.phd";
  // Four colours from colour 4 on, at three bytes each, make the 12 bytes counted below.
  r.range = authoring::ColourRange{4, 4};
  const AddColourResult result = added(r);
  EXPECT_TRUE(result.addition.written);
  EXPECT_EQ(result.count, 12);
  // Positions count from 1 while at() gives an offset from 0, hence the added 1. Colour 4 starts 3
  // * 4 = 12 bytes into the palette.
  const auto palette = static_cast<std::int64_t>(built.at("Palette")) + 1;
  EXPECT_EQ(result.position, palette + 12);
  EXPECT_EQ(result.sourceKind, "level");
  EXPECT_EQ(result.file, "LEVEL.PHD");
  EXPECT_EQ(result.source, "LEVEL.PHD position " + std::to_string(palette + 12) + ", palette colours 4 to 7");
  ByteString bytes;
  for (char b = 12; b < 24; ++b) bytes += b;
  EXPECT_EQ(dir.readFile("my.mod"), colourEntry("color1.org", bytes));
}

TEST_F(AddColourTaskTest, TakesTheColoursOfATextFile) {
  // The two notations have different scales: 63 0 0 is kept as it is, while #ff8000 is brought
  // down to 0 to 63, so ff gives 3F and 80 gives 20.
  dir.writeFile("warm.txt", "63 0 0\n#ff8000\n");
  AddColourRequest r = request("color1.mod");
  r.colours = "warm.txt";
  const AddColourResult result = added(r);
  EXPECT_EQ(result.sourceKind, "colours");
  EXPECT_EQ(result.file, "warm.txt");
  EXPECT_FALSE(result.position);
  EXPECT_EQ(result.source, "warm.txt, 2 colours");
  // The length is given because the zero bytes would otherwise end the string early.
  EXPECT_EQ(dir.readFile("my.mod"), colourEntry("color1.mod", ByteString("\x3F\x00\x00\x3F\x20\x00", 6)));
}

// Bytes above 63 are no palette colours: the write stops, and --force writes them.
TEST_F(AddColourTaskTest, AnObjectionStopsTheWriteUnlessForced) {
  dir.writeFile("wide.bin", "\x10\x40\x10");
  AddColourRequest r = request("color1.mod");
  r.bytes = "wide.bin";
  const AddColourResult stopped = added(r);
  EXPECT_FALSE(stopped.addition.written);
  EXPECT_FALSE(dir.contains("my.mod"));
  EXPECT_EQ(stopped.sourceKind, "bytes");
  // An ASSERT, since back() on an empty list is undefined.
  ASSERT_FALSE(stopped.addition.warnings.empty());
  EXPECT_NE(stopped.addition.warnings.back().find("would hold 64 at its byte 2"), std::string::npos);
  r.force = true;
  // A list of its own keeps the first run's warnings out of the forced run.
  authoring::Warnings again;
  EXPECT_TRUE(authoring::addColour(r, *host, again).addition.written);
  EXPECT_EQ(dir.readFile("my.mod"), colourEntry("color1.mod", "\x10\x40\x10"));
}

TEST_F(AddColourTaskTest, AModShorterThanItsOrgIsRefused) {
  dir.writeFile("my.mod", colourEntry("color1.org", "abcdef"));
  dir.writeFile("short.bin", "\x01\x02");
  AddColourRequest r = request("color1.mod");
  r.bytes = "short.bin";
  // Two bytes against the .org's six throw, where an objection would return a result with written
  // false. The library must come through unchanged.
  EXPECT_THROW(added(r), authoring::ToolError);
  EXPECT_EQ(dir.readFile("my.mod"), colourEntry("color1.org", "abcdef"));
}

}  // namespace
}  // namespace greltix::test
