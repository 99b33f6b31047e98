// SPDX-License-Identifier: MIT
#pragma once
/// The sample level in a test's directory for the process tests of export,
/// export-entry, add-texture and add-colour: the sample's palette as export
/// gives it, a file with a level's version word and one page but nothing
/// after it (PAGES.PHD), and a check that an image has the palette its
/// report names.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {

// Where make_sample puts the sample level's palette.
constexpr std::size_t kSamplePalette = 540969;

/// The rows of the texture entry whose tag is at 1-based position `at`.
inline ByteString rowsOfEntryAt(const ByteString& library, std::size_t at) {
  const auto value = [&](std::size_t offset) {
    return static_cast<std::size_t>(static_cast<unsigned char>(library[offset]) |
                                    static_cast<unsigned char>(library[offset + 1]) << 8);
  };
  const std::size_t data = at - 1 + 18;
  return library.substr(data + 4, value(data) / 8 * value(data + 2));
}

/// The 8-bit colours export gives a level's 6-bit palette at a 1-based position.
inline std::vector<png_color> eightBitPaletteAt(const ByteString& level, std::size_t position) {
  std::vector<png_color> colours;
  for (std::size_t i = 0; i < 256; ++i) {
    const auto value = [&](std::size_t c) {
      return static_cast<png_byte>((static_cast<unsigned char>(level[position - 1 + 3 * i + c]) * 255 + 31) / 63);
    };
    colours.push_back({value(0), value(1), value(2)});
  }
  return colours;
}

inline bool sameColours(const std::vector<png_color>& a, const std::vector<png_color>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) return false;
  }
  return true;
}

// A file with a level's version word and one page of noise, but nothing a
// Tomb Raider 1 level has after its pages.
inline ByteString pagesOnlyLevel() {
  std::mt19937 random(7);
  ByteString level("\x20\0\0\0\x01\0\0\0", 8);
  for (int i = 0; i < 65536; ++i) level += static_cast<char>(random());
  return level;
}

const char kPagesOnlyWarning[] =
    "warning: PAGES.PHD: damaged: the unused word runs past the end of the file at position 65545 (4 bytes, 0 "
    "left), so its palette is not known and grey levels stand in for it; give --palette N for the 768 bytes of "
    "6-bit values at position N\n";

class SampleLevelTest : public testing::Test {
 public:
  void SetUp() override {
    level = readSample("LEVEL1.PHD");
    dir.writeFile("LEVEL1.PHD", level);
    dir.writeFile("PAGES.PHD", pagesOnlyLevel());
  }

  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }

  ByteString page(std::size_t number) const { return level.substr(pixelPosition(number, 0, 0) - 1, 65536); }

  /// Exports a whole page and reads the image back.
  PaletteImage exported(std::size_t number) {
    const ProcessResult result = run({"export", "LEVEL1.PHD", "--page", std::to_string(number), "page.png"});
    EXPECT_EQ(exitOf(result), 0) << result.standardError;
    const auto image = readPalettePng(dir.readFile("page.png"));
    EXPECT_TRUE(image);
    return image.value_or(PaletteImage{});
  }

  TempDir dir;
  ByteString level;
};

struct ExportCase {
  const char* name;
  std::vector<std::string> arguments;  ///< they write "out.png"
  std::string report;
  std::string warning;        ///< standard error, after "greltix-lib COMMAND: "
  bool levelsPalette = true;  ///< else grey levels
  std::size_t palette = kSamplePalette;
};

inline void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

/// Runs the export of the case and holds its report, its warning and the
/// image's palette to it.
inline void expectImagePalette(SampleLevelTest& test, const ExportCase& c) {
  test.dir.writeFile("user.mod", textureEntry("D1.org", {"\x01\x02", "\x03\x04"}));
  const ProcessResult result = test.run(c.arguments);
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, c.report);
  EXPECT_EQ(result.standardError, c.warning.empty() ? "" : "greltix-lib " + c.arguments[0] + ": " + c.warning);
  const auto image = readPalettePng(test.dir.readFile("out.png"));
  ASSERT_TRUE(image);
  EXPECT_TRUE(sameColours(image->colours, c.levelsPalette ? eightBitPaletteAt(test.level, c.palette) : greyColours()));
}

}  // namespace greltix::test
