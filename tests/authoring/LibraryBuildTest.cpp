// Building a library with greltix-lib: entries taken from a level's pages or
// from images come back byte for byte, appending never rewrites what is
// there, a name already there is refused unless it is replaced, and entries
// that the program would skip or misread are refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

/// The rows of the texture entry whose tag is at 1-based position `at`.
ByteString rowsOfEntryAt(const ByteString& library, std::size_t at) {
  // Reads a 16-bit value, low byte first. The bytes go through unsigned char because a char of
  // 0x80 or more could otherwise sign-extend and spoil the OR. Bytes 0x40 0x01 give 320.
  const auto value = [&](std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(library[offset]) |
                                     static_cast<unsigned char>(library[offset + 1]) << 8);
  };
  // Turns the 1-based position into an offset and skips the 18 bytes before the data. The data
  // starts with the width times 8 and then the height, two bytes each, so a stored 320 means 40
  // pixels and the rows begin at data + 4.
  const std::size_t data = at - 1 + 18;
  const auto width = static_cast<std::size_t>(value(data) / 8);
  const auto height = static_cast<std::size_t>(value(data + 2));
  return library.substr(data + 4, width * height);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own directory holding
// only LEVEL1.PHD, and my.mod is new until the test adds to it.
class LibraryBuildTest : public testing::Test {
 protected:
  // The level is kept in memory as well as on disk, so expected bytes are cut from it without
  // going through the tool.
  void SetUp() override {
    level = readSample("LEVEL1.PHD");
    dir.writeFile("LEVEL1.PHD", level);
  }

  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }

  TempDir dir;
  ByteString level;
};

TEST_F(LibraryBuildTest, ARectangleAddedFromTheLevelIsExportedBackByteForByte) {
  // The R1 block of the sample: page 3, x 10, y 10, 40 x 24.
  const ProcessResult added = run({"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "3",
                                   "--x", "10", "--y", "10", "--width", "40", "--height", "24"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  // The 964 data bytes are 4 for width and height plus 40 x 24 = 960 pixels.
  EXPECT_EQ(added.standardOutput,
            "added \"R1.org\" in my.mod (a new file) at position 1: texture 40 x 24 from LEVEL1.PHD page 3 x 10 "
            "y 10, 964 data bytes\n");
  const ByteString rectangle = rectangleOf(level, 3, 10, 10, 40, 24);
  EXPECT_EQ(dir.readFile("my.mod"), textureEntry("R1.org", [&] {
              std::vector<ByteString> rows;
              for (std::size_t k = 0; k < 24; ++k) rows.push_back(rectangle.substr(40 * k, 40));
              return rows;
            }()));

  // The name is typed in another letter case than it was added with, so this also holds the lookup
  // to ignoring case.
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

TEST_F(LibraryBuildTest, AnExportedPageReadBackAsAnImageGivesTheSameRows) {
  // The sample's palette lies at 530297; its 6-bit values become 8-bit ones.
  const ProcessResult exported = run({"export", "LEVEL1.PHD", "--page", "5", "page5.png", "--palette", "530297"});
  ASSERT_EQ(exitOf(exported), 0) << exported.standardError;
  const auto image = readPalettePng(dir.readFile("page5.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 256);
  EXPECT_EQ(image->height, 256);
  // pixelPosition is 1-based, hence the - 1: page 5 starts at position 9 + 5 * 65536 = 327689,
  // which is offset 327688.
  const ByteString page = level.substr(pixelPosition(5, 0, 0) - 1, 65536);
  EXPECT_TRUE(image->indices == page);
  // Scales 0..63 to 0..255, and the + 31 rounds to the nearest value: 63 gives 255, and 32 gives
  // 8191 / 63 = 130 where plain division would give 129.
  const auto sixBit = [&](std::size_t colour, std::size_t component) {
    return (static_cast<unsigned char>(level[530297 - 1 + 3 * colour + component]) * 255 + 31) / 63;
  };
  EXPECT_EQ(image->colours[37].red, sixBit(37, 0));
  EXPECT_EQ(image->colours[37].green, sixBit(37, 1));
  // The blue of colour 255 is the last of the palette's 768 bytes, so a palette read short or
  // shifted shows up here.
  EXPECT_EQ(image->colours[255].blue, sixBit(255, 2));

  // With no rectangle given, the whole image becomes the entry. A name outside the built-in sets
  // only draws a warning, and the exit status is still 0.
  const ProcessResult added = run({"add-texture", "my.mod", "X1.mod", "--image", "page5.png"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_NE(added.standardError.find("warning: no built-in set looks up \"X1.mod\""), std::string::npos);
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == page);
}

TEST_F(LibraryBuildTest, ImagesOfFewerBitsKeepTheirIndicesAndOtherImagesAreRefused) {
  ByteString pixels;
  // Values stay within 0..15 so that they fit in four bits.
  for (int i = 0; i < 8 * 3; ++i) pixels += static_cast<char>(i % 16);
  dir.writeFile("small.png", writePng(8, 3, pixels, 16));
  // Makes sure the input really is packed two pixels to a byte; with an 8-bit image the test would
  // prove nothing about unpacking.
  ASSERT_EQ(readPalettePng(dir.readFile("small.png"))->bitDepth, 4);
  const ProcessResult added = run({"add-texture", "my.mod", "D1.mod", "--image", "small.png"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == pixels);

  dir.writeFile("rgb.png", writePng(8, 3, ByteString(8 * 3 * 3, '\x40'), 0));
  const ProcessResult refused = run({"add-texture", "my.mod", "D2.mod", "--image", "rgb.png"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-texture: rgb.png: the image is not an indexed (palette) image; save it as 8-bit "
            "indexed\n");

  // The PNG signature (8 bytes) and the IHDR chunk (25) end at byte 33, so a cut at 40 leaves a
  // whole header and breaks off inside the next chunk.
  dir.writeFile("broken.png", dir.readFile("small.png").substr(0, 40));
  EXPECT_EQ(exitOf(run({"add-texture", "my.mod", "D3.mod", "--image", "broken.png"})), 1);
  dir.writeFile("text.png", "not an image");
  EXPECT_EQ(exitOf(run({"add-texture", "my.mod", "D3.mod", "--image", "text.png"})), 1);
  // Compares the whole library after the three refused images, so it also shows that none of them
  // left a byte behind.
  EXPECT_TRUE(dir.readFile("my.mod") == textureEntry("D1.mod", {pixels.substr(0, 8), pixels.substr(8, 8),
                                                                pixels.substr(16, 8)}));
}

TEST_F(LibraryBuildTest, AppendingLeavesEverythingBeforeAsItWas) {
  const ByteString sample = readSample("user.mod");
  dir.writeFile("user.mod", sample);
  dir.writeFile("block.png", writePng(4, 2, "abcdefgh", 256));
  const ProcessResult added = run({"add-texture", "user.mod", "Q1.mod", "--image", "block.png"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  const ByteString after = dir.readFile("user.mod");
  EXPECT_TRUE(after == sample + textureEntry("Q1.mod", {"abcd", "efgh"}));
  // Positions are 1-based, so an entry appended to a library of n bytes stands at n + 1.
  EXPECT_NE(added.standardOutput.find(" at position " + std::to_string(sample.size() + 1) + ": "), std::string::npos);
}

// The message is compared with the whole of standard error, final newline included, so any
// additional warning would fail the case.
struct DuplicateCase {
  const char* name;
  std::vector<std::string> second;  ///< the second add, after R1.org from the level
  std::string message;
};

class DuplicateTest : public LibraryBuildTest, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, ANameAlreadyThereIsRefusedAndTheLibraryKept) {
  ASSERT_EQ(exitOf(run({"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "3", "--x", "10",
                        "--y", "10", "--width", "40", "--height", "24"})),
            0);
  // Taken after the first add, so the comparison below covers the refused command alone.
  const ByteString before = dir.readFile("my.mod");
  const ProcessResult refused = run(GetParam().second);
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError, GetParam().message);
  EXPECT_TRUE(dir.readFile("my.mod") == before);
}

// The first two cases keep the size 40 x 24, leaving the name as the only ground for refusal; the
// second shows that letter case does not make a new name and that the message quotes it as typed.
// In the third R1.mod is not there yet, but it is one row shorter than its R1.org. The fourth is
// refused for its kind, as the sets list R1 as a texture.
INSTANTIATE_TEST_SUITE_P(
    Adds, DuplicateTest,
    testing::Values(
        DuplicateCase{"SameName",
                      {"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y",
                       "0", "--width", "40", "--height", "24"},
                      "greltix-lib add-texture: my.mod: \"R1.org\" is already there (at position 1); use --replace "
                      "to replace it\n"},
        DuplicateCase{"OtherLetterCase",
                      {"add-texture", "my.mod", "r1.ORG", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y",
                       "0", "--width", "40", "--height", "24"},
                      "greltix-lib add-texture: my.mod: \"r1.ORG\" is already there (at position 1); use --replace "
                      "to replace it\n"},
        DuplicateCase{"ModOfAnotherSize",
                      {"add-texture", "my.mod", "R1.mod", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y",
                       "0", "--width", "40", "--height", "23"},
                      "greltix-lib add-texture: \"R1.mod\" would be 40 x 23, but \"R1.org\" at 1 in my.mod is 40 x "
                      "24: greltix would skip the item (headers differ)\n"},
        DuplicateCase{"ColourUnderATextureName",
                      {"add-colour", "my.mod", "R1.mod", "--from", "LEVEL1.PHD", "--position", "9", "--count", "4"},
                      "greltix-lib add-colour: the built-in sets use \"R1.mod\" as a texture entry, not a colour "
                      "entry\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LibraryBuildTest, ReplacingWritesANewLibraryWithTheEntryInPlace) {
  // D1.org takes 18 + 4 + 8 = 30 bytes and the note 8, so D1.mod stands at position 39. The note
  // is text between entries that replacing has to carry over.
  dir.writeFile("user.mod", textureEntry("D1.org", {"abcd", "efgh"}) + "; note\r\n"s +
                                textureEntry("D1.mod", {"ABCD", "EFGH"}) + colourEntry("color1.org", "xyz"));
  dir.writeFile("new.png", writePng(4, 3, "0123456789AB", 256));
  const ProcessResult replaced = run({"add-texture", "user.mod", "d1.org", "--image", "new.png", "--replace"});
  ASSERT_EQ(exitOf(replaced), 0) << replaced.standardError;
  EXPECT_EQ(replaced.standardOutput.substr(0, 48), "replaced \"d1.org\" in user.mod at position 1: tex");
  // The .mod entry now has another size than its .org: greltix would skip D1.
  EXPECT_NE(replaced.standardError.find("\"D1.mod\" at 39 is 4 x 2, not 4 x 3"), std::string::npos)
      << replaced.standardError;
  // The entry takes the name as typed, d1.org, and everything after the old entry follows
  // unchanged.
  EXPECT_TRUE(dir.readFile("user.mod") == textureEntry("d1.org", {"0123", "4567", "89AB"}) + "; note\r\n"s +
                                              textureEntry("D1.mod", {"ABCD", "EFGH"}) + colourEntry("color1.org", "xyz"));
  // The exact listing also fails if replacing leaves a working file behind.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "new.png", "user.mod"}));
}

TEST_F(LibraryBuildTest, ColoursComeFromTheLevelOrAFileAndTheModMustCoverTheOrg) {
  // color1 of the sample: 48 bytes at 530393.
  const ProcessResult org = run({"add-colour", "my.mod", "color1.org", "--from", "LEVEL1.PHD", "--position",
                                 "530393", "--count", "48"});
  ASSERT_EQ(exitOf(org), 0) << org.standardError;
  EXPECT_EQ(org.standardError, "");
  // With the palette at 530297, position 530393 is 96 bytes in, so the run covers the 16 colours
  // from 32 to 47.
  const ByteString original = level.substr(530393 - 1, 48);
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color1.org", original));

  // One byte short of the 48 in color1.org, the nearest length that must be refused; the equal
  // length below is accepted.
  dir.writeFile("short.bin", ByteString(47, '\x10'));
  const ProcessResult shorter = run({"add-colour", "my.mod", "color1.mod", "--bytes", "short.bin"});
  EXPECT_EQ(exitOf(shorter), 1);
  EXPECT_EQ(shorter.standardError,
            "greltix-lib add-colour: \"color1.mod\" would hold 47 bytes, but \"color1.org\" at 1 holds 48: "
            "greltix would write bytes from beyond the entry\n");

  dir.writeFile("warm.bin", ByteString(48, '\x10'));
  ASSERT_EQ(exitOf(run({"add-colour", "my.mod", "color1.mod", "--bytes", "warm.bin"})), 0);
  // Just two entries are expected, so the refused 47-byte one must have left nothing.
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color1.org", original) + colourEntry("color1.mod", ByteString(48, '\x10')));
}

TEST_F(LibraryBuildTest, WarnsWhenTheProgramWouldReplaceAnEarlierPlace) {
  // The same 4 x 2 block at page 0 (10, 1) and at page 0 (200, 5).
  ByteString twice = "\x20\0\0\0\x01\0\0\0"s + ByteString(65536, '.');
  for (const auto& [x, y] : {std::pair{10, 1}, std::pair{200, 5}}) {
    twice.replace(pixelPosition(0, x, y) - 1, 4, "abcd");
    // The block's second row lies 256 bytes after its first, one page row further down.
    twice.replace(pixelPosition(0, x, y + 1) - 1, 4, "efgh");
  }
  dir.writeFile("TWICE.PHD", twice);
  const ProcessResult added = run({"add-texture", "my.mod", "D1.org", "--from", "TWICE.PHD", "--page", "0", "--x",
                                   "200", "--y", "5", "--width", "4", "--height", "2"});
  // The warning does not stop the add, unlike the refusals above.
  EXPECT_EQ(exitOf(added), 0);
  // Position 275 is 9 + 256 * 1 + 10, the first copy; the one asked for is at 9 + 256 * 5 + 200 =
  // 1489.
  EXPECT_EQ(added.standardError,
            "greltix-lib add-texture: warning: the same block stands earlier in TWICE.PHD, at page 0 x 10 y 1 "
            "(position 275): greltix would replace that one\n");
}

}  // namespace
}  // namespace greltix::test
