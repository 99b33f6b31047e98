// SPDX-License-Identifier: MIT
// The palette an image gets: a level's own where the reader finds it, the
// 768 bytes at --palette N (with a warning when that is not where the
// reader found it), or grey levels, without a level or for a file that is
// no TR1 level (with a warning that gives the reader's reason); and the
// options that must go together.

#include "authoring/levels/ExportPalette.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "platform/WholeFilesContract.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using namespace std::string_literals;

const ArgumentRules kRules{{"--level", "--palette"}, {"--grey"}};

/// The 8-bit colours of 768 bytes of 6-bit values from `at` (0-based): (255 v + 31) / 63.
std::vector<Rgb> eightBit(ByteView bytes, std::size_t at) {
  std::vector<Rgb> colours;
  for (std::size_t i = 0; i < 256; ++i) {
    Rgb colour{};
    for (std::size_t c = 0; c < 3; ++c) {
      colour[c] = static_cast<std::uint8_t>((static_cast<unsigned char>(bytes[at + 3 * i + c]) * 255 + 31) / 63);
    }
    colours.push_back(colour);
  }
  return colours;
}

std::vector<Rgb> greys() {
  std::vector<Rgb> colours;
  for (int i = 0; i < 256; ++i)
    colours.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
  return colours;
}

std::string usageErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

TEST(PaletteOptionsTest, SayWhichGoTogether) {
  const struct {
    std::vector<std::string> words;
    std::string palette, grey;  ///< the UsageErrors of checkPaletteOptions and refuseUnnamedGrey; "" for none
  } cases[] = {
      {{"--level", "L.PHD", "--palette", "5"}, "", ""},
      {{"--level", "L.PHD"}, "", ""},
      {{"--grey"}, "", ""},
      {{"--palette", "5", "--grey"}, "--palette N needs --level LEVEL, the level whose bytes it points at", ""},
      {{},
       "",
       "the image's colours are read against a palette: give --level LEVEL for the level's, or --grey for the grey "
       "levels that export writes without a level"},
      {{"--level", "L.PHD", "--grey"}, "", "--grey and --level LEVEL exclude each other"},
  };
  for (const auto& c : cases) {
    const Arguments arguments(c.words, kRules);
    EXPECT_EQ(usageErrorOf([&] { checkPaletteOptions(arguments); }), c.palette);
    EXPECT_EQ(usageErrorOf([&] { refuseUnnamedGrey(arguments); }), c.grey);
  }
}

class LevelPaletteTest : public testing::Test {
 protected:
  ToolFile levelFile(const std::string& name, ByteView bytes) {
    ToolFile file;
    file.shown = name;
    file.path = name;
    file.bytes = ByteString(bytes);
    return file;
  }
  std::string warnings() const { return err.str(); }

  test::BuiltLevel built = test::buildTr1Level();
  std::int64_t position = static_cast<std::int64_t>(built.at("Palette")) + 1;
  std::ostringstream out, err;
  ToolOutput output{out, err, "export"};
};

TEST_F(LevelPaletteTest, TheLevelsOwnPaletteWhereTheReaderFindsIt) {
  const ExportPalette palette = levelPalette(levelFile("L.PHD", built.bytes), std::nullopt, output);
  EXPECT_EQ(palette.colours, eightBit(built.bytes, built.at("Palette")));
  const std::string at = std::to_string(position);
  EXPECT_EQ(palette.summary, "the level's palette at position " + at);
  EXPECT_EQ(palette.name, "the palette of L.PHD (at position " + at + ")");
  // Named where the reader finds it, it is the same palette, without a word.
  EXPECT_EQ(levelPalette(levelFile("L.PHD", built.bytes), position, output).colours, palette.colours);
  EXPECT_EQ(warnings(), "");
}

TEST_F(LevelPaletteTest, ThePaletteOptionTakesTheBytesAtItsPosition) {
  const ExportPalette palette = levelPalette(levelFile("L.PHD", built.bytes), position + 3, output);
  EXPECT_EQ(palette.colours, eightBit(built.bytes, built.at("Palette") + 3));
  const std::string at = std::to_string(position + 3);
  EXPECT_EQ(palette.summary, "palette from position " + at);
  EXPECT_EQ(palette.name, "the palette at position " + at + " of L.PHD");
  EXPECT_EQ(warnings(), "greltix-lib export: warning: L.PHD: the level's palette is at position " +
                            std::to_string(position) + "; --palette takes the 768 bytes at " + at + " instead\n");
}

TEST_F(LevelPaletteTest, GreyLevelsStandInWhereTheReaderFindsNoPalette) {
  // A level's version word and one page, and nothing of what follows the pages.
  const ByteString pagesOnly = "\x20\0\0\0\x01\0\0\0"s + ByteString(65536 + 800, '\x05');
  const ExportPalette grey = levelPalette(levelFile("PAGES.PHD", pagesOnly), std::nullopt, output);
  EXPECT_EQ(grey.colours, greys());
  EXPECT_EQ(grey.summary, "grey levels");
  EXPECT_EQ(grey.name, "the grey palette that export writes");
  const std::string said = warnings();
  EXPECT_EQ(said.rfind("greltix-lib export: warning: PAGES.PHD: damaged: ", 0), 0u) << said;
  EXPECT_TRUE(
      said.ends_with(", so its palette is not known and grey levels stand in for it; give --palette N for "
                     "the 768 bytes of 6-bit values at position N\n"))
      << said;

  // --palette reads any file's bytes, and says nothing of a palette the reader never found.
  err.str("");
  const ExportPalette named = levelPalette(levelFile("PAGES.PHD", pagesOnly), 9, output);
  EXPECT_EQ(named.colours, std::vector<Rgb>(256, Rgb{20, 20, 20}));
  EXPECT_EQ(warnings(), "");
}

TEST_F(LevelPaletteTest, TheOptionsNameTheLevelTheyRead) {
  const std::unique_ptr<test::WholeFilesUnderTest> host = test::wholeFilesUnderTest().front().make();
  host->add("L.PHD", built.bytes);
  ToolFiles files(host->files());
  EXPECT_EQ(paletteOf(files, Arguments({}, kRules), output).colours, greys());
  EXPECT_EQ(paletteOf(files, Arguments({"--level", "l.phd"}, kRules), output).colours,
            eightBit(built.bytes, built.at("Palette")));
  EXPECT_EQ(
      paletteOf(files, Arguments({"--level", "L.PHD", "--palette", std::to_string(position)}, kRules), output).summary,
      "palette from position " + std::to_string(position));
  EXPECT_EQ(usageErrorOf([&] {
              paletteOf(files, Arguments({"--palette", "9"}, kRules), output);
            }),
            "--palette N needs --level LEVEL, the level whose bytes it points at");
  EXPECT_EQ(warnings(), "");
}

}  // namespace
}  // namespace greltix::authoring
