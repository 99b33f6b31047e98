// SPDX-License-Identifier: MIT
// greltix-lib derive as a command, against the program itself: for a level
// changed on its pages and in its palette, the derived library must make
// greltix turn a copy of the original into the changed level byte for byte,
// and greltix run on it a second time must change nothing more; what no
// entry can express, and where a second run writes again, must be named,
// with exit status 1.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/SampleFiles.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

constexpr std::size_t kPages = 3;

/// A TR1 level of three pages of bytes that repeat nowhere.
BuiltLevel noiseLevel(unsigned seed) {
  BuiltLevel built = buildTr1Level({.texturePages = kPages});
  std::mt19937 random(seed);
  for (std::size_t i = 8; i < 8 + 65536 * kPages; ++i) built.bytes[i] = static_cast<char>(random());
  return built;
}

/// The 1-based position of the palette's first byte.
std::size_t paletteOf(const BuiltLevel& built) { return built.at("Palette") + 1; }

struct Rect {
  std::size_t page, x, y, width, height;
};

/// Every byte of the rectangles replaced by another byte.
ByteString repaint(ByteString level, const std::vector<Rect>& rects, std::mt19937& random) {
  for (const Rect& r : rects) {
    for (std::size_t k = 0; k < r.height; ++k) {
      for (std::size_t i = 0; i < r.width; ++i) {
        char& byte = level[pixelPosition(r.page, r.x + i, r.y + k) - 1];
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ (1 + random() % 255));
      }
    }
  }
  return level;
}

/// Colours `first` to first + count - 1 of the palette given other 6-bit values.
ByteString recolour(ByteString level, std::size_t palette, std::size_t first, std::size_t count) {
  for (std::size_t i = 3 * first; i < 3 * (first + count); ++i) {
    char& byte = level[palette - 1 + i];
    byte = static_cast<char>((static_cast<unsigned char>(byte) + 17) % 64);
  }
  return level;
}

struct Derived {
  ProcessResult derive;
  ByteString library;
  ByteString greltixResult;  ///< greltix's own run on a copy of the original with the library
  ByteString secondResult;   ///< and greltix run on that once more
};

Derived deriveAndApply(const ByteString& original, const ByteString& changed, const std::string& option,
                       const std::vector<std::string>& more = {}) {
  Derived derived;
  TempDir dir;
  dir.writeFile("ORIGINAL.PHD", original);
  dir.writeFile("CHANGED.PHD", changed);
  std::vector<std::string> words = {"derive", "ORIGINAL.PHD", "CHANGED.PHD", option, "-o", "made.mod"};
  words.insert(words.end(), more.begin(), more.end());
  derived.derive = runLib(dir, words);
  if (!dir.contains("made.mod")) return derived;
  derived.library = dir.readFile("made.mod");
  TempDir program;
  program.writeFile("LEVEL.PHD", original);
  program.writeFile("user.mod", derived.library);
  runGreltix(program.path(), {"LEVEL.PHD", option});
  derived.greltixResult = program.readFile("LEVEL.PHD");
  runGreltix(program.path(), {"LEVEL.PHD", option});
  derived.secondResult = program.readFile("LEVEL.PHD");
  return derived;
}

struct RoundTripCase {
  const char* name;
  std::string option;
  unsigned seed;
  std::size_t rectangles;
  std::size_t paletteRuns;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class DeriveRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DeriveRoundTripTest, GreltixWithTheLibraryMakesTheChangedLevel) {
  const RoundTripCase& c = GetParam();
  const BuiltLevel built = noiseLevel(c.seed);
  std::mt19937 random(c.seed);
  std::vector<Rect> rects;
  for (std::size_t i = 0; i < c.rectangles; ++i) {
    const std::size_t width = 1 + random() % 40, height = 1 + random() % 40;
    rects.push_back({random() % kPages, random() % (257 - width), random() % (257 - height), width, height});
  }
  ByteString changed = repaint(built.bytes, rects, random);
  // Runs far enough apart that each is a run of its own.
  for (std::size_t run = 0; run < c.paletteRuns; ++run) {
    changed = recolour(changed, paletteOf(built), 120 * run + random() % 100, 1 + random() % 8);
  }
  const Derived derived = deriveAndApply(built.bytes, changed, c.option);
  EXPECT_EQ(exitOf(derived.derive), 0) << derived.derive.standardOutput << derived.derive.standardError;
  EXPECT_TRUE(holdsLinesInOrder(derived.derive.standardOutput, {"greltix " + c.option +
                                                                " on a copy of ORIGINAL.PHD with made.mod gives "
                                                                "CHANGED.PHD, byte for byte (checked by running it)"}));
  EXPECT_TRUE(derived.greltixResult == changed)
      << changedPositions(changed, derived.greltixResult).size() << " bytes differ from the changed level\n"
      << derived.derive.standardOutput;
  EXPECT_TRUE(derived.secondResult == changed) << "greltix run a second time changes the level again";
  EXPECT_TRUE(holdsLinesInOrder(
      derived.derive.standardOutput,
      {"greltix " + c.option + " run a second time on CHANGED.PHD writes nothing: no .org of made.mod stands in it"}));
}

INSTANTIATE_TEST_SUITE_P(Levels, DeriveRoundTripTest,
                         testing::Values(RoundTripCase{"OneBlock", "/P", 1, 1, 0},
                                         RoundTripCase{"BlocksAndAColourRun", "/P", 2, 4, 1},
                                         RoundTripCase{"ManyBlocksTwoColourRuns", "/T", 3, 12, 2},
                                         RoundTripCase{"MoreRectanglesThanItems", "/L", 4, 9, 0},
                                         RoundTripCase{"SottosColour", "/S", 5, 6, 1},
                                         RoundTripCase{"NothingChanged", "/T", 6, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// A change on a page that is a copy of another: the changed block's .org
// stands on the first page too, and only a block grown past what the two
// pages share (up, into the last rows of the first page) is greltix's first
// match.
TEST(DeriveTest, ABlockGrowsUntilGreltixsFirstMatchIsItsOwnPlace) {
  BuiltLevel built = noiseLevel(7);
  built.bytes.replace(pixelPosition(1, 0, 0) - 1, 65536, built.bytes.substr(8, 65536));
  std::mt19937 random(7);
  const ByteString changed = repaint(built.bytes, {{1, 90, 120, 6, 5}}, random);
  const Derived derived = deriveAndApply(built.bytes, changed, "/P");
  EXPECT_EQ(exitOf(derived.derive), 0) << derived.derive.standardOutput;
  // The cost: the 30 changed pixels' block grew into 756 bytes, 726 of them unchanged.
  EXPECT_TRUE(holdsLinesInOrder(
      derived.derive.standardOutput,
      {"  30 on the texture pages, in 1 region; the blocks hold 726 unchanged bytes, which greltix writes as they are",
       "  D1      block        page 0 x 90 y 255, 6 x 126 (position " + std::to_string(pixelPosition(0, 90, 255)) +
           "); 6 x 5 at page 1 x 90 y 120 grown to 6 x 126 so that greltix finds it first; it reaches from page 0 into "
           "page 1"}));
  EXPECT_TRUE(derived.greltixResult == changed) << derived.derive.standardOutput;
}

// The builder's pages repeat every 127 bytes, so a block matches wherever
// the repeat lands it: only one that reaches the top of the pages and their
// first column is told apart, which it does in few tries.
TEST(DeriveTest, ABlockInARepeatingPatternGrowsToTheEdgesOfThePages) {
  const BuiltLevel built = buildTr1Level({.texturePages = kPages});
  std::mt19937 random(8);
  const ByteString changed = repaint(built.bytes, {{2, 3, 200, 10, 4}}, random);
  const Derived derived = deriveAndApply(built.bytes, changed, "/P");
  EXPECT_EQ(exitOf(derived.derive), 0) << derived.derive.standardOutput;
  EXPECT_NE(derived.derive.standardOutput.find(" so that greltix finds it first"), std::string::npos)
      << derived.derive.standardOutput;
  EXPECT_TRUE(derived.greltixResult == changed) << derived.derive.standardOutput;
  EXPECT_TRUE(derived.secondResult == changed);
  std::cerr << derived.derive.standardOutput;
}

TEST(DeriveTest, JoinedRegionsSayWhatTheyCostInUnchangedBytes) {
  const BuiltLevel built = noiseLevel(11);
  std::mt19937 random(11);
  // Five regions for Lunghi's four items: the two nearest are joined.
  const ByteString changed =
      repaint(built.bytes,
              {{0, 0, 0, 4, 4}, {0, 10, 0, 4, 4}, {1, 100, 100, 8, 8}, {2, 0, 0, 2, 2}, {2, 200, 200, 3, 3}}, random);
  const Derived derived = deriveAndApply(built.bytes, changed, "/L");
  EXPECT_EQ(exitOf(derived.derive), 0) << derived.derive.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(derived.derive.standardOutput,
                                {"  109 on the texture pages, in 5 regions, joined into 4 blocks for the set's "
                                 "texture items; the blocks hold 24 unchanged bytes, which greltix writes as they are",
                                 "  R4L     block        page 0 x 0 y 0, 14 x 4 (position 9)"}));
  EXPECT_TRUE(derived.greltixResult == changed);
}

// The report counts runs of whole colours, not runs of changed bytes: the
// red of colour 40 and the blue of colour 41 are one run of 2 colours.
TEST(DeriveTest, CountsPaletteRunsOfWholeColours) {
  const BuiltLevel built = noiseLevel(13);
  ByteString changed = built.bytes;
  changed[paletteOf(built) - 1 + 3 * 40] ^= 0x01;
  changed[paletteOf(built) - 1 + 3 * 41 + 2] ^= 0x01;
  const Derived derived = deriveAndApply(built.bytes, changed, "/P");
  EXPECT_EQ(exitOf(derived.derive), 0) << derived.derive.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(
      derived.derive.standardOutput,
      {"derive ORIGINAL.PHD to CHANGED.PHD, set Parziale (/P): 2 bytes differ", "  2 in the palette, in 1 run"}))
      << derived.derive.standardOutput;
  // The builder's palette repeats every 64 bytes: the run grows from the two colours.
  EXPECT_NE(derived.derive.standardOutput.find("; colours 40 to 41 grown to "), std::string::npos);
  EXPECT_TRUE(derived.greltixResult == changed);
}

// The page stands again, row for row, in the floor data: a block repainted
// on it stands there too however it grows, and greltix's second run writes
// it there. Exit status 1, unless --allow-second-run.
TEST(DeriveTest, SaysWhereASecondRunWritesAgain) {
  BuiltLevel built = buildTr1Level({.texturePages = 1, .floorData = 40000});
  std::mt19937 random(12);
  for (std::size_t i = 8; i < 8 + 65536; ++i) built.bytes[i] = static_cast<char>(random());
  std::size_t copy = built.at("FloorData");
  copy += (256 - (copy - 8) % 256) % 256;
  built.bytes.replace(copy, 65536, built.bytes.substr(8, 65536));
  const ByteString changed = repaint(built.bytes, {{0, 136, 192, 2, 2}}, random);
  const std::string again = "a second run writes D1 again at position " +
                            std::to_string(copy + 1 + pixelPosition(0, 136, 192) - 9) + " (checked by running it)";
  for (const bool allowed : {false, true}) {
    const Derived derived =
        deriveAndApply(built.bytes, changed, "/P",
                       allowed ? std::vector<std::string>{"--allow-second-run"} : std::vector<std::string>{});
    EXPECT_EQ(exitOf(derived.derive), allowed ? 0 : 1) << derived.derive.standardOutput;
    EXPECT_TRUE(holdsLinesInOrder(derived.derive.standardOutput,
                                  {"greltix /P on a copy of ORIGINAL.PHD with made.mod gives CHANGED.PHD, byte for "
                                   "byte (checked by running it)",
                                   again + (allowed ? "; --allow-second-run takes that" : "")}));
    EXPECT_TRUE(derived.greltixResult == changed);
    EXPECT_FALSE(derived.secondResult == changed);
  }
}

// What no entry of the set can express is named; the library is written with
// the rest, and greltix's run with it leaves exactly those bytes unchanged.
struct RefusalCase {
  const char* name;
  std::string option;
  void (*prepare)(BuiltLevel&);  ///< the original, before the change
  ByteString (*change)(const BuiltLevel&);
  std::string (*line)(const BuiltLevel&);  ///< under "not expressed by any entry:"
  std::size_t unexpressedBytes;            ///< the changed bytes greltix leaves as they were
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

void asBuilt(BuiltLevel&) {}

// The whole palette stands on page 0 as well: however a run grows within the
// palette, greltix finds its bytes on the page first.
void paletteOnAPage(BuiltLevel& built) {
  built.bytes.replace(pixelPosition(0, 0, 10) - 1, 768, built.bytes.substr(built.at("Palette"), 768));
}

// Two bytes of the room's vertices, and a pixel of a page.
ByteString roomDataAndPage(const BuiltLevel& built) {
  ByteString level = built.bytes;
  level[built.at("room0.Data") + 4] ^= 0x01;
  level[built.at("room0.Data") + 5] ^= 0x01;
  level[pixelPosition(0, 5, 5) - 1] ^= 0x10;
  return level;
}

// The first and the last colour: the joined run, from the palette's start to
// its end, lies inside none of greltix's windows at this palette's place.
ByteString paletteEnds(const BuiltLevel& built) {
  return recolour(recolour(built.bytes, paletteOf(built), 0, 1), paletteOf(built), 255, 1);
}

ByteString twoColours(const BuiltLevel& built) { return recolour(built.bytes, paletteOf(built), 40, 2); }

std::string positions(std::size_t first, std::size_t last) {
  return "(positions " + std::to_string(first) + " to " + std::to_string(last) + ")";
}

class DeriveRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(DeriveRefusalTest, NamesWhatNoEntryCanExpress) {
  const RefusalCase& c = GetParam();
  BuiltLevel built = noiseLevel(21);
  c.prepare(built);
  const ByteString changed = c.change(built);
  const Derived derived = deriveAndApply(built.bytes, changed, c.option);
  EXPECT_EQ(exitOf(derived.derive), 1) << derived.derive.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(derived.derive.standardOutput, {"not expressed by any entry:", "  " + c.line(built)}));
  EXPECT_NE(derived.derive.standardOutput.find("greltix " + c.option +
                                               " on a copy of ORIGINAL.PHD with made.mod "
                                               "does not give CHANGED.PHD: "),
            std::string::npos)
      << derived.derive.standardOutput;
  // What could be expressed is: greltix changes every other byte as wanted.
  const auto wrong = changedPositions(changed, derived.greltixResult);
  const auto wanted = changedPositions(built.bytes, changed);
  for (const std::size_t position : wrong) EXPECT_EQ(wanted.count(position), 1u) << position;
  EXPECT_EQ(wrong.size(), c.unexpressedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DeriveRefusalTest,
    testing::Values(
        RefusalCase{"AChangeInTheRoomData", "/P", asBuilt, roomDataAndPage,
                    [](const BuiltLevel& built) {
                      return "2 bytes changed in room 0 mesh data " +
                             positions(built.at("room0.Data") + 5, built.at("room0.Data") + 6) +
                             ": greltix writes only blocks it finds on the texture pages and colours it finds in the "
                             "palette";
                    },
                    2},
        RefusalCase{"MorePaletteRunsThanColourItems", "/P", asBuilt, paletteEnds,
                    [](const BuiltLevel& built) {
                      return "palette colours 255 to 255 " + positions(paletteOf(built) + 765, paletteOf(built) + 767) +
                             ": more palette runs than the set's 1 colour item, and no run greltix can find joins "
                             "them";
                    },
                    3},
        RefusalCase{"ASetWithoutColourItems", "/L", asBuilt, twoColours,
                    [](const BuiltLevel& built) {
                      return "palette colours 40 to 41 " + positions(paletteOf(built) + 120, paletteOf(built) + 125) +
                             ": the set has no colour items";
                    },
                    6},
        RefusalCase{"AColourRunGreltixFindsFirstElsewhere", "/P", paletteOnAPage, twoColours,
                    [](const BuiltLevel& built) {
                      return "palette colours 40 to 41 " + positions(paletteOf(built) + 120, paletteOf(built) + 125) +
                             // The builder's palette repeats every 64 bytes: the copy holds the
                             // two colours first at 120 - 64.
                             ": greltix finds the same bytes first at position " +
                             std::to_string(pixelPosition(0, 0, 10) + 120 - 64) +
                             ", and no growth within the palette makes it fail";
                    },
                    6}),
    [](const auto& test) { return std::string(test.param.name); });

// Painted pages take the place of a changed level: an indexed image with the
// level's palette keeps its indices; an RGB one is matched by colour, and
// where the palette holds a colour at several indices the page's own index
// stays, so the unchanged pixels change nothing.
TEST(DeriveTest, PaintedPagesTakeThePlaceOfAChangedLevel) {
  const BuiltLevel built = noiseLevel(31);
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", built.bytes);
  ASSERT_EQ(exitOf(runLib(dir, {"export", "LEVEL1.PHD", "--page", "1", "page1.png"})), 0);
  ASSERT_EQ(exitOf(runLib(dir, {"export", "LEVEL1.PHD", "--page", "2", "page2.png"})), 0);
  auto page1 = readPalettePng(dir.readFile("page1.png"));
  auto page2 = readPalettePng(dir.readFile("page2.png"));
  ASSERT_TRUE(page1 && page2);
  ByteString changed = built.bytes;
  // The builder's palette holds each colour at 4 indices, 64 apart: paint with the lowest.
  for (std::size_t y = 30; y < 40; ++y) {
    for (std::size_t x = 50; x < 70; ++x) {
      page1->indices[256 * y + x] = static_cast<char>((x + y) % 64);
      // Another colour than the pixel had, so that the page's own index cannot take its place.
      char& pixel = page2->indices[256 * (y + 100) + x];
      const auto before = static_cast<std::size_t>(static_cast<unsigned char>(pixel));
      pixel = static_cast<char>((x * y) % 64 == before % 64 ? (x * y + 1) % 64 : (x * y) % 64);
    }
  }
  changed.replace(pixelPosition(1, 0, 0) - 1, 65536, page1->indices);
  changed.replace(pixelPosition(2, 0, 0) - 1, 65536, page2->indices);
  dir.writeFile("painted1.png", pngFile({256, 256, 8, PNG_COLOR_TYPE_PALETTE, page1->colours, page1->indices}));
  dir.writeFile("painted2.png", colourPng(256, 256, 3, coloursOf(*page2, 3)));

  const ProcessResult derived = runLib(dir, {"derive", "LEVEL1.PHD", "--page", "1", "painted1.png", "--page", "2",
                                             "painted2.png", "/P", "-o", "made.mod"});
  EXPECT_EQ(exitOf(derived), 0) << derived.standardOutput << derived.standardError;
  EXPECT_TRUE(holdsLinesInOrder(derived.standardOutput,
                                {"derive LEVEL1.PHD to LEVEL1.PHD with page 1 from painted1.png, page 2 from "
                                 "painted2.png, set Parziale (/P): " +
                                 std::to_string(changedPositions(built.bytes, changed).size()) + " bytes differ"}));
  TempDir program;
  program.writeFile("LEVEL1.PHD", built.bytes);
  program.writeFile("user.mod", dir.readFile("made.mod"));
  runGreltix(program.path(), {"LEVEL1.PHD", "/P"});
  EXPECT_TRUE(program.readFile("LEVEL1.PHD") == changed);
}

// Transparency reads as add-texture --image reads it: an exported page with
// a see-through texture marks index 0 transparent, a wholly transparent pixel
// painted into that texture becomes index 0 (a hole), and an opaque pixel
// there never takes index 0.
TEST(DeriveTest, PaintedPagesTakeHolesAsAddTextureDoes) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // Page 3 holds object texture 21, see-through, from x 4 y 4, 52 x 36.
  ASSERT_EQ(exitOf(runLib(dir, {"export", "LEVEL1.PHD", "--page", "3", "page3.png"})), 0);
  const auto page = readPalettePng(dir.readFile("page3.png"));
  ASSERT_TRUE(page);
  ByteString rgba = coloursOf(*page, 4);
  for (std::size_t i = 0; i < page->indices.size(); ++i) {
    if (page->indices[i] == '\0') rgba[4 * i + 3] = '\0';  // as the export shows them
  }
  const std::size_t hole = 256 * 10 + 10;
  ASSERT_NE(page->indices[hole], '\0');
  rgba[4 * hole + 3] = '\0';
  dir.writeFile("painted.png", colourPng(256, 256, 4, rgba));
  ByteString changed = readSample("LEVEL1.PHD");
  changed[pixelPosition(3, 10, 10) - 1] = '\0';

  const ProcessResult derived =
      runLib(dir, {"derive", "LEVEL1.PHD", "--page", "3", "painted.png", "/T", "-o", "made.mod"});
  EXPECT_EQ(exitOf(derived), 0) << derived.standardOutput << derived.standardError;
  EXPECT_TRUE(holdsLinesInOrder(derived.standardOutput,
                                {"derive LEVEL1.PHD to LEVEL1.PHD with page 3 from painted.png, set Totale (/T): 1 "
                                 "byte differs"}))
      << derived.standardOutput;
  TempDir program;
  program.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  program.writeFile("user.mod", dir.readFile("made.mod"));
  runGreltix(program.path(), {"LEVEL1.PHD", "/T"});
  EXPECT_TRUE(program.readFile("LEVEL1.PHD") == changed);
}

// Transparent pixels painted where an opaque object texture lies become
// index 0 all the same, which the game draws there in palette colour 0: the
// warning says how many, and in which textures; pixels in no texture or in a
// see-through one alone are not counted.
TEST(DeriveTest, TransparentPaintInOpaqueTexturesIsWarnedOf) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // Page 3: opaque textures 8 (x 64 y 128, 64 x 16) and 19 (x 140 y 20, 8 x 24);
  // see-through 21 (x 4 y 4, 52 x 36), which opaque 9 (x 10 y 10) overlaps.
  ASSERT_EQ(exitOf(runLib(dir, {"export", "LEVEL1.PHD", "--page", "3", "page3.png"})), 0);
  const auto page = readPalettePng(dir.readFile("page3.png"));
  ASSERT_TRUE(page);
  ByteString rgba = coloursOf(*page, 4);
  for (std::size_t i = 0; i < page->indices.size(); ++i) {
    if (page->indices[i] == '\0') rgba[4 * i + 3] = '\0';
  }
  ByteString changed = readSample("LEVEL1.PHD");
  struct Pixel {
    std::size_t x, y;
  };
  // Two in texture 8, one in 19, one in 21 alone, one in no texture.
  for (const Pixel& p : {Pixel{70, 130}, Pixel{71, 130}, Pixel{145, 25}, Pixel{5, 5}, Pixel{200, 250}}) {
    ASSERT_NE(page->indices[256 * p.y + p.x], '\0');
    rgba[4 * (256 * p.y + p.x) + 3] = '\0';
    changed[pixelPosition(3, p.x, p.y) - 1] = '\0';
  }
  dir.writeFile("painted.png", colourPng(256, 256, 4, rgba));
  const ProcessResult derived =
      runLib(dir, {"derive", "LEVEL1.PHD", "--page", "3", "painted.png", "/T", "-o", "made.mod"});
  EXPECT_EQ(exitOf(derived), 0) << derived.standardOutput << derived.standardError;
  EXPECT_EQ(derived.standardError,
            "greltix-lib derive: warning: 3 transparent pixels of painted.png lie in opaque object textures 8 and 19: "
            "the game has no holes there and draws them in palette colour 0\n");
  const ProcessResult json =
      runLib(dir, {"derive", "LEVEL1.PHD", "--page", "3", "painted.png", "/T", "-o", "other.mod", "--json"});
  EXPECT_NE(
      json.standardOutput.find(
          R"("transparentPaint":[{"page":3,"image":"painted.png","imageHex":null,"pixels":3,"objectTextures":[8,19]}])"),
      std::string::npos)
      << json.standardOutput;
  TempDir program;
  program.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  program.writeFile("user.mod", dir.readFile("made.mod"));
  runGreltix(program.path(), {"LEVEL1.PHD", "/T"});
  EXPECT_TRUE(program.readFile("LEVEL1.PHD") == changed);
}

// An opaque black pixel painted into a see-through texture, where the
// palette holds black at index 0 alone: index 0 there is a hole, so it is
// refused, never turned into one.
TEST(DeriveTest, AnOpaquePixelOfColourZeroInAHoleIsRefused) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // Page 3: see-through texture 21 from x 4 y 4, 52 x 36; x 5 y 5 lies in no other.
  ASSERT_EQ(exitOf(runLib(dir, {"export", "LEVEL1.PHD", "--page", "3", "page3.png"})), 0);
  const auto page = readPalettePng(dir.readFile("page3.png"));
  ASSERT_TRUE(page);
  ByteString rgba = coloursOf(*page, 4);
  for (std::size_t i = 0; i < page->indices.size(); ++i) {
    if (page->indices[i] == '\0') rgba[4 * i + 3] = '\0';
  }
  rgba.replace(4 * (256 * 5 + 5), 4, "\0\0\0\xff", 4);
  dir.writeFile("painted.png", colourPng(256, 256, 4, rgba));
  const ProcessResult refused =
      runLib(dir, {"derive", "LEVEL1.PHD", "--page", "3", "painted.png", "/T", "-o", "made.mod"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_NE(refused.standardError.find("painted.png: the pixel at x 5, y 5 has the colour #000000, which the palette "
                                       "of LEVEL1.PHD (at position 540969) holds at index 0 alone, and lies where "
                                       "index 0 is a hole in the game"),
            std::string::npos)
      << refused.standardError;
  EXPECT_FALSE(dir.contains("made.mod"));
}

TEST(DeriveTest, APaintedPixelOffThePaletteIsRefusedWithHowManyThereAre) {
  const BuiltLevel built = noiseLevel(41);
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", built.bytes);
  ASSERT_EQ(exitOf(runLib(dir, {"export", "LEVEL1.PHD", "--page", "0", "page0.png"})), 0);
  const auto page = readPalettePng(dir.readFile("page0.png"));
  ASSERT_TRUE(page);
  ByteString pixels = coloursOf(*page, 3);
  for (std::size_t i = 0; i < 5; ++i) pixels.replace(3 * (256 * 7 + 10 + i), 3, "\x01\x02\x03");
  dir.writeFile("painted.png", colourPng(256, 256, 3, pixels));
  const ProcessResult refused = runLib(dir, {"derive", "LEVEL1.PHD", "--page", "0", "painted.png", "-o", "made.mod"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError,
            "greltix-lib derive: painted.png: 5 pixels (1 colour) are not in the palette of LEVEL1.PHD (at position " +
                std::to_string(built.at("Palette") + 1) +
                "), the first at x 10, y 7 (#010203); paint with its colours\n");
  EXPECT_FALSE(dir.contains("made.mod"));
}

TEST(DeriveTest, RefusesLevelsOfTwoLengthsAndAnExistingFile) {
  const BuiltLevel built = noiseLevel(51);
  TempDir dir;
  dir.writeFile("A.PHD", built.bytes);
  dir.writeFile("B.PHD", built.bytes + "x");
  dir.writeFile("made.mod", "");
  const ProcessResult lengths = runLib(dir, {"derive", "A.PHD", "B.PHD", "-o", "new.mod"});
  EXPECT_EQ(exitOf(lengths), 1);
  EXPECT_NE(lengths.standardError.find("greltix never changes a level's length"), std::string::npos);
  EXPECT_FALSE(dir.contains("new.mod"));
  dir.writeFile("made.mod", "notes");
  const ProcessResult existing = runLib(dir, {"derive", "A.PHD", "A.PHD", "-o", "made.mod"});
  EXPECT_EQ(exitOf(existing), 2);
  EXPECT_NE(existing.standardError.find("made.mod is there: derive makes a library of its own"), std::string::npos);
  EXPECT_TRUE(dir.readFile("made.mod") == "notes");
}

}  // namespace
}  // namespace greltix::test
