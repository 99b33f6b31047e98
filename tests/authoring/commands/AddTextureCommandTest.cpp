// SPDX-License-Identifier: MIT
// greltix-lib add-texture: entries taken from a level's pages (a rectangle or
// an object texture's) or from images come back byte for byte, appending
// never rewrites what is there, a name already there is refused unless it
// is replaced, entries that the program would skip or misread are refused
// or stop the write unless forced; painted images are read back by colour
// against the level's palette (an exported image, saved again in any form,
// gives the same bytes), and index 0 is kept where the game leaves it
// undrawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "authoring/AddCommandCases.h"
#include "authoring/AuthoringRuns.h"
#include "authoring/SampleLevelFixture.h"
#include "authoring/TexturedLevel.h"
#include "authoring/TransparencyFixture.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

/// The rows of the texture entry whose tag is at 1-based position `at`.
ByteString rowsOfEntryAt(const ByteString& library, std::size_t at) {
  // Reads a little-endian 16-bit number. Each char is made unsigned first, because a byte from
  // 0x80 up would otherwise be sign-extended and set all the higher bits of the result.
  const auto value = [&](std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(library[offset]) |
                                     static_cast<unsigned char>(library[offset + 1]) << 8);
  };
  // The entry's data begins 18 bytes after its tag starts. It opens with two 16-bit numbers, eight
  // times the width and then the height, and the rows follow without padding. A 4 x 2 block thus
  // stores 32 and 2 and has 4 + 8 = 12 data bytes.
  const std::size_t data = at - 1 + 18;
  const auto width = static_cast<std::size_t>(value(data) / 8);
  const auto height = static_cast<std::size_t>(value(data + 2));
  return library.substr(data + 4, width * height);
}

// Gives each test its own directory with the sample level in it, and keeps the level's bytes in
// memory to compute expected blocks from. Several parameterised fixtures below derive from it, so
// what SetUp writes is there for them too.
class AddTextureCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    level = readSample("LEVEL1.PHD");
    dir.writeFile("LEVEL1.PHD", level);
  }

  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }

  TempDir dir;
  ByteString level;
};

TEST_F(AddTextureCommandTest, ARectangleAddedFromTheLevelIsExportedBackByteForByte) {
  // The R1 block of the sample: page 3, x 10, y 10, 40 x 24.
  const ProcessResult added = run({"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "3", "--x",
                                   "10", "--y", "10", "--width", "40", "--height", "24"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  // The 964 data bytes are the 4-byte header and 40 * 24 = 960 pixels.
  EXPECT_EQ(added.standardOutput,
            "added \"R1.org\" in my.mod (a new file) at position 1: texture 40 x 24 from LEVEL1.PHD page 3 x 10 "
            "y 10, 964 data bytes\n");
  const ByteString rectangle = rectangleOf(level, 3, 10, 10, 40, 24);
  // textureEntry takes a list of rows, so the lambda cuts the 960 bytes into 24 pieces of 40.
  // Comparing the whole file also shows that a new library holds nothing besides the entry.
  EXPECT_EQ(dir.readFile("my.mod"), textureEntry("R1.org", [&] {
              std::vector<ByteString> rows;
              for (std::size_t k = 0; k < 24; ++k) rows.push_back(rectangle.substr(40 * k, 40));
              return rows;
            }()));

  // The name is given in another letter case than it was stored in, so this also shows that
  // export-entry finds entries regardless of case. No level is named, which is why the image gets
  // grey levels for its palette.
  const ProcessResult exported = run({"export-entry", "my.mod", "r1.ORG", "r1.png"});
  ASSERT_EQ(exitOf(exported), 0) << exported.standardError;
  const auto image = readPalettePng(dir.readFile("r1.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 40);
  EXPECT_EQ(image->height, 24);
  EXPECT_EQ(image->bitDepth, 8);
  EXPECT_TRUE(image->indices == rectangle);
  ASSERT_EQ(image->colours.size(), 256u);
  EXPECT_EQ(image->colours[200].red, 200);  // grey levels without a palette
}

TEST_F(AddTextureCommandTest, AppendingLeavesEverythingBeforeAsItWas) {
  const ByteString sample = readSample("user.mod");
  dir.writeFile("user.mod", sample);
  dir.writeFile("block.png", greyPng(4, 2, "abcdefgh"));
  const ProcessResult added = run({"add-texture", "user.mod", "Q1.mod", "--image", "block.png", "--grey"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  const ByteString after = dir.readFile("user.mod");
  // The old bytes must be an exact prefix of the new file. The report counts from 1, so the new
  // entry's position is the old size plus one.
  EXPECT_TRUE(after == sample + textureEntry("Q1.mod", {"abcd", "efgh"}));
  EXPECT_NE(added.standardOutput.find(" at position " + std::to_string(sample.size() + 1) + ": "), std::string::npos);
}

struct DuplicateCase {
  const char* name;
  std::vector<std::string> second;  ///< the second add, after R1.org from the level
  std::string message;
};

class DuplicateTest : public AddTextureCommandTest, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, ANameAlreadyThereIsRefusedAndTheLibraryKept) {
  // Each case starts from a library that holds a 40 x 24 R1.org; the assertion stops the test here
  // if that could not be made, since the refusals below would then mean nothing.
  ASSERT_EQ(exitOf(run({"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "3", "--x", "10", "--y",
                        "10", "--width", "40", "--height", "24"})),
            0);
  const ByteString before = dir.readFile("my.mod");
  const ProcessResult refused = run(GetParam().second);
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError, GetParam().message);
  EXPECT_TRUE(dir.readFile("my.mod") == before);
}

// The first two cases clash over the name itself, with letter case ignored. The third adds a name
// that is not there yet and fails on its shape: one row fewer than its .org gives the two entries
// different headers, and greltix skips an item whose headers differ.
INSTANTIATE_TEST_SUITE_P(
    Adds, DuplicateTest,
    testing::Values(
        DuplicateCase{"SameName",
                      {"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0",
                       "--width", "40", "--height", "24"},
                      "greltix-lib add-texture: my.mod: \"R1.org\" is already there (at position 1); use --replace "
                      "to replace it\n"},
        DuplicateCase{"OtherLetterCase",
                      {"add-texture", "my.mod", "r1.ORG", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0",
                       "--width", "40", "--height", "24"},
                      "greltix-lib add-texture: my.mod: \"r1.ORG\" is already there (at position 1); use --replace "
                      "to replace it\n"},
        DuplicateCase{"ModOfAnotherSize",
                      {"add-texture", "my.mod", "R1.mod", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0",
                       "--width", "40", "--height", "23"},
                      "greltix-lib add-texture: \"R1.mod\" would be 40 x 23, but \"R1.org\" at 1 in my.mod is 40 x "
                      "24: greltix would skip the item (headers differ)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AddTextureCommandTest, ReplacingWritesANewLibraryWithTheEntryInPlace) {
  // The note between the entries is text that belongs to neither, and it must survive the
  // replacement. Each 4 x 2 entry takes 18 + 12 = 30 bytes and the note 8, which puts D1.mod at
  // position 39.
  dir.writeFile("user.mod", textureEntry("D1.org", {"abcd", "efgh"}) + "; note\r\n"s +
                                textureEntry("D1.mod", {"ABCD", "EFGH"}) + colourEntry("color1.org", "xyz"));
  dir.writeFile("new.png", greyPng(4, 3, "0123456789AB"));
  // The .mod entry keeps its size, so greltix would skip D1: only --force writes it.
  const ProcessResult replaced =
      run({"add-texture", "user.mod", "d1.org", "--image", "new.png", "--grey", "--replace", "--force"});
  ASSERT_EQ(exitOf(replaced), 0) << replaced.standardError;
  // Compares just the first 48 characters, enough to show that the report says "replaced", uses
  // the name as typed and gives the old position.
  EXPECT_EQ(replaced.standardOutput.substr(0, 48), "replaced \"d1.org\" in user.mod at position 1: tex");
  // Position 39 is where D1.mod stood before the write. The new D1.org is one row, or 4 bytes,
  // longer, so D1.mod ends up at 43; the warning speaks of the library as it was read.
  EXPECT_NE(replaced.standardError.find("\"D1.mod\" at 39 is 4 x 2, not 4 x 3"), std::string::npos)
      << replaced.standardError;
  // The entry takes the new spelling of its name along with its new data, while everything after
  // it is carried over unchanged.
  EXPECT_TRUE(dir.readFile("user.mod") == textureEntry("d1.org", {"0123", "4567", "89AB"}) + "; note\r\n"s +
                                              textureEntry("D1.mod", {"ABCD", "EFGH"}) +
                                              colourEntry("color1.org", "xyz"));
  // The listing must hold no further file, so a temporary or backup copy made on the way to the
  // new library would fail the test.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "new.png", "user.mod"}));
}

// An entry replaced is the author's edit: the sets whose run it moves are said.
TEST_F(AddTextureCommandTest, ReplacingSaysWhereTheSetsNowStop) {
  dir.writeFile("user.mod", readSample("user.mod"));
  // Taking D9.org out makes the sets /T and /P stop at D9, which gives the replacement below
  // something to mend. It also shows that --replace is accepted for a name that is not in the
  // library at the moment.
  ASSERT_EQ(exitOf(run({"remove", "user.mod", "D9.org"})), 0);
  const ProcessResult mended = run({"add-texture", "user.mod", "D9.org", "--from", "LEVEL1.PHD", "--page", "1", "--x",
                                    "8", "--y", "8", "--width", "64", "--height", "32", "--replace"});
  EXPECT_EQ(exitOf(mended), 0) << mended.standardError;
  EXPECT_TRUE(holdsLinesInOrder(mended.standardOutput, {"greltix /T no longer stops (it stopped at D9)",
                                                        "greltix /P no longer stops (it stopped at D9)"}))
      << mended.standardOutput;
  // Replaced once more by the same block, no run moves: nothing is said.
  const ProcessResult again = run({"add-texture", "user.mod", "D9.org", "--from", "LEVEL1.PHD", "--page", "1", "--x",
                                   "8", "--y", "8", "--width", "64", "--height", "32", "--replace", "--json"});
  const JsonParse parsed = parseJson(again.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_TRUE((*parsed.value)["stops"].array().empty());
}

// Warnings that stop the write of a texture entry unless forced.
class TextureWarningTest : public testing::TestWithParam<WarningCase> {};

TEST_P(TextureWarningTest, NothingIsWrittenUnlessForced) { expectNothingWrittenUnlessForced(GetParam()); }

ByteString twiceLevel() {
  // The same 4 x 2 block at page 0 (10, 1) and at page 0 (200, 5).
  ByteString twice = randomLevel(1);
  // pixelPosition counts from 1, so 1 is taken off for the string offset. For x 10, y 1 on page 0
  // it gives 275: 8 bytes before the first page, one row of 256, 10 pixels, and 1 for the
  // counting.
  for (const auto& [x, y] : {std::pair{10, 1}, std::pair{200, 5}}) {
    twice.replace(pixelPosition(0, x, y) - 1, 4, "abcd");
    twice.replace(pixelPosition(0, x, y + 1) - 1, 4, "efgh");
  }
  return twice;
}

// Builds the arguments for cutting a 4 x 2 block out of page 0 of LEVEL.PHD into my.mod. The
// library's name is the second element, which one test below relies on to change it.
std::vector<std::string> fromLevel(const std::string& name, const std::string& x, const std::string& y) {
  return {"add-texture", "my.mod", name,      "--from", "LEVEL.PHD", "--page", "0", "--x", x,
          "--y",         y,        "--width", "4",      "--height",  "2"};
}

// In the first case the block is cut at (200, 5) although the same pixels stand at (10, 1), which
// comes first in the file and would be the one replaced. In the second, a D1.mod of three rows is
// there already, so a two-row D1.org could not be paired with it.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TextureWarningTest,
    testing::Values(
        WarningCase{"BlockStandsEarlier", "", twiceLevel(), fromLevel("D1.org", "200", "5"),
                    "the same block stands earlier in LEVEL.PHD, at page 0 x 10 y 1 (position 275): greltix would "
                    "replace that one"},
        WarningCase{"ModOfTheItemHasAnotherSize", textureEntry("D1.mod", {"abcd", "efgh", "ijkl"}), randomLevel(3),
                    fromLevel("D1.org", "0", "0"), "\"D1.mod\" at 1 is 4 x 3, not 4 x 2: greltix would skip its item"}),
    [](const auto& test) { return std::string(test.param.name); });

// A block cut from a level that stands at other places of it too: each is
// said, with the run of greltix that writes it; greltix itself, run again
// and again on the level, writes them in that order.
TEST(AddTextureOtherPlaces, EachIsSaidWithTheRunThatWritesIt) {
  TempDir dir;
  ByteString level = randomLevel(1);
  // The three places are listed in the order in which they stand in the file, which goes by row
  // before column: rows 1, 5 and 100. That order decides which run of greltix reaches which place.
  for (const auto& [x, y] : {std::pair{10, 1}, std::pair{200, 5}, std::pair{30, 100}}) {
    level.replace(pixelPosition(0, x, y) - 1, 4, "abcd");
    level.replace(pixelPosition(0, x, y + 1) - 1, 4, "efgh");
  }
  dir.writeFile("LEVEL.PHD", level);
  // The .mod has to be there for the runs at the end, which replace the block with its capital
  // letters. It has the same 4 x 2 shape, so it raises no objection of its own.
  dir.writeFile("my.mod", textureEntry("D1.mod", {"ABCD", "EFGH"}));
  // Cut from the first place, the block is the one greltix finds first, so the write goes ahead.
  // The later copies bring warnings that inform without stopping it.
  const ProcessResult added = runLib(dir, fromLevel("D1.org", "10", "1"));
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  const std::string warning =
      "greltix-lib add-texture: warning: the same block stands after yours in LEVEL.PHD too, at ";
  EXPECT_NE(
      added.standardError.find(warning + "page 0 x 200 y 5 (position " + std::to_string(pixelPosition(0, 200, 5)) +
                               "): greltix replaces it there when it runs a second time on the level, if its "
                               ".mod block makes no other place match first\n"),
      std::string::npos)
      << added.standardError;
  EXPECT_NE(
      added.standardError.find(warning + "page 0 x 30 y 100 (position " + std::to_string(pixelPosition(0, 30, 100)) +
                               "): greltix replaces it there when it runs a third time on the level"),
      std::string::npos)
      << added.standardError;

  // Cut from the second place, the first is the one greltix replaces: that
  // stops the write; the third is still said.
  std::vector<std::string> second = fromLevel("D1.org", "200", "5");
  // Element 1 is the library. Another name is needed because my.mod holds a D1.org by now, and the
  // command would be refused as a duplicate before its warnings could be seen.
  second[1] = "later.mod";
  const ProcessResult later = runLib(dir, second);
  EXPECT_EQ(exitOf(later), 1);
  EXPECT_NE(later.standardError.find("warning: the same block stands earlier in LEVEL.PHD, at page 0 x 10 y 1"),
            std::string::npos)
      << later.standardError;
  EXPECT_NE(later.standardError.find(warning + "page 0 x 30 y 100"), std::string::npos) << later.standardError;
  EXPECT_FALSE(dir.contains("later.mod"));

  // greltix's runs, one after another on the same level, with the other items passing over.
  ASSERT_EQ(exitOf(runLib(dir, {"init", "my.mod", "/P", "--level", "LEVEL.PHD"})), 0);
  dir.writeFile("user.mod", dir.readFile("my.mod"));
  // Each run turns one "abcd" into "ABCD", so that place no longer matches and the next run moves
  // on to the following one. This ties the wording of the warnings, a second and a third run, to
  // what the program really does. Only the first row of each block is looked at.
  for (const auto& [x, y] : {std::pair{10, 1}, std::pair{200, 5}, std::pair{30, 100}}) {
    runGreltix(dir.path(), {"LEVEL.PHD", "/P"});
    EXPECT_EQ(dir.readFile("LEVEL.PHD").substr(pixelPosition(0, x, y) - 1, 4), "ABCD") << x << ", " << y;
  }
}

struct ImageCase {
  const char* name;
  ByteString image;
  std::vector<std::string> extra;  ///< after --image FILE.png
  std::string problem;             ///< what the error says after "q1.png: "
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

// Exchanges two palette entries without touching the pixels. An image with this palette shows
// other greys than its indices suggest, which tells apart reading by colour and reading by index.
std::vector<png_color> greyWithSwapped(std::size_t a, std::size_t b) {
  std::vector<png_color> colours = greyColours();
  std::swap(colours[a], colours[b]);
  return colours;
}

class ImageRefusalTest : public AddTextureCommandTest, public testing::WithParamInterface<ImageCase> {};

TEST_P(ImageRefusalTest, ImagesWhoseIndicesAreNotThePaintedBytesAreRefused) {
  const ImageCase& c = GetParam();
  // The library starts with an unrelated entry, so that an unwanted write shows as a change to an
  // existing file.
  const ByteString library = colourEntry("color1.org", "rgb");
  dir.writeFile("my.mod", library);
  dir.writeFile("q1.png", c.image);
  std::vector<std::string> arguments{"add-texture", "my.mod", "Q1.mod", "--image", "q1.png"};
  arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
  // Grey levels, unless a level gives the palette.
  if (std::find(c.extra.begin(), c.extra.end(), "--level") == c.extra.end()) arguments.push_back("--grey");
  const ProcessResult refused = run(arguments);
  EXPECT_EQ(exitOf(refused), 1);
  const std::string expected = "greltix-lib add-texture: q1.png: " + c.problem;
  // Only the start is compared, because for an unreadable file the expected text is just the
  // opening of the message.
  EXPECT_EQ(refused.standardError.substr(0, expected.size()), expected) << refused.standardError;
  EXPECT_TRUE(dir.readFile("my.mod") == library) << "the library was changed";
  EXPECT_TRUE(dir.readFile("q1.png") == c.image);
}

// The values 1 to 8 in reading order mean that the pixel at x, y has index 4 * y + x + 1. The
// coordinates in the expected messages can be checked with that. Zero is left out, as it stands
// for a hole.
const ByteString kIndices = "\x01\x02\x03\x04\x05\x06\x07\x08";  // 4 x 2

const char kOffGrey[] =
    ", which is not in the grey palette that export writes; paint with its colours, or give --nearest to take the "
    "nearest of them, or --level LEVEL for an image exported with a level's palette\n";

const char kNoTransparency[] =
    "; a byte of a texture block is a colour or, as index 0, a hole: make such a pixel opaque, or wholly transparent "
    "(alpha 0) for index 0\n";

ByteString rgbaPixels(const ByteString& alphas) {
  // The s suffix makes the first operand a string, so that + appends the alpha byte. With a plain
  // literal it would add the byte's value to a pointer.
  ByteString pixels;
  for (const char alpha : alphas) pixels += "\x10\x10\x10"s + alpha;
  return pixels;
}

// The remaining rows follow the same reckoning. Index 20 sits in the last pixel with a palette of
// 16. Of the eight greys, seven are foreign to the level's palette, so one pixel is named and six
// are counted. Among the alphas, 1 and 128 are objected to while 0 is not, which leaves one other
// pixel. In the indexed image the fifth alpha belongs to index 4, found at x 3, y 0.
INSTANTIATE_TEST_SUITE_P(
    Images, ImageRefusalTest,
    testing::Values(
        ImageCase{"ColourNotInThePalette",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE,
                           [] {
                             auto colours = greyColours();
                             // Index 7 is the third pixel of the second row, so changing that one
                             // colour puts the fault at x 2, y 1 and nowhere else.
                             colours[7] = {255, 0, 0};
                             return colours;
                           }(),
                           kIndices}),
                  {},
                  "the pixel at x 2, y 1 has the colour #FF0000"s + kOffGrey},
        // Every pixel off the palette is counted, and the colours among them.
        ImageCase{"SeveralPixelsNotInThePalette",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE,
                           [] {
                             auto colours = greyColours();
                             // Index 3 occurs three times among the pixels, 5 and 8 once each,
                             // which makes five pixels off the palette: the first, at x 2, y 0,
                             // and 4 others. Indices 5 and 8 share one blue, so the count of
                             // colours is 2 and not 3; it goes by colour, not by index.
                             colours[3] = {255, 0, 0};
                             colours[5] = {0, 0, 255};
                             colours[8] = {0, 0, 255};
                             return colours;
                           }(),
                           "\x01\x02\x03\x04\x05\x03\x08\x03"}),
                  {},
                  "the pixel at x 2, y 0 has the colour #FF0000, which is not in the grey palette that export "
                  "writes, nor are 4 other pixels (2 colours in all); paint with its colours, or give --nearest to "
                  "take the nearest of them, or --level LEVEL for an image exported with a level's palette\n"},
        ImageCase{"IndexPastThePalette",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyColours(16), "\x01\x02\x03\x04\x05\x06\x07\x14"}),
                  {},
                  "the pixel at x 3, y 1 has index 20, past the end of the image's palette of 16 colours\n"},
        ImageCase{"GreyWhereTheLevelsPaletteIsExpected",
                  greyPng(4, 2, kIndices),
                  {"--level", "LEVEL1.PHD"},
                  "the pixel at x 0, y 0 has the colour #010101, which is not in the palette of LEVEL1.PHD (at "
                  "position 540969), nor are 6 other pixels (7 colours in all); paint with its colours, or give "
                  "--nearest to take the nearest of them\n"},
        // A wholly transparent pixel (alpha 0) is index 0; one partly so shows no one colour.
        ImageCase{"PartlyTransparentRgbaPixels",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, {}, rgbaPixels("\xFF\x01\xFF\xFF\xFF\x00\xFF\x80"s)}),
                  {},
                  "the pixel at x 1, y 0 is partly transparent (alpha 1), and so is 1 other pixel"s + kNoTransparency},
        ImageCase{"PartlyTransparentPaletteColour",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyColours(), kIndices}, "\xFF\xFF\xFF\xFF\x40"s),
                  {},
                  "the pixel at x 3, y 0 is partly transparent (alpha 64)"s + kNoTransparency},
        ImageCase{"SixteenBitsPerChannel",
                  pngFile({4, 2, 16, PNG_COLOR_TYPE_RGB, {}, ByteString(4 * 2 * 6, '\x40')}),
                  {},
                  "the image has 16 bits per channel; save it with 8, as export writes it\n"},
        ImageCase{"CutShort", greyPng(4, 2, kIndices).substr(0, 40), {}, "not a readable PNG file"},
        ImageCase{"NotAnImage", "not an image", {}, "not a PNG file (it does not start with the PNG signature)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

/// Grey v for each byte v, as RGB (3 channels) or opaque RGBA (4).
ByteString greyColourPixels(const ByteString& greys, int channels) {
  ByteString pixels;
  // Equal red, green and blue make a grey whose level is the byte itself, so the expected indices
  // are the input bytes. The fourth channel is 255, fully opaque, and so raises no question of
  // holes.
  for (const char grey : greys) pixels += ByteString(3, grey) + (channels == 4 ? "\xFF" : "");
  return pixels;
}

// One image that must be accepted. An empty matching field is an expectation too: the report then
// has to end after its first line, which shows that the indices were taken directly.
struct ReadImageCase {
  const char* name;
  ByteString image;      ///< 4 x 2
  ByteString rows;       ///< the entry's bytes
  std::string matching;  ///< the report's line after "added ...", when the colours were matched
};

void PrintTo(const ReadImageCase& c, std::ostream* out) { *out << c.name; }

class ReadImageTest : public AddTextureCommandTest, public testing::WithParamInterface<ReadImageCase> {};

TEST_P(ReadImageTest, EveryPixelBecomesTheIndexOfItsColour) {
  const ReadImageCase& c = GetParam();
  dir.writeFile("q1.png", c.image);
  const ProcessResult added = run({"add-texture", "my.mod", "Q1.mod", "--image", "q1.png", "--grey"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  // The whole report is compared, so a line about matching that appears without need fails the
  // test as surely as a missing one. The 12 data bytes are the header of 4 and eight pixels.
  EXPECT_EQ(added.standardOutput,
            "added \"Q1.mod\" in my.mod (a new file) at position 1: texture 4 x 2 from q1.png, 12 data bytes\n" +
                (c.matching.empty() ? "" : c.matching + "\n"));
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == c.rows);
}

// Only the first image has exactly the palette that export writes, and it alone gets no line about
// matching. A palette that is reordered, shorter or absent sends the image through the search by
// colour. The 4-bit image shows that packed pixels are unpacked first, since its rows equal those
// of the 8-bit ones.
INSTANTIATE_TEST_SUITE_P(
    Images, ReadImageTest,
    testing::Values(
        ReadImageCase{"TheExportedPalette", greyPng(4, 2, kIndices), kIndices, ""},
        // Index 2 shows grey 5 and index 5 grey 2: the bytes are what the picture shows.
        ReadImageCase{"ReorderedPalette", pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyWithSwapped(2, 5), kIndices}),
                      "\x01\x05\x03\x04\x02\x06\x07\x08", "matched by colour to grey levels"},
        ReadImageCase{"FewerColours", pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyColours(16), kIndices}), kIndices,
                      "matched by colour to grey levels"},
        ReadImageCase{"FourBitsPerPixel", pngFile({4, 2, 4, PNG_COLOR_TYPE_PALETTE, greyColours(16), kIndices}),
                      kIndices, "matched by colour to grey levels"},
        ReadImageCase{"Rgb", pngFile({4, 2, 8, PNG_COLOR_TYPE_RGB, {}, greyColourPixels(kIndices, 3)}), kIndices,
                      "matched by colour to grey levels"},
        ReadImageCase{"OpaqueRgba", pngFile({4, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, {}, greyColourPixels(kIndices, 4)}),
                      kIndices, "matched by colour to grey levels"},
        ReadImageCase{"Grey", pngFile({4, 2, 8, PNG_COLOR_TYPE_GRAY, {}, kIndices}), kIndices,
                      "matched by colour to grey levels"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AddTextureCommandTest, AnImageWithTheExportedPaletteIsTakenIndexForIndex) {
  ByteString indices;
  // Multiples of 5 from 0 to 235 fill the 48 pixels. They include index 0 and values above 127,
  // which a signed char holds as negative numbers.
  for (int i = 0; i < 16 * 3; ++i) indices += static_cast<char>(i * 5);
  dir.writeFile("grey.png", greyPng(16, 3, indices));
  const ProcessResult added = run({"add-texture", "my.mod", "Q1.mod", "--image", "grey.png", "--grey"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == indices);
}

class AddTextureRefusalTest : public testing::TestWithParam<AddRefusalCase> {};

TEST_P(AddTextureRefusalTest, NothingIsWritten) { expectNothingWritten(GetParam()); }

// These mistakes lie in the command itself and end with status 2. Two of the cases name user.mod,
// which makes an unwanted change to an existing library the thing to look out for; the swapped
// names would instead leave a new file called D4.org.
INSTANTIATE_TEST_SUITE_P(
    Textures, AddTextureRefusalTest,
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
        // It made a library called D4.org.
        AddRefusalCase{"TheLibraryAndTheNameSwapped",
                       with({"add-texture", "D4.org", "user.mod", "--from", "LEVEL1.PHD"}, kRectangle), 2,
                       "the library \"D4.org\" is named as an entry is: the library comes first, then the entry's "
                       "name"}),
    [](const auto& test) { return std::string(test.param.name); });

// Named as Gym's M2.mod is, but there already: a library of the author's.
TEST(AddTextureForcedTest, AnExistingLibraryMayHaveAnEntrysName) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("m2.mod", colourEntry("color1.org", "rgb"));
  const ProcessResult added = runLib(dir, {"add-texture", "m2.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "0",
                                           "--x", "0", "--y", "0", "--width", "4", "--height", "4"});
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  // The same command with a library that does not exist is refused with status 2. The name alone
  // is therefore not what decides: it is taken for a mix-up only where a new library would have to
  // be created under it.
  const ProcessResult missing = runLib(dir, {"add-texture", "m3.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "0",
                                             "--x", "0", "--y", "0", "--width", "4", "--height", "4"});
  EXPECT_EQ(exitOf(missing), 2);
  EXPECT_FALSE(dir.contains("m3.mod"));
}

TEST(AddTextureForcedTest, GreyAskedForByNameReadsTheImageAsGreyLevels) {
  TempDir dir;
  dir.writeFile("block.png", greyPng(4, 2, "abcdefgh"));
  const ProcessResult added = runLib(dir, {"add-texture", "my.mod", "Q1.mod", "--image", "block.png", "--grey"});
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  // The letters of the image are its grey levels and its indices alike, so they must appear
  // unchanged as the two rows of the entry.
  EXPECT_TRUE(dir.readFile("my.mod") == textureEntry("Q1.mod", {"abcd", "efgh"}));
}

// Page 1 of the sample uses colours that its palette holds twice: 64 and
// 208, 96 and 128, 146 and 209 look the same.
ByteString withLowestDuplicates(ByteString rows) {
  // Maps the higher index of each pair to the lower: 208 to 64, 128 to 96 and 209 to 146. No
  // result is itself a value to be replaced, so the order of the tests does not matter. The rows
  // are passed by value, which leaves the caller's copy as it was.
  for (char& byte : rows) {
    if (byte == '\xD0') byte = '\x40';
    if (byte == '\x80') byte = '\x60';
    if (byte == '\xD1') byte = '\x92';
  }
  return rows;
}

// The way the painted image is made, the option used and the outcome expected of it. like and
// lowest are opposites for the colour images: with the .org block as a guide the original indices
// return, without it the duplicates settle on the lower one.
struct RoundTripCase {
  const char* name;
  int channels;          ///< 0: the exported image itself; 3 or 4: saved again as RGB or RGBA
  bool like;             ///< with --like X1.org, the page as the level holds it
  bool lowest;           ///< the duplicate colours come back as their lowest index
  std::string matching;  ///< the report's second line; empty: none
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class RoundTripTest : public SampleLevelTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, AnExportedPageComesBackAsTheSameBytes) {
  const RoundTripCase& c = GetParam();
  const PaletteImage image = exported(1);
  // Ensures that the export itself is faithful. Were it not, a difference found at the end could
  // not be put down to reading the image back.
  ASSERT_TRUE(image.indices == page(1));
  // The whole page becomes X1.org, for --like to refer to. It takes 18 + 4 + 65536 = 65558 bytes,
  // which is why X1.mod is expected at position 65559.
  ASSERT_EQ(exitOf(run({"add-texture", "my.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "1", "--x", "0", "--y",
                        "0", "--width", "256", "--height", "256"})),
            0);
  if (c.channels == 0) {
    dir.writeFile("painted.png", dir.readFile("page.png"));
  } else {
    // Saving as RGB or RGBA throws the indices away and keeps the colours, as a paint program may.
    // Two indices with the same colour can then no longer be told apart from the image alone.
    dir.writeFile("painted.png", colourPng(256, 256, c.channels, coloursOf(image, c.channels)));
  }
  std::vector<std::string> arguments{"add-texture", "my.mod",  "X1.mod",    "--image",
                                     "painted.png", "--level", "LEVEL1.PHD"};
  if (c.like) arguments.insert(arguments.end(), {"--like", "X1.org"});
  const ProcessResult added = run(arguments);
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(holdsLinesInOrder(added.standardOutput, {"added \"X1.mod\" in my.mod at position 65559: texture 256 x "
                                                       "256 from painted.png, 65540 data bytes"}));
  // Takes what follows the first line of the report and compares it entire, so that an additional
  // line is noticed. When no matching is expected, nothing at all may follow.
  const std::string matching = added.standardOutput.substr(added.standardOutput.find('\n') + 1);
  EXPECT_EQ(matching, c.matching.empty() ? "" : c.matching + "\n");
  const ByteString rows = rowsOfEntryAt(dir.readFile("my.mod"), 65559);
  EXPECT_TRUE(rows == (c.lowest ? withLowestDuplicates(page(1)) : page(1)));
  // Guards the test itself: if the page had no duplicate colours, both outcomes would be the same
  // bytes and the comparison above could not tell them apart.
  EXPECT_FALSE(withLowestDuplicates(page(1)) == page(1)) << "the page shows no duplicate colour";
}

// 1427 pixels of page 1 have one of the colours held twice, 414 of them at the higher index.
INSTANTIATE_TEST_SUITE_P(
    Images, RoundTripTest,
    testing::Values(RoundTripCase{"IndexedWithTheLevelsPalette", 0, false, false, ""},
                    RoundTripCase{"RgbWithTheOrgBlock", 3, true, false,
                                  "matched by colour to the level's palette at position 540969; 1427 pixels match "
                                  "several palette indices equally well: 1427 took the index of "
                                  "\"X1.org\", the others the lowest"},
                    RoundTripCase{"RgbaWithTheOrgBlock", 4, true, false,
                                  "matched by colour to the level's palette at position 540969; 1427 pixels match "
                                  "several palette indices equally well: 1427 took the index of "
                                  "\"X1.org\", the others the lowest"},
                    RoundTripCase{"RgbWithoutTheOrgBlock", 3, false, true,
                                  "matched by colour to the level's palette at position 540969; 1427 pixels match "
                                  "several palette indices equally well: they took the lowest (--like "
                                  "NAME.org takes the .org entry's)"},
                    // The indexed image keeps its indices, whatever --like says.
                    RoundTripCase{"IndexedIgnoresTheOrgBlock", 0, true, false, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SampleLevelTest, TheLikeBlockMustBeATextureEntryOfTheImagesSize) {
  exported(1);
  // Neither entry can guide a 256 x 256 image: X1.org is a texture of 2 x 2, and color1.org holds
  // colours. The third case asks for it in other letters, so the check of its kind has to ignore
  // case as the lookup does.
  dir.writeFile("my.mod", textureEntry("X1.org", {"ab", "cd"}) + colourEntry("color1.org", ByteString(48, '\x10')));
  const ByteString library = dir.readFile("my.mod");
  const struct {
    std::string like, message;
  } cases[] = {
      {"X1.org",
       "greltix-lib add-texture: --like: \"X1.org\" at 1 in my.mod is 2 x 2, but page.png is 256 x 256: its indices "
       "cannot stand for the image's pixels\n"},
      {"X2.org", "greltix-lib add-texture: X2.org is not in my.mod\n"},
      // Read as a texture entry, its colours would make up a header and a shape it never had.
      {"COLOR1.org",
       "greltix-lib add-texture: --like: the built-in sets use \"COLOR1.org\" as a colour entry, which has no "
       "indices for the image's pixels\n"},
  };
  // The library is compared after each refusal and not just at the end, so a failure points to the
  // case that caused it. It also means that each case starts from the same contents.
  for (const auto& c : cases) {
    const ProcessResult refused =
        run({"add-texture", "my.mod", "X1.mod", "--image", "page.png", "--level", "LEVEL1.PHD", "--like", c.like});
    EXPECT_EQ(exitOf(refused), 1) << c.like;
    EXPECT_EQ(refused.standardError, c.message);
    EXPECT_TRUE(dir.readFile("my.mod") == library);
  }
}

/// The smallest squared distance from a colour to the palette, and its lowest index.
std::pair<int, std::size_t> nearestOf(const std::vector<png_color>& palette, int red, int green, int blue) {
  // The starting distance is higher than any real one, which is at most 3 * 255 * 255 = 195075, so
  // the first colour is always taken. The strict comparison below keeps the earlier index on a
  // tie, which is the rule the tool reports as taking the lowest.
  std::pair<int, std::size_t> best{1 << 30, 0};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int distance = (red - palette[i].red) * (red - palette[i].red) +
                         (green - palette[i].green) * (green - palette[i].green) +
                         (blue - palette[i].blue) * (blue - palette[i].blue);
    if (distance < best.first) best = {distance, i};
  }
  return best;
}

TEST_F(SampleLevelTest, AColourOutsideThePaletteIsRefusedOrTakesTheNearestOne) {
  // Page 5 holds none of the duplicate colours; two pixels are painted in colours the palette lacks.
  const PaletteImage image = exported(5);
  ByteString pixels = coloursOf(image, 3);
  // Three bytes make a pixel and 256 pixels a row, so the pixel at x 10, y 3 starts at byte 3 *
  // (256 * 3 + 10) = 2334. The colour is passed as a C string, so it must not contain a zero byte:
  // the text would end there and the later pixels would shift.
  const auto paint = [&](std::size_t x, std::size_t y, const char* rgb) { pixels.replace(3 * (256 * y + x), 3, rgb); };
  paint(10, 3, "\x01\x02\x03");
  paint(200, 7, "\xFA\x10\xFB");
  dir.writeFile("painted.png", colourPng(256, 256, 3, pixels));

  const ProcessResult refused =
      run({"add-texture", "my.mod", "X5.mod", "--image", "painted.png", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(refused), 1);
  // The first pixel in reading order is named and the other one counted. Nothing is written, so
  // the second run below starts without a library, and its entry lands at position 1.
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-texture: painted.png: the pixel at x 10, y 3 has the colour #010203, which is not in the "
            "palette of LEVEL1.PHD (at position 540969), nor is 1 other pixel (2 colours in all); paint with its "
            "colours, or give --nearest to take the nearest of them\n");
  EXPECT_FALSE(dir.contains("my.mod"));

  const ProcessResult nearest =
      run({"add-texture", "my.mod", "X5.mod", "--image", "painted.png", "--level", "LEVEL1.PHD", "--nearest"});
  ASSERT_EQ(exitOf(nearest), 0) << nearest.standardError;
  // The expected indices are worked out independently of the tool, from the palette in the level's
  // own bytes widened to eight bits, the form in which the image's colours are compared.
  const std::vector<png_color> palette = eightBitPaletteAt(level, kSamplePalette);
  const auto first = nearestOf(palette, 1, 2, 3);
  const auto second = nearestOf(palette, 0xFA, 0x10, 0xFB);
  // A distance of zero would mean that the palette holds the painted colour after all, and the
  // test would no longer be about colours outside it.
  ASSERT_GT(first.first, 0);
  ASSERT_GT(second.first, 0);
  // The report gives the larger of the two distances as the upper bound. The page itself has no
  // duplicate colours, so the one pixel that matches several indices is a painted one whose
  // nearest colour the palette holds twice.
  EXPECT_TRUE(holdsLinesInOrder(nearest.standardOutput,
                                {"matched by colour to the level's palette at position 540969; 2 pixels took the "
                                 "nearest colour, at a squared distance of at most " +
                                 std::to_string(std::max(first.first, second.first)) +
                                 "; 1 pixel matches several palette indices equally well: it took the "
                                 "lowest (--like NAME.org takes the .org entry's)"}));
  // Everything but the two painted pixels must come back as the level has it. The offsets have no
  // factor of 3 here, since the entry stores one byte for each pixel.
  ByteString expected = page(5);
  expected[256 * 3 + 10] = static_cast<char>(first.second);
  expected[256 * 7 + 200] = static_cast<char>(second.second);
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == expected);
}

TEST_F(SampleLevelTest, APaintedImageIsReadAgainstGreyLevelsWhenTheLevelIsNoTr1Level) {
  dir.writeFile("grey.png", greyPng(4, 1, "\x05\x06\x07\x08"));
  // A level without a palette to read does not stop the command: it warns and uses grey levels, as
  // --grey would. The image's greys are then its indices, and its four bytes return as they were.
  const ProcessResult added = run({"add-texture", "my.mod", "X1.mod", "--image", "grey.png", "--level", "PAGES.PHD"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_NE(added.standardError.find("greltix-lib add-texture: "s + kPagesOnlyWarning), std::string::npos)
      << added.standardError;
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == "\x05\x06\x07\x08");
}

TEST(ImageTransparency, BlackIsRefusedWhereIndexZeroIsAHoleUnlessAnotherIndexIsChosen) {
  TempDir dir;
  // The position of the palette is returned because the refusal quotes it. With the default
  // setting the palette has black at index 0 only, so the tool has no harmless index to choose.
  const std::int64_t palette = writeFiles(dir);
  const ByteString black = rgba({0, 0, 0});
  dir.writeFile("black.png", black);
  const ProcessResult refused =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "black.png", "--level", "LEVEL.PHD"});
  EXPECT_EQ(exitOf(refused), 1);
  // The complaint starts at x 8, not at the first black pixel. The columns before it belong to an
  // opaque texture, where index 0 is drawn as a colour like any other.
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-texture: black.png: the pixel at x 8, y 0 has the colour #000000, which the palette of "
            "LEVEL.PHD (at position " +
                std::to_string(palette) +
                ") holds at index 0 alone; where black.png lands in LEVEL.PHD (page 0 x 0 y 0), object texture 1 is "
                "see-through and sprite texture 0 is see-through, as every sprite is, so index 0 is a hole in the "
                "game there: paint another colour, make the pixel wholly transparent for a hole, or give --nearest to "
                "take the nearest other colour\n");

  // The same add can be repeated without --replace, because the refused run did not put D1.mod
  // into the library.
  const ProcessResult nearest =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "black.png", "--level", "LEVEL.PHD", "--nearest"});
  ASSERT_EQ(exitOf(nearest), 0) << nearest.standardError;
  const ByteString rows = modRows(dir);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto index = static_cast<unsigned char>(rows[static_cast<std::size_t>(y * kWidth + x)]);
      // --nearest moves black off index 0 only where that is a hole. In the first eight columns
      // the exact match stays, so the option does not cost more colour than it must.
      if (x < 8) {
        EXPECT_EQ(index, 0) << "x " << x << " y " << y << ": the opaque texture draws black at index 0";
      } else {
        EXPECT_NE(index, 0) << "x " << x << " y " << y;
      }
    }
  }
}

TEST(ImageTransparency, AnotherIndexOfTheSameColourIsTakenWhereIndexZeroIsAHole) {
  TempDir dir;
  // The second argument gives the palette another black, at index 5. With an exact match other
  // than 0 available, the command succeeds without --nearest.
  writeFiles(dir, true);
  dir.writeFile("black.png", rgba({0, 0, 0}));
  const ProcessResult result =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "black.png", "--level", "LEVEL.PHD"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  const ByteString rows = modRows(dir);
  for (int x = 0; x < kWidth; ++x) {
    // One row is enough to show the border between index 0 and index 5, since the textures lie
    // side by side. The count of 128 in the report covers the whole area to the right of it.
    EXPECT_EQ(static_cast<int>(rows[static_cast<std::size_t>(x)]), x < 8 ? 0 : 5) << "x " << x;
  }
  EXPECT_NE(result.standardOutput.find("128 pixels lie where index 0 is a hole (object texture 1 is see-through and "
                                       "sprite texture 0 is see-through, as every sprite is) and took no index 0"),
            std::string::npos)
      << result.standardOutput;
  // The .org has index 0 in the first row of each texture: black kept off it there fills the holes.
  EXPECT_NE(result.standardError.find("2 pixels of D1.mod fill holes in the game"), std::string::npos)
      << result.standardError;
}

TEST(ImageTransparency, ATransparentPixelBecomesIndexZeroAndAHoleIsWarnedAbout) {
  TempDir dir;
  writeFiles(dir);
  // The image has one solid colour, index 20 of the palette, with three wholly transparent pixels.
  // The one at x 2 falls into the opaque texture and the two at x 10 and x 19 into see-through
  // ones, so both kinds of warning come from a single run.
  dir.writeFile("clear.png", rgba(colourOf(20), {{2, 3}, {10, 3}, {19, 4}}));
  const ProcessResult result =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "clear.png", "--level", "LEVEL.PHD"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  const ByteString rows = modRows(dir);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool clear = (x == 2 && y == 3) || (x == 10 && y == 3) || (x == 19 && y == 4);
      // A transparent pixel becomes index 0 in either kind of texture. What differs is the outcome
      // in the game, which is told by the warnings and does not change the bytes or stop the
      // write.
      EXPECT_EQ(static_cast<int>(rows[static_cast<std::size_t>(y * kWidth + x)]), clear ? 0 : 20)
          << "x " << x << " y " << y;
    }
  }
  // The one in the opaque texture is no hole: the game draws it in colour 0.
  EXPECT_NE(result.standardOutput.find("3 transparent pixels became index 0, 1 of them in opaque textures, which the "
                                       "game draws in palette colour 0"),
            std::string::npos)
      << result.standardOutput;
  EXPECT_NE(result.standardError.find("warning: 1 transparent pixel of D1.mod lies in opaque object texture 0: the "
                                      "game has no holes there and draws it in palette colour 0 (where D1.org stands "
                                      "in LEVEL.PHD, page 0 x 0 y 0)"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardError.find("warning: 2 pixels of D1.mod become holes in the game: object texture 1 is "
                                      "see-through and sprite texture 0 is see-through, as every sprite is, and "
                                      "index 0 is not drawn there (where D1.org stands in LEVEL.PHD, page 0 x 0 y "
                                      "0)"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardError.find("2 pixels of D1.mod fill holes in the game"), std::string::npos)
      << result.standardError;
}

TEST(ImageTransparency, BlackPaintedIntoTheSamplesSeeThroughTextureIsRefusedOrKeptOffIndexZero) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  // R1.mod lands on page 3 at (10, 10), inside object texture 21, which is see-through.
  ASSERT_EQ(exitOf(runLib(dir, {"export-entry", "user.mod", "R1.mod", "r1.png", "--level", "LEVEL1.PHD"})), 0);
  auto picture = readRgbPng(dir.readFile("r1.png"));
  ASSERT_TRUE(picture.has_value());
  // The block is 40 pixels wide, so x 7, y 5 is pixel 207 and starts at byte 621 of the RGB data.
  // The replace below uses the form that fills with a repeated character, as a zero byte cannot be
  // passed in a C string.
  const std::size_t black = 3 * (40 * 5 + 7);
  picture->rgb.replace(black, 3, 3, '\0');
  dir.writeFile("painted.png", colourPng(40, 24, 3, picture->rgb));
  const ProcessResult refused = runLib(
      dir, {"add-texture", "user.mod", "R1.mod", "--replace", "--image", "painted.png", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_NE(refused.standardError.find("the pixel at x 7, y 5 has the colour #000000, which the palette of "
                                       "LEVEL1.PHD (at position 540969) holds at index 0 alone"),
            std::string::npos)
      << refused.standardError;
  // The earlier refusal left user.mod alone, so --replace still finds the original R1.mod.
  const ProcessResult nearest = runLib(dir, {"add-texture", "user.mod", "R1.mod", "--replace", "--image", "painted.png",
                                             "--level", "LEVEL1.PHD", "--nearest"});
  ASSERT_EQ(exitOf(nearest), 0) << nearest.standardError;
  const ByteString library = dir.readFile("user.mod");
  const auto block = textureBlock(library, "R1.mod");
  ASSERT_TRUE(block.has_value());
  // The pixel has the same number, 207, in the entry, this time without the factor of 3. It may
  // take whichever dark colour is nearest, as long as it is not index 0.
  EXPECT_NE(block->rows[40 * 5 + 7], '\0');
}

TEST(AddTextureByObjectTexture, CutsExactlyTheTexturesRectangle) {
  TempDir dir;
  writeLevel(dir);
  const ByteString level = dir.readFile("TEXTURED.PHD");
  // Both textures go into the same library, so the second run appends to the first one's result.
  // The block is then looked up by name and not by position.
  for (const auto& [index, texture] :
       {std::pair{0, kTexturedLevelTextures[0]}, std::pair{2, kTexturedLevelTextures[2]}}) {
    SCOPED_TRACE("object texture " + std::to_string(index));
    // Appended piece by piece: g++ 12 at -O3 takes "T" + a string for an overlapping copy.
    std::string name = "T";
    name += std::to_string(index);
    name += ".org";
    const ProcessResult result = runLib(dir, {"add-texture", "lib.mod", name, "--from", "TEXTURED.PHD",
                                              "--object-texture", std::to_string(index), "--force"});
    ASSERT_EQ(exitOf(result), 0) << result.standardError;
    const ByteString library = dir.readFile("lib.mod");
    const auto block = textureBlock(library, name);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->width, static_cast<std::size_t>(texture.width));
    EXPECT_EQ(block->height, static_cast<std::size_t>(texture.height));
    // The expected pixels are cut from the level with the texture's known rectangle, so a width or
    // height that is off by one would show, as would a wrong page or corner.
    EXPECT_EQ(ByteString(block->rows),
              rectangleOf(level, static_cast<std::size_t>(texture.page), static_cast<std::size_t>(texture.x),
                          static_cast<std::size_t>(texture.y), static_cast<std::size_t>(texture.width),
                          static_cast<std::size_t>(texture.height)));
  }
  const ProcessResult missing =
      runLib(dir, {"add-texture", "lib.mod", "T9.org", "--from", "TEXTURED.PHD", "--object-texture", "4"});
  EXPECT_EQ(exitOf(missing), 1);
  EXPECT_NE(missing.standardError.find("TEXTURED.PHD: object texture 4 does not exist: the level has 4, 0 to 3"),
            std::string::npos)
      << missing.standardError;
  // An object texture already fixes the page and the rectangle, so giving --page beside it is
  // contradictory. That is a mistake in the command line and ends with status 2.
  const ProcessResult both = runLib(
      dir, {"add-texture", "lib.mod", "T9.org", "--from", "TEXTURED.PHD", "--object-texture", "1", "--page", "0"});
  EXPECT_EQ(exitOf(both), 2);
}

// --dry-run: the report says what would have been written, the warnings
// are said, the exit status says whether the write would go ahead, and
// the library is as it was.
TEST_F(AddTextureCommandTest, ADryRunSaysWhatWouldBeWrittenAndWritesNothing) {
  dir.writeFile("user.mod", readSample("user.mod"));
  const ByteString library = dir.readFile("user.mod");
  // Object texture 0 is D1's 32 x 32 block; object texture 3 is 64 x 32, another shape than D1.mod's.
  const ProcessResult fits = run(
      {"add-texture", "user.mod", "D1.org", "--from", "LEVEL1.PHD", "--object-texture", "0", "--replace", "--dry-run"});
  EXPECT_EQ(exitOf(fits), 0) << fits.standardError;
  // Searching backwards from offset 0 can only match at the very start, so a result of 0 means
  // that the report begins with this text.
  EXPECT_EQ(fits.standardOutput.rfind("would have replaced \"D1.org\" in user.mod at position ", 0), 0u)
      << fits.standardOutput;
  EXPECT_NE(fits.standardError.find("--dry-run: nothing was written; without it, it would be"), std::string::npos)
      << fits.standardError;
  // A 64 x 32 block does not fit the 32 x 32 D1.mod, so the real command would stop. The dry run
  // gives the same status 1 and sets wouldWrite to false, which lets a script decide from either
  // without touching the library.
  const ProcessResult objected = run({"add-texture", "user.mod", "D1.org", "--from", "LEVEL1.PHD", "--object-texture",
                                      "3", "--replace", "--dry-run", "--json"});
  EXPECT_EQ(exitOf(objected), 1) << objected.standardError;
  EXPECT_NE(objected.standardOutput.find("\"dryRun\":true"), std::string::npos) << objected.standardOutput;
  EXPECT_NE(objected.standardOutput.find("\"wouldWrite\":false"), std::string::npos) << objected.standardOutput;
  EXPECT_NE(objected.standardError.find("greltix would skip its item"), std::string::npos) << objected.standardError;
  // Checked once after both runs: neither the one that would have written nor the one that would
  // have stopped may change the file.
  EXPECT_EQ(dir.readFile("user.mod"), library);
}

}  // namespace
}  // namespace greltix::test
