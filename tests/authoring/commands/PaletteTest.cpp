// SPDX-License-Identifier: MIT
// The level's own palette without positions: export and export-entry colour
// images with the palette the level reader finds, add-texture reads painted
// images back by colour (an exported image, saved again in any form, gives
// the same bytes), and add-colour takes colours from the palette, from a
// text file or from a PNG's palette.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// Where make_sample puts the sample level's palette.
constexpr std::size_t kSamplePalette = 540969;

/// The rows of the texture entry whose tag is at 1-based position `at`.
ByteString rowsOfEntryAt(const ByteString& library, std::size_t at) {
  // Reads two bytes, low byte first. The casts to unsigned char matter where char is signed: a
  // byte of 0x80 or more would otherwise spread its sign over the upper bits. The shift binds
  // tighter than the |.
  const auto value = [&](std::size_t offset) {
    return static_cast<std::size_t>(static_cast<unsigned char>(library[offset]) |
                                    static_cast<unsigned char>(library[offset + 1]) << 8);
  };
  // Turns the 1-based position into an offset and steps over the 14 bytes of the tag and the 4 of
  // the length field.
  const std::size_t data = at - 1 + 18;
  // The header's first field is 8 times the row length, the second the number of rows. A page of
  // 256 x 256 has 2048 and 256 there, so 2048 / 8 * 256 = 65536 bytes follow the 4 header bytes.
  return library.substr(data + 4, value(data) / 8 * value(data + 2));
}

/// The 8-bit colours export gives a level's 6-bit palette at a 1-based position.
std::vector<png_color> eightBitPaletteAt(const ByteString& level, std::size_t position) {
  std::vector<png_color> colours;
  for (std::size_t i = 0; i < 256; ++i) {
    const auto value = [&](std::size_t c) {
      // Scales 0..63 to 0..255, and adding 31, half of 63 rounded down, rounds to the nearest
      // value. For 32 that is (8160 + 31) / 63 = 130, and 63 gives 255.
      return static_cast<png_byte>((static_cast<unsigned char>(level[position - 1 + 3 * i + c]) * 255 + 31) / 63);
    };
    colours.push_back({value(0), value(1), value(2)});
  }
  return colours;
}

// png_color is a plain C struct without ==, so the parts are compared one by one. The sizes come
// first, since the loop indexes both lists by the length of `a`.
bool sameColours(const std::vector<png_color>& a, const std::vector<png_color>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) return false;
  }
  return true;
}

// A file with a level's version word and one page of noise, but nothing a
// Tomb Raider 1 level has after its pages.
ByteString pagesOnlyLevel() {
  // A fixed seed, so the page is the same in every run and in every test.
  std::mt19937 random(7);
  // The s suffix keeps the zero bytes: built from a plain literal, the string would end after its
  // first byte. The second word is the number of pages, 1, which matches the single page added
  // below.
  ByteString level = "\x20\0\0\0\x01\0\0\0"s;
  for (int i = 0; i < 65536; ++i) level += static_cast<char>(random());
  return level;
}

// The numbers follow from pagesOnlyLevel: 8 header bytes and 65536 pixels make 65544, so the next
// field would start at 1-based position 65545 with 0 bytes left. The text has no "greltix-lib
// COMMAND: " in front, because export, export-entry and add-texture all give this warning.
const char kPagesOnlyWarning[] =
    "warning: PAGES.PHD: damaged: the unused word runs past the end of the file at position 65545 (4 bytes, 0 "
    "left), so its palette is not known and grey levels stand in for it; give --palette N for the 768 bytes of "
    "6-bit values at position N\n";

// Gives each test a directory with a real level and one whose palette cannot be found, so that
// both the normal path and the fallback to grey levels can be run by name.
class PaletteTest : public testing::Test {
 protected:
  void SetUp() override {
    // Kept in memory as the reference: expected pages and palettes are cut from these bytes, not
    // from files a command may have touched.
    level = readSample("LEVEL1.PHD");
    dir.writeFile("LEVEL1.PHD", level);
    dir.writeFile("PAGES.PHD", pagesOnlyLevel());
  }

  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }

  // A page is 256 x 256 pixels of one byte each, stored without gaps, so 65536 bytes from its
  // first pixel are the whole page.
  ByteString page(std::size_t number) const { return level.substr(pixelPosition(number, 0, 0) - 1, 65536); }

  /// Exports a whole page and reads the image back.
  PaletteImage exported(std::size_t number) {
    // page.png stays in the directory afterwards, and several tests pass it on to another command.
    // A second call replaces it.
    const ProcessResult result = run({"export", "LEVEL1.PHD", "--page", std::to_string(number), "page.png"});
    EXPECT_EQ(exitOf(result), 0) << result.standardError;
    const auto image = readPalettePng(dir.readFile("page.png"));
    // EXPECT, because GoogleTest's ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(image);
    // An unreadable image becomes an empty one, so the caller goes on and fails in its own checks
    // instead of reading an empty optional.
    return image.value_or(PaletteImage{});
  }

  TempDir dir;
  ByteString level;
};

// One export and all that can be seen of it: the report, the warning and the palette inside the
// image. The last two members have defaults for the usual case, a level's palette at its own
// position.
struct ExportCase {
  const char* name;
  std::vector<std::string> arguments;  ///< they write "out.png"
  std::string report;
  std::string warning;        ///< standard error, after "greltix-lib COMMAND: "
  bool levelsPalette = true;  ///< else grey levels
  // Where the 768 palette bytes are expected to start, counted from 1. It has no effect when
  // levelsPalette is false, since the image is then compared with grey levels.
  std::size_t palette = kSamplePalette;
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

// PaletteTest is already a GoogleTest fixture and is used with TEST_F as well, so the parameter
// comes in through WithParamInterface. TestWithParam would bring in testing::Test a second time.
class ExportPaletteTest : public PaletteTest, public testing::WithParamInterface<ExportCase> {};

// The report and the image are checked separately, so a report that names one palette while the
// image carries another fails.
TEST_P(ExportPaletteTest, TheImageHasThePaletteTheReportNames) {
  const ExportCase& c = GetParam();
  // A small entry at position 1 for the export-entry cases. The page exports do not read it.
  dir.writeFile("user.mod", textureEntry("D1.org", {"\x01\x02", "\x03\x04"}));
  const ProcessResult result = run(c.arguments);
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, c.report);
  // Without an expected warning standard error must be empty. Otherwise the first argument
  // supplies the command's name in the prefix, which lets one warning text serve several commands.
  EXPECT_EQ(result.standardError, c.warning.empty() ? "" : "greltix-lib " + c.arguments[0] + ": " + c.warning);
  const auto image = readPalettePng(dir.readFile("out.png"));
  ASSERT_TRUE(image);
  // The expected colours are worked out from the level's bytes, independently of the position that
  // the report prints.
  EXPECT_TRUE(sameColours(image->colours, c.levelsPalette ? eightBitPaletteAt(level, c.palette) : greyColours()));
}

// The override at 540972 is 540969 + 3, one colour further on. Such a small shift still gives a
// plausible palette, so only the comparison colour by colour shows that the option was followed.
INSTANTIATE_TEST_SUITE_P(
    Exports, ExportPaletteTest,
    testing::Values(
        ExportCase{"PageWithTheLevelsPalette",
                   {"export", "LEVEL1.PHD", "--page", "2", "out.png"},
                   "wrote out.png: page 2 of LEVEL1.PHD, 256 x 256, the level's palette at position 540969\n",
                   ""},
        ExportCase{"EntryWithTheLevelsPalette",
                   {"export-entry", "user.mod", "D1.org", "out.png", "--level", "LEVEL1.PHD"},
                   "wrote out.png: \"D1.org\" at position 1 of user.mod, 2 x 2, the level's palette at position "
                   "540969\n",
                   ""},
        ExportCase{"EntryWithoutALevel",
                   {"export-entry", "user.mod", "D1.org", "out.png"},
                   "wrote out.png: \"D1.org\" at position 1 of user.mod, 2 x 2, grey levels\n",
                   "",
                   false},
        // Three bytes on: colour i is the level's colour i + 1.
        ExportCase{"PaletteOptionOverrides",
                   {"export", "LEVEL1.PHD", "--page", "2", "out.png", "--palette", "540972"},
                   "wrote out.png: page 2 of LEVEL1.PHD, 256 x 256, palette from position 540972\n",
                   "warning: LEVEL1.PHD: the level's palette is at position 540969; --palette takes the 768 bytes at "
                   "540972 instead\n",
                   true,
                   540972},
        ExportCase{"PageOfAFileThatIsNoTr1Level",
                   {"export", "PAGES.PHD", "--page", "0", "out.png"},
                   "wrote out.png: page 0 of PAGES.PHD, 256 x 256, grey levels\n",
                   kPagesOnlyWarning,
                   false},
        ExportCase{"EntryWithAFileThatIsNoTr1Level",
                   {"export-entry", "user.mod", "D1.org", "out.png", "--level", "PAGES.PHD"},
                   "wrote out.png: \"D1.org\" at position 1 of user.mod, 2 x 2, grey levels\n",
                   kPagesOnlyWarning,
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

// Page 1 of the sample uses colours that its palette holds twice: 64 and
// 208, 96 and 128, 146 and 209 look the same.
ByteString withLowestDuplicates(ByteString rows) {
  // Works on its own copy of the rows, since the parameter is passed by value. The hexadecimal
  // pairs are 208 to 64, 128 to 96 and 209 to 146. No replacement is itself a value that is
  // replaced, so the order of the three tests makes no difference.
  for (char& byte : rows) {
    if (byte == '\xD0') byte = '\x40';
    if (byte == '\x80') byte = '\x60';
    if (byte == '\xD1') byte = '\x92';
  }
  return rows;
}

// One way an exported page can come back. `lowest` is true only for the case that has neither
// indices nor a .org block to settle duplicates; the others must give back the page byte for byte.
struct RoundTripCase {
  const char* name;
  int channels;          ///< 0: the exported image itself; 3 or 4: saved again as RGB or RGBA
  bool like;             ///< with --like X1.org, the page as the level holds it
  bool lowest;           ///< the duplicate colours come back as their lowest index
  std::string matching;  ///< the report's second line; empty: none
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class RoundTripTest : public PaletteTest, public testing::WithParamInterface<RoundTripCase> {};

// Sends page 1 out as an image and back in as an entry. Comparing with the level's own bytes shows
// whether the trip lost anything, and for a page with duplicate colours that depends on where the
// indices come from.
TEST_P(RoundTripTest, AnExportedPageComesBackAsTheSameBytes) {
  const RoundTripCase& c = GetParam();
  const PaletteImage image = exported(1);
  // The starting point for the rest: if the export did not hold the level's indices, the later
  // comparison would blame the import for it.
  ASSERT_TRUE(image.indices == page(1));
  // Puts the same page into my.mod as X1.org, which the --like cases refer to. This entry takes 18
  // + 4 + 65536 = 65558 bytes, so X1.mod lands at position 65559 in every case, with --like or
  // without.
  ASSERT_EQ(exitOf(run({"add-texture", "my.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "1", "--x", "0", "--y",
                        "0", "--width", "256", "--height", "256"})),
            0);
  // The copied file still carries its indices. The other branch writes plain colours, so the tool
  // has to find each index again through the palette.
  if (c.channels == 0) {
    dir.writeFile("painted.png", dir.readFile("page.png"));
  } else {
    dir.writeFile("painted.png", colourPng(256, 256, c.channels, coloursOf(image, c.channels)));
  }
  std::vector<std::string> arguments{"add-texture", "my.mod",  "X1.mod",    "--image",
                                     "painted.png", "--level", "LEVEL1.PHD"};
  if (c.like) arguments.insert(arguments.end(), {"--like", "X1.org"});
  const ProcessResult added = run(arguments);
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(holdsLinesInOrder(added.standardOutput, {"added \"X1.mod\" in my.mod at position 65559: texture 256 x "
                                                       "256 from painted.png, 65540 data bytes"}));
  // Everything after the first line, so the comparison below also fails when the report has a
  // further line that no one expected.
  const std::string matching = added.standardOutput.substr(added.standardOutput.find('\n') + 1);
  EXPECT_EQ(matching, c.matching.empty() ? "" : c.matching + "\n");
  const ByteString rows = rowsOfEntryAt(dir.readFile("my.mod"), 65559);
  // Where a colour stands at two indices, an RGB image cannot say which was meant. Only --like
  // gives back the original one; without it, 208 comes back as 64 and so on.
  EXPECT_TRUE(rows == (c.lowest ? withLowestDuplicates(page(1)) : page(1)));
  // Guards the test itself: on a page without duplicate colours both expectations above would be
  // equal, and the difference between the cases would prove nothing.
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

// Each refusal must leave the library as it was. The cases share one my.mod, so a write by an
// early case would also spoil those after it.
TEST_F(PaletteTest, TheLikeBlockMustBeATextureEntryOfTheImagesSize) {
  // Called for the page.png it leaves behind, a 256 x 256 image. The returned image is not needed.
  exported(1);
  // X1.org is a real texture entry but only 2 x 2, so its size is what gets it refused. The second
  // entry is there for the case that names a colour entry.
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
  // The starting distance is above any real one: the largest possible is 3 * 255 * 255 = 195075,
  // while 1 << 30 is over a thousand million. The first colour therefore always replaces it,
  // unless the palette is empty.
  std::pair<int, std::size_t> best{1 << 30, 0};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int distance = (red - palette[i].red) * (red - palette[i].red) +
                         (green - palette[i].green) * (green - palette[i].green) +
                         (blue - palette[i].blue) * (blue - palette[i].blue);
    // The strict < keeps the first of several equal distances, which is the lowest index. With <=
    // the highest would win, and the expected bytes would no longer follow the rule the report
    // states.
    if (distance < best.first) best = {distance, i};
  }
  return best;
}

// Runs the same painted image twice, first without --nearest, which must refuse it and write
// nothing, then with it. The expected indices come from nearestOf, a separate search over the
// level's palette.
TEST_F(PaletteTest, AColourOutsideThePaletteIsRefusedOrTakesTheNearestOne) {
  // Page 5 holds none of the duplicate colours; two pixels are painted in colours the palette lacks.
  const PaletteImage image = exported(5);
  ByteString pixels = coloursOf(image, 3);
  // Pixels lie row by row with three bytes each, so x 10, y 3 starts at 3 * (256 * 3 + 10) = 2334.
  // The colour is read as a null-terminated string: a part of 0 would end it early, shorten the
  // image and shift all that follows.
  const auto paint = [&](std::size_t x, std::size_t y, const char* rgb) { pixels.replace(3 * (256 * y + x), 3, rgb); };
  paint(10, 3, "\x01\x02\x03");
  paint(200, 7, "\xFA\x10\xFB");
  dir.writeFile("painted.png", colourPng(256, 256, 3, pixels));

  const ProcessResult refused =
      run({"add-texture", "my.mod", "X5.mod", "--image", "painted.png", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(refused), 1);
  // The pixel named is the first in reading order, the one in row 3. The one in row 7 is counted
  // as the other, and as each has its own colour there are 2 colours in all.
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-texture: painted.png: the pixel at x 10, y 3 has the colour #010203, which is not in the "
            "palette of LEVEL1.PHD (at position 540969), nor is 1 other pixel (2 colours in all); paint with its "
            "colours, or give --nearest to take the nearest of them\n");
  // my.mod did not exist before, so a refused command must not leave even an empty file.
  EXPECT_FALSE(dir.contains("my.mod"));

  const ProcessResult nearest =
      run({"add-texture", "my.mod", "X5.mod", "--image", "painted.png", "--level", "LEVEL1.PHD", "--nearest"});
  ASSERT_EQ(exitOf(nearest), 0) << nearest.standardError;
  const std::vector<png_color> palette = eightBitPaletteAt(level, kSamplePalette);
  const auto first = nearestOf(palette, 1, 2, 3);
  const auto second = nearestOf(palette, 0xFA, 0x10, 0xFB);
  // A distance of 0 would mean the palette holds the colour after all, and the refusal above would
  // have been expected for the wrong reason.
  ASSERT_GT(first.first, 0);
  ASSERT_GT(second.first, 0);
  // The report gives the larger of the two distances, and counts the one pixel whose nearest
  // colour stands at two indices. It takes the lower index, as nearestOf does.
  EXPECT_TRUE(holdsLinesInOrder(nearest.standardOutput,
                                {"matched by colour to the level's palette at position 540969; 2 pixels took the "
                                 "nearest colour, at a squared distance of at most " +
                                 std::to_string(std::max(first.first, second.first)) +
                                 "; 1 pixel matches several palette indices equally well: it took the "
                                 "lowest (--like NAME.org takes the .org entry's)"}));
  // Starts from the untouched page, because all pixels but two must come back with their own
  // index. That works without --like since no colour of page 5 stands twice in the palette.
  ByteString expected = page(5);
  expected[256 * 3 + 10] = static_cast<char>(first.second);
  expected[256 * 7 + 200] = static_cast<char>(second.second);
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == expected);
}

// Its pages fill the file to its end: the header's count holds, and names the pages there are.
TEST_F(PaletteTest, APageBeyondThePagesOfAFileThatIsNoTr1LevelDoesNotExist) {
  // The file has one page, number 0, so 1 is the first number beyond the end. The missing palette
  // does not matter here: the request fails on the page count.
  const ProcessResult result = run({"export", "PAGES.PHD", "--page", "1", "out.png"});
  EXPECT_EQ(exitOf(result), 1);
  EXPECT_EQ(result.standardError,
            "greltix-lib export: PAGES.PHD: page 1 does not exist: its header (position 5) announces 1 texture "
            "pages, 0 to 0\n");
  EXPECT_FALSE(dir.contains("out.png"));
}

TEST_F(PaletteTest, APaintedImageIsReadAgainstGreyLevelsWhenTheLevelIsNoTr1Level) {
  // Four pixels with the grey values 5 to 8. In the grey palette that stands in, index i has the
  // grey value i, so the entry must hold these same four bytes.
  dir.writeFile("grey.png", greyPng(4, 1, "\x05\x06\x07\x08"));
  const ProcessResult added = run({"add-texture", "my.mod", "X1.mod", "--image", "grey.png", "--level", "PAGES.PHD"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  // Searches for the warning instead of comparing all of standard error, so further messages
  // beside it do not fail this test.
  EXPECT_NE(added.standardError.find("greltix-lib add-texture: "s + kPagesOnlyWarning), std::string::npos)
      << added.standardError;
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == "\x05\x06\x07\x08");
}

// One source of colours for an entry. `report` is the part of the output that depends on the
// source; the test builds the part in front of it from the entry's name, the first argument.
struct ColourCase {
  const char* name;
  std::vector<std::string> arguments;  ///< after "add-colour my.mod"
  std::string report;                  ///< after "added \"NAME\" in my.mod (a new file) at position 1: "
  ByteString bytes;                    ///< the entry's data
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

// Adds the colour files to the level files. The accepted and the refused cases both build on it,
// so both read the same sources.
class ColourFilesTest : public PaletteTest {
 protected:
  void SetUp() override {
    // The base has to run too, since it writes LEVEL1.PHD and PAGES.PHD, which some of the colour
    // cases read.
    PaletteTest::SetUp();
    // Mixes what the format allows: comments on their own line and after a colour, an empty line,
    // both kinds of line end, 6-bit numbers and hexadecimal colours in either case. It holds 3
    // colours, and the first two are the same red in the two notations.
    dir.writeFile("warm.txt", "# two reds and an orange\n63 0 0\r\n#FF0000\n\n#ff8000  # orange\n");
    // 16 colours: grey levels 0, 17, ..., 255 as a paint program writes them.
    std::vector<png_color> colours;
    for (int i = 0; i < 16; ++i) {
      const auto v = static_cast<png_byte>(17 * i);
      colours.push_back({v, v, v});
    }
    // The image has just 2 pixels, which use indices 0 and 1. The cases still expect 16 colours,
    // so it is the palette that counts and not the pixels.
    dir.writeFile("sixteen.png", pngFile({2, 1, 8, PNG_COLOR_TYPE_PALETTE, colours, "\x00\x01"s}));
  }
};

class ColourSourceTest : public ColourFilesTest, public testing::WithParamInterface<ColourCase> {};

// The directory is new for each case, so the report must call my.mod a new file, and the library
// must consist of this one entry and nothing more.
TEST_P(ColourSourceTest, TheEntryHoldsThreeBytesAColourAsTheLevelHoldsThem) {
  const ColourCase& c = GetParam();
  std::vector<std::string> arguments{"add-colour", "my.mod"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const ProcessResult added = run(arguments);
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_EQ(added.standardOutput, "added \"" + c.arguments[0] + "\" in my.mod (a new file) at position 1: " + c.report);
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry(c.arguments[0], c.bytes));
}

// Reads the sample itself because the table of cases calls it, where no fixture and so no `level`
// exists. Three bytes make a colour: colour 32 starts at position 540969 + 96 = 541065.
ByteString samplePaletteBytes(std::size_t first, std::size_t count) {
  return readSample("LEVEL1.PHD").substr(kSamplePalette - 1 + 3 * first, 3 * count);
}

// The grey levels 17 i of sixteen.png in 6-bit values: round(17 i * 63 / 255).
ByteString sixteenGreys(int first, int count) {
  ByteString bytes;
  // Adding 127, half of 255 rounded down, rounds to the nearest value. For i = 3 that is (51 * 63
  // + 127) / 255 = 13, where plain division would give 12. The same value is stored three times,
  // for red, green and blue.
  for (int i = first; i < first + count; ++i) bytes += ByteString(3, static_cast<char>((17 * i * 63 + 127) / 255));
  return bytes;
}

// Indices count from 0 for files as for levels: "its colour 2" of warm.txt is the third, the
// orange. Its green of 128 becomes round(128 * 63 / 255) = 32, which is the 0x20 in the expected
// bytes. The last palette colour lies at 540969 + 3 * 255 = 541734.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourSourceTest,
    testing::Values(ColourCase{"PaletteColoursOfTheLevel",
                               {"color1.org", "--from", "LEVEL1.PHD", "--palette-index", "32", "--count", "16"},
                               "colour 48 bytes from LEVEL1.PHD position 541065, palette colours 32 to 47\n",
                               samplePaletteBytes(32, 16)},
                    ColourCase{"TheLastPaletteColour",
                               {"color2.mod", "--from", "LEVEL1.PHD", "--palette-index", "255", "--count", "1"},
                               "colour 3 bytes from LEVEL1.PHD position 541734, palette colour 255\n",
                               samplePaletteBytes(255, 1)},
                    ColourCase{"TheWholePalette",
                               {"color2.mod", "--from", "LEVEL1.PHD", "--palette-index", "0", "--count", "256"},
                               "colour 768 bytes from LEVEL1.PHD position 540969, palette colours 0 to 255\n",
                               samplePaletteBytes(0, 256)},
                    ColourCase{"TextFileOfBothForms",
                               {"color2.mod", "--colours", "warm.txt"},
                               "colour 9 bytes from warm.txt, 3 colours\n",
                               "\x3F\x00\x00\x3F\x00\x00\x3F\x20\x00"s},
                    ColourCase{"TextFileRange",
                               {"color2.mod", "--colours", "warm.txt", "--palette-index", "2", "--count", "1"},
                               "colour 3 bytes from warm.txt, its colour 2\n",
                               "\x3F\x20\x00"s},
                    ColourCase{"PaletteOfAnIndexedPng",
                               {"color2.mod", "--colours", "sixteen.png"},
                               "colour 48 bytes from sixteen.png, 16 colours\n",
                               sixteenGreys(0, 16)},
                    ColourCase{"PartOfAPngPalette",
                               {"color2.mod", "--colours", "sixteen.png", "--palette-index", "10", "--count", "6"},
                               "colour 18 bytes from sixteen.png, its colours 10 to 15\n",
                               sixteenGreys(10, 6)}),
    [](const auto& test) { return std::string(test.param.name); });

// The export widens 6-bit values to 8 bits and add-colour narrows them again. Neighbouring 6-bit
// values lie about 4 apart in 8 bits, so rounding leads back to the one it came from: 32 becomes
// 130, and 130 * 63 / 255 = 32.1 gives 32.
TEST_F(PaletteTest, AnExportedPalettesColoursComeBackAsTheLevelsBytes) {
  exported(0);
  const ProcessResult added = run({"add-colour", "my.mod", "color1.mod", "--colours", "page.png"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color1.mod", samplePaletteBytes(0, 256)));
}

// A source that add-colour must turn down. Only the last line of standard error is compared, so
// other messages may stand before it.
struct ColourRefusalCase {
  const char* name;
  std::vector<std::string> arguments;  ///< after "add-colour my.mod"
  std::string message;                 ///< standard error's last line, after "greltix-lib add-colour: "
};

void PrintTo(const ColourRefusalCase& c, std::ostream* out) { *out << c.name; }

class ColourRefusalTest : public ColourFilesTest, public testing::WithParamInterface<ColourRefusalCase> {};

// my.mod does not exist at the start, so its absence at the end shows that the command stopped
// before writing, even where the first colours of the source were fine.
TEST_P(ColourRefusalTest, NothingIsWritten) {
  const ColourRefusalCase& c = GetParam();
  dir.writeFile("bad.txt", "63 0 0\n# fine so far\n0 64 0\n");
  dir.writeFile("rgb.png", pngFile({1, 1, 8, PNG_COLOR_TYPE_RGB, {}, "abc"}));
  std::vector<std::string> arguments{"add-colour", "my.mod"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const ProcessResult refused = run(arguments);
  EXPECT_EQ(exitOf(refused), 1);
  const std::string& err = refused.standardError;
  const std::string last = "greltix-lib add-colour: " + c.message + "\n";
  // Asks whether standard error ends with the message. The length is compared first, because the
  // subtraction would wrap round for a shorter text and make substr throw.
  EXPECT_TRUE(err.size() >= last.size() && err.substr(err.size() - last.size()) == last) << err;
  EXPECT_FALSE(dir.contains("my.mod"));
}

// In the range case, 8 colours from index 10 reach 10 + 8 - 1 = 17, while the 16 colours of
// sixteen.png end at 15. The range is refused as a whole and not shortened to the 6 that exist.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourRefusalTest,
    testing::Values(
        ColourRefusalCase{
            "BadLine", {"color2.mod", "--colours", "bad.txt"}, "bad.txt, line 3: 64 is not a 6-bit value (0 to 63)"},
        ColourRefusalCase{"PngWithoutAPalette",
                          {"color2.mod", "--colours", "rgb.png"},
                          "rgb.png: the image is not an indexed (palette) image, so it has no palette"},
        ColourRefusalCase{"RangeBeyondTheFilesColours",
                          {"color2.mod", "--colours", "sixteen.png", "--palette-index", "10", "--count", "8"},
                          "sixteen.png: it holds 16 colours, so --palette-index 10 --count 8 asks for colours 10 to "
                          "17, beyond them"},
        // --force takes bytes from a file that is no level, but a palette only from a level.
        ColourRefusalCase{"PaletteIndexOfAFileThatIsNoTr1Level",
                          {"color1.org", "--from", "PAGES.PHD", "--palette-index", "0", "--count", "4", "--force"},
                          "PAGES.PHD: damaged: the unused word runs past the end of the file at position 65545 (4 "
                          "bytes, 0 left); --palette-index takes the palette of a Tomb Raider 1 level (--position N "
                          "--count K --force takes bytes from any file)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
