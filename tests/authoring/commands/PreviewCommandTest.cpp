// SPDX-License-Identifier: MIT
// greltix-lib preview, run as a program. The run against greltix itself:
// for the same level and library each item's result is greltix's, the copy
// it saves is the level greltix leaves, the places it says it writes are
// exactly the bytes greltix changes, and the level file it reads stays as
// it was; where the writes land (the sections named, an unsound write an
// error); the textures, faces and colours each item touches; a level that
// holds the set's changes already; where a second run writes again. Then
// --pictures on the bundled sample: the files it writes and what they
// hold, checked against the level greltix itself leaves, the places the
// preview prints and the sample's palette; the outputs it refuses; and
// index.html as headless Chromium draws it, when Chromium is there. Where
// the game leaves index 0 undrawn (the sample's see-through object texture
// 21 and its sprite 0), a picture shows index 0 as a checkerboard of two
// greys in 4-pixel squares.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/PatchedLevelFixture.h"
#include "authoring/PlantedLevel.h"
#include "authoring/RunComparison.h"
#include "authoring/SecondRunLevel.h"
#include "authoring/entries/PassOver.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

namespace fs = std::filesystem;
using Colour = std::array<int, 3>;

// Where make_sample puts the palette of LEVEL1.PHD (its summary says so).
constexpr std::size_t kSamplePalette = 540969;
constexpr Colour kInk = {224, 224, 224};

// A 6-bit palette value as 8 bits, rounded: 63 is 255.
Colour paletteColour(const ByteString& level, unsigned char index) {
  Colour colour{};
  for (std::size_t k = 0; k < 3; ++k) {
    const int value = static_cast<unsigned char>(level[kSamplePalette - 1 + 3 * index + k]);
    colour[k] = (value * 255 + 31) / 63;
  }
  return colour;
}

unsigned char byteAt(const ByteString& level, std::size_t page, std::size_t x, std::size_t y) {
  return static_cast<unsigned char>(level[pixelPosition(page, x, y) - 1]);
}

// Where the sample's game leaves index 0 undrawn, as `textures` lists them:
// object texture 21 (see-through) on page 3, sprite 0 on page 5.
bool sampleHole(std::size_t page, std::size_t x, std::size_t y) {
  return (page == 3 && x >= 4 && x < 56 && y >= 4 && y < 40) ||
         (page == 5 && x >= 96 && x < 112 && y >= 128 && y < 144);
}

Colour checkerAt(int x, int y) { return (x / 4 + y / 4) % 2 == 0 ? Colour{160, 160, 160} : Colour{96, 96, 96}; }

// What a picture shows at picture pixel (px, py) for the page pixel (x, y) of a level.
Colour shown(const ByteString& level, std::size_t page, std::size_t x, std::size_t y, int px, int py) {
  const unsigned char byte = byteAt(level, page, x, y);
  return byte == 0 && sampleHole(page, x, y) ? checkerAt(px, py) : paletteColour(level, byte);
}

struct Place {
  std::string item;
  std::size_t page, x, y, width, height;
};

// The rectangles the preview says each item writes ("page 0 x 120 y 40, 16 x 16").
std::vector<Place> placesPrinted(const std::string& output) {
  static const std::regex kLine(R"(^  (\S+) +replaced +page (\d+) x (\d+) y (\d+), (\d+) x (\d+) )");
  std::vector<Place> places;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    std::smatch match;
    const std::string line = output.substr(start, end - start);
    if (std::regex_search(line, match, kLine)) {
      places.push_back({match[1], std::stoul(match[2]), std::stoul(match[3]), std::stoul(match[4]),
                        std::stoul(match[5]), std::stoul(match[6])});
    }
  }
  return places;
}

// The texture pages (of the 8 the sample's header announces) in which two levels differ.
std::set<std::size_t> pagesChanged(const ByteString& before, const ByteString& after) {
  std::set<std::size_t> pages;
  for (std::size_t page = 0; page < 8; ++page) {
    if (before.compare(pixelPosition(page, 0, 0) - 1, 65536, after, pixelPosition(page, 0, 0) - 1, 65536) != 0) {
      pages.insert(page);
    }
  }
  return pages;
}

std::string pageStem(std::size_t page) { return "page-0" + std::to_string(page); }

std::string escaped(const std::string& text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\'': html += "&#39;"; break;
      default: html += c;
    }
  }
  return html;
}

// Every line the text form prints under an item is on the page: a warning
// as an entry of its card's list and of the problems, any other as it is.
void checkItemLines(const std::string& output, const std::string& html) {
  static const std::string kWarning = "                   warning: ";
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    if (line.rfind(kWarning, 0) == 0) {
      const std::string text = escaped(line.substr(kWarning.size())) + "</li>";
      const std::size_t first = html.find(text);
      EXPECT_NE(first, std::string::npos) << line;
      EXPECT_NE(html.find(text, first + 1), std::string::npos) << "in the card and among the problems: " << line;
      EXPECT_NE(html.find("<li class=\"warning\">" + text), std::string::npos) << line;
      EXPECT_EQ(html.find(line), std::string::npos) << "a warning kept in the lines that do not wrap: " << line;
    } else if (line.rfind("  ", 0) == 0) {
      EXPECT_NE(html.find(line), std::string::npos) << line;
    }
  }
}

class PicturesTest : public testing::Test {
 protected:
  void SetUp() override {
    level = readSample("LEVEL1.PHD");
    dir.writeFile("LEVEL1.PHD", level);
    dir.writeFile("user.mod", readSample("user.mod"));
    programDir.writeFile("LEVEL1.PHD", level);
    programDir.writeFile("user.mod", readSample("user.mod"));
  }

  // The level as greltix itself leaves it after the set.
  ByteString patchedBy(const std::string& option) {
    const ProcessResult program = runGreltix(programDir.path(), {"LEVEL1.PHD", option});
    EXPECT_EQ(program.exitStatus, 0);
    return programDir.readFile("LEVEL1.PHD");
  }

  TempDir dir;
  TempDir programDir;
  ByteString level;
};

TEST_F(PicturesTest, TheSamplesPagesAndPaletteAreDrawnAsGreltixLeavesThem) {
  const ByteString patched = patchedBy("/T");
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--pictures", "pics"});
  ASSERT_EQ(exitOf(preview), 0) << preview.standardError;
  EXPECT_TRUE(holdsLinesInOrder(
      preview.standardOutput,
      {"the pictures are in pics/index.html (a new directory): 73 images of 8 texture pages and the palette"}));
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level) << "the level file changed";
  const ProcessResult again = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--pictures", "pics"});
  EXPECT_EQ(exitOf(again), 0) << again.standardError;
  EXPECT_TRUE(holdsLinesInOrder(again.standardOutput,
                                {"the pictures are in pics/index.html: 73 images of 8 texture pages and the palette"}))
      << "a second run replaces the pictures of the first";

  const std::set<std::size_t> pages = pagesChanged(level, patched);
  ASSERT_EQ(pages.size(), 8u);
  const std::vector<Place> places = placesPrinted(preview.standardOutput);
  ASSERT_EQ(places.size(), 21u) << preview.standardOutput;
  // color1 and color2 change entries 32 to 47 and 200 to 207.
  const auto recoloured = [](unsigned char index) {
    return (index >= 32 && index <= 47) || (index >= 200 && index <= 207);
  };
  std::vector<std::string> expected = {"pics/", "pics/index.html", "pics/palette-after.png", "pics/palette-before.png"};
  for (const std::size_t page : pages) {
    for (const char* kind : {"-after.png", "-before.png", "-compare.png"}) {
      expected.push_back("pics/" + pageStem(page) + kind);
    }
  }
  // Every block before and after, and once more in the palette the run leaves when that recolours it.
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string stem = std::string("pics/item-") + (i < 9 ? "0" : "") + std::to_string(i + 1);
    expected.push_back(stem + "-before.png");
    expected.push_back(stem + "-after.png");
    const Place& place = places[i];
    const ByteString block = rectangleOf(patched, place.page, place.x, place.y, place.width, place.height);
    if (std::any_of(block.begin(), block.end(),
                    [&](char byte) { return recoloured(static_cast<unsigned char>(byte)); })) {
      expected.push_back(stem + "-after-palette.png");
    }
  }
  std::vector<std::string> listing;
  for (const std::string& path : dir.listing()) {
    if (path.rfind("pics/", 0) == 0) listing.push_back(path);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing, expected);

  // Each page before and after: every byte a 2 x 2 square of its colour
  // in the palette of its level, index 0 in a hole the checkerboard.
  for (const std::size_t page : pages) {
    for (const auto& [kind, bytes] :
         {std::pair{"-before.png", &std::as_const(level)}, std::pair{"-after.png", &patched}}) {
      SCOPED_TRACE(pageStem(page) + kind);
      const auto image = readRgbPng(dir.readFile("pics/" + pageStem(page) + kind));
      ASSERT_TRUE(image.has_value());
      ASSERT_EQ(image->width, 512);
      ASSERT_EQ(image->height, 512);
      int wrong = 0;
      for (std::size_t y = 0; y < 512; ++y) {
        for (std::size_t x = 0; x < 512; ++x) {
          const int px = static_cast<int>(x), py = static_cast<int>(y);
          wrong += image->at(px, py) != shown(*bytes, page, x / 2, y / 2, px, py);
        }
      }
      EXPECT_EQ(wrong, 0) << "pixels that are not their byte's colour";
    }
  }

  // The outline colour the page names, and the sample's palettes: none is near it.
  const std::string html = dir.readFile("pics/index.html");
  std::smatch said;
  ASSERT_TRUE(std::regex_search(html, said, std::regex(R"(outlines are [a-z ]+ \((#[0-9A-F]{6})\))"))) << html;
  const Colour outline = {std::stoi(said[1].str().substr(1, 2), nullptr, 16),
                          std::stoi(said[1].str().substr(3, 2), nullptr, 16),
                          std::stoi(said[1].str().substr(5, 2), nullptr, 16)};
  for (const ByteString* bytes : {&std::as_const(level), &std::as_const(patched)}) {
    for (int i = 0; i < 256; ++i) {
      const Colour entry = paletteColour(*bytes, static_cast<unsigned char>(i));
      int distance = 0;
      for (std::size_t k = 0; k < 3; ++k) distance += (entry[k] - outline[k]) * (entry[k] - outline[k]);
      EXPECT_GT(distance, 64 * 64) << "entry " << i << " is close to the outline colour";
    }
  }

  // Each written rectangle outlined outside its border on both halves of
  // its page's picture, every texel of the block shown as the level holds it.
  for (const Place& place : places) {
    SCOPED_TRACE(place.item);
    const auto compare = readRgbPng(dir.readFile("pics/" + pageStem(place.page) + "-compare.png"));
    ASSERT_TRUE(compare.has_value());
    ASSERT_EQ(compare->width, 1056);
    ASSERT_EQ(compare->height, 520);
    for (const auto& [half, bytes] : {std::pair{4, &std::as_const(level)}, std::pair{540, &patched}}) {
      const int left = half + static_cast<int>(2 * place.x) - 2, top = 4 + static_cast<int>(2 * place.y) - 2;
      const int right = left + static_cast<int>(2 * place.width) + 3,
                bottom = top + static_cast<int>(2 * place.height) + 3;
      for (const auto& [x, y] : std::vector<std::pair<int, int>>{
               {left, top}, {right, top}, {left, bottom}, {right, bottom}, {(left + right) / 2, top + 1}}) {
        EXPECT_EQ(compare->at(x, y), outline) << "outline at " << x << "," << y << " of the half at " << half;
      }
      int wrong = 0;
      for (std::size_t y = place.y; y < place.y + place.height; ++y) {
        for (std::size_t x = place.x; x < place.x + place.width; ++x) {
          const int px = half + static_cast<int>(2 * x), py = 4 + static_cast<int>(2 * y);
          wrong += compare->at(px, py) != shown(*bytes, place.page, x, y, px, py);
        }
      }
      EXPECT_EQ(wrong, 0) << "texels of the block hidden or wrong, half at " << half;
    }
    // The block enlarged: 32 x 32 texels and smaller at 6 to 12 pixels a texel, in the palette before the run.
    const std::size_t i = static_cast<std::size_t>(&place - places.data());
    const std::string stem = std::string("pics/item-") + (i < 9 ? "0" : "") + std::to_string(i + 1);
    const std::size_t side = std::max(place.width, place.height);
    // The largest scale from 12 down to 6 at which the longer side fits 192 pixels; 6 for any larger block.
    int scale = 12;
    while (scale > 6 && static_cast<std::size_t>(scale) * side > 192) --scale;
    for (const auto& [kind, bytes] :
         {std::pair{"-before.png", &std::as_const(level)}, std::pair{"-after.png", &patched}}) {
      const auto image = readRgbPng(dir.readFile(stem + kind));
      ASSERT_TRUE(image.has_value()) << stem << kind;
      ASSERT_EQ(image->width, scale * static_cast<int>(place.width)) << stem << kind;
      ASSERT_EQ(image->height, scale * static_cast<int>(place.height)) << stem << kind;
      // In the palette before the run, whatever the run does to it.
      int wrong = 0;
      for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
          const std::size_t texelX = place.x + static_cast<std::size_t>(x / scale);
          const std::size_t texelY = place.y + static_cast<std::size_t>(y / scale);
          const unsigned char byte = byteAt(*bytes, place.page, texelX, texelY);
          const Colour want =
              byte == 0 && sampleHole(place.page, texelX, texelY) ? checkerAt(x, y) : paletteColour(level, byte);
          wrong += image->at(x, y) != want;
        }
      }
      EXPECT_EQ(wrong, 0) << stem << kind;
    }
  }

  // The palette: color1 (entries 32 to 47) and color2 (200 to 207) have the double frame.
  for (const auto& [name, bytes] :
       {std::pair{"palette-before.png", &std::as_const(level)}, std::pair{"palette-after.png", &patched}}) {
    SCOPED_TRACE(name);
    const auto palette = readRgbPng(dir.readFile(std::string("pics/") + name));
    ASSERT_TRUE(palette.has_value());
    ASSERT_EQ(palette->width, 344);
    ASSERT_EQ(palette->height, 332);
    for (int i = 0; i < 256; ++i) {
      const int x = 24 + i % 16 * 20, y = 12 + i / 16 * 20;
      EXPECT_EQ(palette->at(x + 10, y + 10), paletteColour(*bytes, static_cast<unsigned char>(i))) << i;
      const bool changed = (i >= 32 && i <= 47) || (i >= 200 && i <= 207);
      EXPECT_EQ(palette->at(x, y + 10) == kInk && palette->at(x + 2, y + 10) == kInk, changed) << i;
    }
  }

  // The page: every item's lines as the text form prints them, its
  // warnings apart in its card (where they wrap) and among the problems at
  // the top, and images of the given sizes from the directory itself.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  checkItemLines(preview.standardOutput, html);
  for (const std::size_t page : pages) {
    const std::string stem = pageStem(page);
    EXPECT_NE(
        html.find("<img id=\"" + stem + "-compare\" src=\"" + stem + "-compare.png\" width=\"1056\" height=\"520\""),
        std::string::npos)
        << stem;
    EXPECT_NE(html.find("<img id=\"" + stem + "-before\" src=\"" + stem + "-before.png\" width=\"512\" height=\"512\""),
              std::string::npos)
        << stem;
  }
  EXPECT_NE(html.find("<img id=\"palette-after\" src=\"palette-after.png\" width=\"344\" height=\"332\""),
            std::string::npos);
  EXPECT_NE(html.find("<img id=\"item-01-before\" src=\"item-01-before.png\" width=\"192\" height=\"192\""),
            std::string::npos);
  // The run's end first, and a card for each item that links to where it is drawn.
  EXPECT_NE(html.find("<p id=\"outcome\" class=\"good\">Totale (/T) on LEVEL1.PHD with user.mod: 23 replaced, 0 not "
                      "found, 0 passed over, 0 applied already (of 23); the run ends normally</p>"),
            std::string::npos);
  EXPECT_LT(html.find("id=\"outcome\""), html.find("<img"));
  EXPECT_NE(html.find("<article class=\"card\" id=\"item-01\">\n<h3>D1 "), std::string::npos);
  EXPECT_NE(html.find("<p>outlined on <a href=\"#page-00\">texture page 0</a></p>\n</article>"), std::string::npos);
  EXPECT_NE(html.find("<article class=\"card\" id=\"item-22\">\n<h3>color1 "), std::string::npos);
  EXPECT_NE(html.find("<p>written in <a href=\"#palette\">the palette</a></p>\n</article>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td>32</td>"), std::string::npos) << "color1's first entry, with its index";
  for (const std::size_t page : pages) {
    EXPECT_NE(html.find("<section id=\"" + pageStem(page) + "\">"), std::string::npos) << "the target of a link";
  }
  for (const char* outside : {"http:", "https:", "//", "<script", "src=\"/", "src=\"."}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

// Parziale writes no block on some pages whose pixels use entries 32 to 47,
// which color1 changes: those pages are drawn too, once (the two side by
// side, no picture of each alone), without outlines, and every page after
// that the palette recolours says which item did it.
TEST_F(PicturesTest, PagesThatOnlyThePaletteChangesAreDrawnAndSaidToBe) {
  const ByteString patched = patchedBy("/P");
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--pictures", "pics"});
  ASSERT_EQ(exitOf(preview), 0) << preview.standardError;
  const std::set<std::size_t> written = pagesChanged(level, patched);
  const std::string html = dir.readFile("pics/index.html");
  int paletteOnly = 0;
  for (std::size_t page = 0; page < 8; ++page) {
    SCOPED_TRACE(page);
    const ByteString bytes = patched.substr(pixelPosition(page, 0, 0) - 1, 65536);
    const bool recoloured = std::any_of(bytes.begin(), bytes.end(), [](char byte) {
      return static_cast<unsigned char>(byte) >= 32 && static_cast<unsigned char>(byte) <= 47;
    });
    const std::string heading = "texture page " + std::to_string(page) + ": before (left) and after (right)";
    EXPECT_EQ(dir.contains("pics/" + pageStem(page) + "-compare.png"), written.count(page) > 0 || recoloured);
    for (const char* alone : {"-before.png", "-after.png"}) {
      EXPECT_EQ(dir.contains("pics/" + pageStem(page) + alone), written.count(page) > 0) << alone;
    }
    if (written.count(page) == 0 && recoloured) {
      ++paletteOnly;
      // Before in the palette before, after in the palette after: only the colours differ.
      const auto compare = readRgbPng(dir.readFile("pics/" + pageStem(page) + "-compare.png"));
      ASSERT_TRUE(compare.has_value());
      int shownBoth = 0;
      for (std::size_t y = 0; y < 256; y += 5) {
        for (std::size_t x = 0; x < 256; x += 5) {
          const int px = static_cast<int>(2 * x), py = 4 + static_cast<int>(2 * y);
          shownBoth += compare->at(4 + px, py) == shown(level, page, x, y, 4 + px, py) &&
                       compare->at(540 + px, py) == shown(patched, page, x, y, 540 + px, py);
        }
      }
      EXPECT_EQ(shownBoth, 52 * 52);
      EXPECT_NE(html.find(heading + "; only the palette changes it</h2>\n<p class=\"warning\">this page changed "
                                    "colour because of the colour item color1"),
                std::string::npos)
          << html;
      // Nothing is outlined on it: its part of the page has no outline and no key.
      const std::size_t from = html.find("<section id=\"" + pageStem(page) + "\">");
      const std::string section = html.substr(from, html.find("</section>", from) - from);
      EXPECT_EQ(section.find("<area"), std::string::npos) << section;
      EXPECT_EQ(section.find("class=\"key\""), std::string::npos) << section;
    } else if (written.count(page) > 0 && recoloured) {
      EXPECT_NE(html.find(heading + "</h2>\n<p class=\"warning\">areas outside the outlines changed colour because "
                                    "of the colour item color1"),
                std::string::npos);
    }
  }
  EXPECT_GT(paletteOnly, 0) << "the sample has such a page for Parziale";
}

TEST_F(PicturesTest, ALevelTheReaderCannotReadIsDrawnInGreyLevelsAndSaysSo) {
  // Another version word: no TR1 level to the reader, the same rows to greltix.
  level[0] = 0x2D;
  dir.writeFile("LEVEL1.PHD", level);
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--pictures", "grey"});
  ASSERT_EQ(exitOf(preview), 0) << preview.standardError;
  EXPECT_FALSE(dir.contains("grey/palette-before.png")) << "a palette whose place is not known";
  // Index i as grey i, and no holes: the textures are not known.
  const auto image = readRgbPng(dir.readFile("grey/page-00-before.png"));
  ASSERT_TRUE(image.has_value());
  int wrong = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const int byte = byteAt(level, 0, static_cast<std::size_t>(x / 2), static_cast<std::size_t>(y / 2));
      wrong += image->at(x, y) != Colour{byte, byte, byte};
    }
  }
  EXPECT_EQ(wrong, 0);
  const std::string html = dir.readFile("grey/index.html");
  EXPECT_NE(html.find("LEVEL1.PHD is not a Tomb Raider 1 level"), std::string::npos) << html;
  EXPECT_NE(html.find("the pages are drawn in grey levels"), std::string::npos);
  EXPECT_NE(html.find("not drawn: LEVEL1.PHD is not a Tomb Raider 1 level"), std::string::npos);
  EXPECT_NE(html.find("48 bytes it writes lie outside the texture pages: no page picture shows them"),
            std::string::npos)
      << "color1's bytes, where no palette is drawn";
}

TEST_F(PicturesTest, APaletteLeftWithEightBitValuesIsSaidAndTheOldOneDrawn) {
  // color1.mod's first byte (its entry tag, the length field, then the data) becomes 200.
  ByteString library = readSample("user.mod");
  const std::size_t tag = library.find(">color1.mod  <");
  ASSERT_NE(tag, ByteString::npos);
  library[tag + 14 + 4] = static_cast<char>(200);
  dir.writeFile("user.mod", library);
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--pictures", "pics"});
  ASSERT_EQ(exitOf(preview), 0) << preview.standardError;
  // color1 is written at 541065: entry 32 of the palette at 540969.
  const std::string html = dir.readFile("pics/index.html");
  EXPECT_NE(html.find("after the run, position 541065 of the palette holds 200, not a 6-bit value: the pages after "
                      "are drawn in the palette before the run"),
            std::string::npos)
      << html;
  const auto after = readRgbPng(dir.readFile("pics/palette-after.png"));
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->at(24 + 10, 12 + 2 * 20 + 10), paletteColour(level, 32)) << "entry 32 as it was";
  EXPECT_EQ(after->at(24, 12 + 2 * 20 + 10), kInk) << "entry 32 changed";
  EXPECT_NE(html.find("<tr><td>32</td><td><span class=\"swatch\""), std::string::npos) << "the entry before";
  EXPECT_NE(html.find("200 "), std::string::npos);
  EXPECT_NE(html.find("(not 6-bit values: no colour)"), std::string::npos) << "the entry color1 writes";
}

TEST_F(PicturesTest, ARunThatNeverStartsGetsAPageThatSaysSo) {
  dir.writeFile("LEVEL1.PHD", "");
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "--pictures", "pics"});
  EXPECT_EQ(exitOf(preview), 1);
  std::vector<std::string> listing;
  for (const std::string& path : dir.listing()) {
    if (path.rfind("pics/", 0) == 0) listing.push_back(path);
  }
  EXPECT_EQ(listing, (std::vector<std::string>{"pics/", "pics/index.html"}));
  EXPECT_NE(
      dir.readFile("pics/index.html").find("LEVEL1.PHD is empty, and greltix takes an empty level for a missing one"),
      std::string::npos);
}

// With --json, standard output is the JSON object alone: where the pictures
// went is said on standard error, and they are the text form's pictures.
TEST_F(PicturesTest, WithJsonThePicturesAreSaidOnStandardError) {
  const ProcessResult text = runLib(dir, {"preview", "LEVEL1.PHD", "/S", "--pictures", "text"});
  ASSERT_EQ(exitOf(text), 0) << text.standardError;
  const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", "/S", "--json", "--pictures", "json"});
  ASSERT_EQ(exitOf(json), 0) << json.standardError;
  const JsonParse parsed = parseJson(json.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error << "\n" << json.standardOutput;
  EXPECT_EQ((*parsed.value)["end"]["how"].string(), "normal");
  EXPECT_NE(json.standardError.find("greltix-lib preview: the pictures are in json/index.html (a new directory): "),
            std::string::npos)
      << json.standardError;
  std::vector<std::string> fromText, fromJson;
  for (const std::string& path : dir.listing()) {
    if (path.rfind("text/", 0) == 0 && path != "text/index.html") fromText.push_back(path.substr(5));
    if (path.rfind("json/", 0) == 0 && path != "json/index.html") fromJson.push_back(path.substr(5));
  }
  EXPECT_FALSE(fromText.size() <= 1) << "the Sotto set draws no page";
  EXPECT_EQ(fromJson, fromText);
  for (const std::string& name : fromText) {
    if (name.empty() || name.back() == '/') continue;
    EXPECT_TRUE(dir.readFile("json/" + name) == dir.readFile("text/" + name)) << name;
  }
}

// Outputs it must not write: the command refuses (status 2) and writes
// nothing, whatever it finds in the way.
TEST_F(PicturesTest, FilesItReadsAndFilesOfAnotherKindAreNeverWritten) {
  struct Case {
    const char* name;
    void (*prepare)(const TempDir&);
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"ADirectoryThatIsAFile",
       [](const TempDir& d) { d.writeFile("pics", "not a directory"); },
       {"LEVEL1.PHD", "--pictures", "pics"},
       "pics: it is a file, not a directory"},
      {"TheLevelUnderTheNameOfThePage",
       [](const TempDir& d) {
         d.writeFile("pics/INDEX.HTM", readSample("LEVEL1.PHD"));
         d.writeFile("LEVEL1.PHD", "");
       },
       {"pics/INDEX.HTM", "--pictures", "pics"},
       "greltix takes both it and the level pics/INDEX.HTM"},
      {"TheLibraryLinkedAsAnImage",
       [](const TempDir& d) {
         d.makeDirectory("pics");
         fs::create_symlink("../user.mod", d.pathOf("pics/page-00-after.png"));
       },
       {"LEVEL1.PHD", "--pictures", "pics"},
       "it is the library user.mod, which this command reads, under another name"},
      {"TheCopyWhereAnImageGoes",
       [](const TempDir& d) { d.makeDirectory("pics"); },
       {"LEVEL1.PHD", "--save", "pics/page-00-before.png", "--pictures", "pics"},
       "it is where this command also writes the copy"},
      {"AnotherFileWhereThePageGoes",
       [](const TempDir& d) { d.writeFile("pics/index.html", "my notes"); },
       {"LEVEL1.PHD", "--pictures", "pics"},
       "the file there is no picture page"},
      // The directory is made before the copy is claimed; refused, it is taken away again.
      {"TheLevelAsTheCopyBesideANewDirectory",
       [](const TempDir&) {},
       {"LEVEL1.PHD", "--save", "LEVEL1.PHD", "--pictures", "pics"},
       "it is the level LEVEL1.PHD, which this command reads"},
      {"AnotherFileWhereAnImageGoesInANewDirectory",
       [](const TempDir&) {},
       {"LEVEL1.PHD", "/T", "--save", "pics/palette-before.png", "--pictures", "pics"},
       "it is where this command also writes the copy"},
      // Found only once the run says which pages it draws: no copy, and no report of one.
      {"AnotherFileWhereAnImageGoesWithACopy",
       [](const TempDir& d) { d.writeFile("pics/page-00-before.png", "my notes"); },
       {"LEVEL1.PHD", "/T", "--json", "--save", "copy.PHD", "--pictures", "pics"},
       "the file there is no PNG image"},
      {"AnotherFileWhereAnImageGoesInText",
       [](const TempDir& d) { d.writeFile("pics/palette-after.png", "my notes"); },
       {"LEVEL1.PHD", "/T", "--pictures", "pics"},
       "the file there is no PNG image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir here;
    here.writeFile("LEVEL1.PHD", level);
    here.writeFile("user.mod", readSample("user.mod"));
    c.prepare(here);
    const std::vector<std::string> before = here.listing();
    std::vector<ByteString> contents;
    for (const std::string& path : before) {
      contents.push_back(path.back() == '/' || fs::is_symlink(here.pathOf(path)) ? "" : here.readFile(path));
    }
    std::vector<std::string> arguments = {"preview"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult preview = runLib(here, arguments);
    EXPECT_EQ(exitOf(preview), 2) << preview.standardOutput << preview.standardError;
    EXPECT_NE(preview.standardError.find(c.message), std::string::npos) << preview.standardError;
    EXPECT_EQ(preview.standardOutput, "") << "a report of a run whose files were refused";
    EXPECT_EQ(here.listing(), before) << "a file was made";
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (!contents[i].empty()) {
        EXPECT_TRUE(here.readFile(before[i]) == contents[i]) << before[i] << " changed";
      }
    }
  }
}

// A level made for reviewing: D1 and D2, 8 x 8 blocks one texel apart on
// page 0 (object textures 0 and 1, one room face each); D3 not found; the
// items from D9 to L4 pass over; color1 changes palette entries 32 to 35,
// which D1's new paint uses; color2 has no entries, so the run stops there.
struct ReviewFiles {
  ByteString level, library;
  ByteString d1Org, d1Mod;
  std::size_t palette = 0;  ///< the 0-based offset of the palette
};

constexpr std::size_t kD1X = 40, kD2X = 49, kBlockY = 40;

ReviewFiles reviewFiles() {
  LevelCounts counts;
  counts.objectTextureRecords = {rectangleTexture(0, kD1X, kBlockY, 8, 8), rectangleTexture(0, kD2X, kBlockY, 8, 8)};
  counts.rooms[0].rectangles = 2;
  counts.rooms[0].rectangleTextures = {0, 1};
  BuiltLevel built = buildTr1Level(counts);
  ReviewFiles files;
  files.palette = built.at("Palette");
  // Entry i: red i / 4, green i % 64, blue 63 - i / 4: every run of entries occurs once.
  ByteString palette;
  for (int i = 0; i < 256; ++i) {
    palette += static_cast<char>(i / 4);
    palette += static_cast<char>(i % 64);
    palette += static_cast<char>(63 - i / 4);
  }
  built.put("Palette", 0, palette);
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<char>(64 + (seed >> 16) % 160);
  };
  const auto block = [&](std::size_t x, ByteString& org) {
    for (std::size_t y = 0; y < 8; ++y) {
      ByteString row;
      for (int k = 0; k < 8; ++k) row += next();
      built.put("NumTextiles", 4 + 256 * (kBlockY + y) + x, row);
      org += row;
    }
  };
  ByteString d2Org;
  block(kD1X, files.d1Org);
  block(kD2X, d2Org);
  const auto rows = [](const ByteString& bytes) {
    std::vector<ByteString> split;
    for (std::size_t y = 0; y < bytes.size(); y += 8) split.push_back(bytes.substr(y, 8));
    return split;
  };
  // D1's paint: entries 32 to 35 (which color1 changes) and 100; D2's: the D1 block's first bytes, shifted.
  for (std::size_t i = 0; i < 64; ++i) files.d1Mod += static_cast<char>(i % 5 == 4 ? 100 : 32 + i % 4);
  ByteString d2Mod = d2Org;
  for (char& byte : d2Mod) byte = static_cast<char>(static_cast<unsigned char>(byte) ^ 0x01);
  ByteString d3Org;
  for (int i = 0; i < 64; ++i) d3Org += static_cast<char>(7 * i);

  ByteString& library = files.library;
  library += textureEntry("D1.org", rows(files.d1Org)) + textureEntry("D1.mod", rows(files.d1Mod));
  library += textureEntry("D2.org", rows(d2Org)) + textureEntry("D2.mod", rows(d2Mod));
  library += textureEntry("D3.org", rows(d3Org)) + textureEntry("D3.mod", rows(d3Org));
  for (const char* item :
       {"D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"}) {
    library += authoring::passOverEntry(std::string(item) + ".org", false);
    library += authoring::passOverEntry(std::string(item) + ".mod", false);
  }
  library += colourEntry("color1.org", palette.substr(3 * 32, 12));
  library += colourEntry("color1.mod", ByteString("\x3f\x00\x00\x00\x3f\x00\x00\x00\x3f\x3f\x3f\x00", 12));
  files.level = built.bytes;
  return files;
}

class ReviewTest : public testing::Test {
 protected:
  void SetUp() override {
    files = reviewFiles();
    dir.writeFile("TEST.PHD", files.level);
    dir.writeFile("user.mod", files.library);
  }

  ProcessResult preview() { return runLib(dir, {"preview", "TEST.PHD", "/T", "--pictures", "pics"}); }

  ReviewFiles files;
  TempDir dir;
};

// The first lines of the page say how the run ends and what went wrong,
// each problem linked to its item's card; every item has a card; the block
// is enlarged texel for texel; the labels of the two neighbours stand
// apart; the page after says why it changed outside the outlines.
TEST_F(ReviewTest, ThePageOpensWithTheOutcomeAndHasACardForEveryItem) {
  const ProcessResult result = preview();
  ASSERT_EQ(exitOf(result), 1) << result.standardOutput << result.standardError;
  const std::string html = dir.readFile("pics/index.html");
  const std::string outcome =
      "<p id=\"outcome\" class=\"error\">Totale (/T) on TEST.PHD with user.mod: 3 replaced, 1 not found, 18 passed "
      "over, 0 applied already (of 23); the run stops at color2 with STOP</p>";
  ASSERT_NE(html.find(outcome), std::string::npos) << html;
  EXPECT_LT(html.find(outcome), html.find("<img"));
  EXPECT_NE(html.find("<li class=\"error\"><a href=\"#item-23\">color2</a>: the run stops here with STOP"),
            std::string::npos);
  EXPECT_NE(html.find("<li class=\"warning\"><a href=\"#item-03\">D3</a>: not found: the block of D3.org is not in "
                      "the level</li>"),
            std::string::npos);
  EXPECT_LT(html.find("#item-23\">color2</a>: the run stops"), html.find("#item-03\">D3</a>: not found"))
      << "errors first";
  for (int i = 1; i <= 23; ++i) {
    const std::string id = std::string("item-") + (i < 10 ? "0" : "") + std::to_string(i);
    EXPECT_NE(html.find("<article class=\"card\" id=\"" + id + "\">"), std::string::npos) << id;
  }
  EXPECT_NE(html.find("<h3>color2 <span class=\"kind\">colour</span> <span class=\"badge error\">the run stops: "
                      "STOP</span></h3>"),
            std::string::npos);
  EXPECT_NE(html.find("<li>object texture 0: whole, 1 room face</li>"), std::string::npos) << "D1 touches";

  // D1 before and after at 12 pixels a texel, as the level and D1.mod hold it.
  for (const auto& [name, bytes] :
       {std::pair{"pics/item-01-before.png", &files.d1Org}, std::pair{"pics/item-01-after.png", &files.d1Mod}}) {
    const auto image = readRgbPng(dir.readFile(name));
    ASSERT_TRUE(image.has_value()) << name;
    ASSERT_EQ(image->width, 96);
    ASSERT_EQ(image->height, 96);
    int wrong = 0;
    for (int y = 0; y < 96; ++y) {
      for (int x = 0; x < 96; ++x) {
        const auto index = static_cast<unsigned char>((*bytes)[static_cast<std::size_t>(y / 12 * 8 + x / 12)]);
        Colour entry{};
        for (std::size_t k = 0; k < 3; ++k) {
          const int value = static_cast<unsigned char>(files.level[files.palette + 3 * index + k]);
          entry[k] = (value * 255 + 31) / 63;
        }
        wrong += image->at(x, y) != entry;
      }
    }
    EXPECT_EQ(wrong, 0) << name;
  }
  EXPECT_NE(html.find("<img id=\"item-01-before\" src=\"item-01-before.png\" width=\"96\" height=\"96\""),
            std::string::npos);
  EXPECT_NE(html.find("8 x 8 texels, each drawn as 12 x 12 pixels"), std::string::npos);
  EXPECT_TRUE(dir.contains("pics/item-01-after-palette.png")) << "color1 recolours D1's paint";
  EXPECT_FALSE(dir.contains("pics/item-02-after-palette.png")) << "D2's paint uses no entry color1 changes";
  EXPECT_NE(html.find("after, in the palette the run leaves: color1 changes entries it uses"), std::string::npos);

  // color1's entries, with their indices and values before and after.
  EXPECT_NE(html.find("<tr><td>32</td><td><span class=\"swatch\" style=\"background: #2082DF\"></span> 8 32 55 "
                      "(#2082DF)</td><td><span class=\"swatch\" style=\"background: #FF0000\"></span> 63 0 0 "
                      "(#FF0000)</td></tr>"),
            std::string::npos)
      << html.substr(html.find("<table"), 600);

  // The labels of D1 and D2, as the page's image map places them: apart, and off both outlines.
  std::map<std::string, std::array<int, 4>> boxes;
  static const std::regex kArea(
      R"re(<area shape="rect" coords="(\d+),(\d+),(\d+),(\d+)" href="#item-0[12]" alt="([^"]+)">)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kArea); it != std::sregex_iterator(); ++it) {
    boxes[(*it)[5]] = {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
  }
  const auto overlap = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  };
  for (const char* when : {" before", " after"}) {
    SCOPED_TRACE(when);
    const std::string w = when;
    ASSERT_EQ(boxes.count("label of D1" + w) + boxes.count("label of D2" + w), 2u) << html;
    EXPECT_FALSE(overlap(boxes["label of D1" + w], boxes["label of D2" + w]));
    for (const char* label : {"label of D1", "label of D2"}) {
      for (const char* outline : {"outline of D1", "outline of D2"}) {
        EXPECT_FALSE(overlap(boxes[label + w], boxes[outline + w])) << label << " on " << outline;
      }
    }
    // The outlines: 8 texels at 2 x, and 2 pixels around.
    EXPECT_EQ(boxes["outline of D1" + w][2] - boxes["outline of D1" + w][0], 20);
  }
  // The drawn label boxes: black with glyphs in the outline colour, nothing else.
  const auto compare = readRgbPng(dir.readFile("pics/page-00-compare.png"));
  ASSERT_TRUE(compare.has_value());
  std::smatch said;
  ASSERT_TRUE(std::regex_search(html, said, std::regex(R"(outlines are [a-z ]+ \((#[0-9A-F]{6})\))")));
  const Colour outline = {std::stoi(said[1].str().substr(1, 2), nullptr, 16),
                          std::stoi(said[1].str().substr(3, 2), nullptr, 16),
                          std::stoi(said[1].str().substr(5, 2), nullptr, 16)};
  for (const char* label : {"label of D1 before", "label of D2 before"}) {
    const auto& box = boxes[label];
    int glyph = 0, other = 0;
    for (int y = box[1]; y < box[3]; ++y) {
      for (int x = box[0]; x < box[2]; ++x) {
        const Colour c = compare->at(x, y);
        glyph += c == outline;
        other += c != outline && c != Colour{0, 0, 0};
      }
    }
    EXPECT_GT(glyph, 20) << label;
    EXPECT_EQ(other, 0) << label;
  }

  // Page 0 after, recoloured outside the outlines by color1, says so.
  EXPECT_NE(html.find("areas outside the outlines changed colour because of the colour item color1"),
            std::string::npos);
  // Page 1 is written by nobody; whether the palette's change reaches it, the page says it as it draws it.
  if (dir.contains("pics/page-01-after.png")) {
    EXPECT_NE(html.find("texture page 1: before (left) and after (right); only the palette changes it"),
              std::string::npos);
  }
}

// index.html as a browser draws it: headless Chromium, no network, a fresh
// profile. Screenshots at 1280 and 390 pixels wide; and the page's layout
// and computed colours, read by a script of the test's own (the page has
// none) in a page that holds index.html in a frame of the width wanted.
std::optional<fs::path> chromiumBinary() {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::size_t start = 0;
    while (start <= directories.size()) {
      const std::size_t end = std::min(directories.find(':', start), directories.size());
      const fs::path candidate = fs::path(directories.substr(start, end - start)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
  }
  return std::nullopt;
}

ProcessResult runChromium(const fs::path& chromium, std::vector<std::string> arguments) {
  TempDir profile;
  ProcessRequest request;
  request.program = chromium;
  request.arguments = {"--headless",
                       "--disable-gpu",
                       "--disable-quic",
                       "--no-first-run",
                       "--disable-background-networking",
                       "--disable-component-update",
                       "--disable-sync",
                       "--hide-scrollbars",
                       "--force-device-scale-factor=1",
                       "--user-data-dir=" + profile.path().string()};
  request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
  // Chromium's sandbox will not start as root, which CI is.
  if (::geteuid() == 0) request.arguments.insert(request.arguments.begin() + 1, "--no-sandbox");
  request.workingDirectory = profile.path();
  request.timeout = std::chrono::milliseconds(90000);
  ProcessResult result = runProcess(request);
  EXPECT_FALSE(result.timedOut) << "chromium did not end within 90 seconds";
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  return result;
}

std::optional<RgbPicture> screenshot(const fs::path& chromium, const TempDir& dir, const std::string& page, int width,
                                     int height, const std::string& name) {
  runChromium(chromium, {"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                         "--screenshot=" + dir.pathOf(name).string(), "file://" + dir.pathOf(page).string()});
  if (!dir.contains(name)) return std::nullopt;
  return readRgbPng(dir.readFile(name));
}

// What the probe reads of the page in a frame `width` wide: the viewport,
// how wide the page is, the outcome line's and every card's and image's
// box, and for every element with text of its own its colour and the
// colour of the nearest background behind it.
constexpr const char* kProbe = R"probe(<!DOCTYPE html>
<html><body style="margin: 0">
<iframe id="frame" src="pics/index.html" width="WIDTH" height="HEIGHT" scrolling="no" style="border: 0; display: block"></iframe>
<pre id="probe">waiting</pre>
<script>
document.getElementById("frame").addEventListener("load", function () {
  const d = this.contentDocument, w = this.contentWindow;
  const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top + w.scrollY, r.right, r.bottom + w.scrollY]; };
  const result = {width: w.innerWidth, height: w.innerHeight, scrollWidth: d.documentElement.scrollWidth,
                  outcome: box(d.getElementById("outcome")), cards: [], images: [], texts: []};
  for (const card of d.querySelectorAll(".card")) result.cards.push({id: card.id, box: box(card)});
  for (const image of d.images) {
    result.images.push({id: image.id, box: box(image), shown: [image.clientWidth, image.clientHeight],
                        natural: [image.naturalWidth, image.naturalHeight]});
  }
  const seen = new Set();
  for (const e of d.body.querySelectorAll("*")) {
    if (![...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim() !== "")) continue;
    let back = e;
    while (back && w.getComputedStyle(back).backgroundColor === "rgba(0, 0, 0, 0)") back = back.parentElement;
    const pair = {tag: e.tagName, cls: e.className, colour: w.getComputedStyle(e).color,
                  background: back ? w.getComputedStyle(back).backgroundColor : "rgb(255, 255, 255)"};
    const key = JSON.stringify(pair);
    if (!seen.has(key)) { seen.add(key); result.texts.push(pair); }
  }
  document.getElementById("probe").textContent = JSON.stringify(result);
});
</script></body></html>
)probe";

std::optional<JsonValue> probe(const fs::path& chromium, const TempDir& dir, int width, int height) {
  std::string page = kProbe;
  page.replace(page.find("WIDTH"), 5, std::to_string(width));
  page.replace(page.find("HEIGHT"), 6, std::to_string(height));
  dir.writeFile("probe.html", page);
  const ProcessResult result =
      runChromium(chromium, {"--allow-file-access-from-files", "--virtual-time-budget=20000",
                             "--window-size=" + std::to_string(width + 20) + "," + std::to_string(height + 400),
                             "--dump-dom", "file://" + dir.pathOf("probe.html").string()});
  static const std::regex kResult(R"(<pre id="probe">([^<]*)</pre>)");
  std::smatch match;
  if (!std::regex_search(result.standardOutput, match, kResult)) {
    ADD_FAILURE() << "no probe in:\n" << result.standardOutput.substr(0, 2000);
    return std::nullopt;
  }
  std::string text = match[1];
  for (const auto& [entity, c] :
       {std::pair{"&quot;", "\""}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), c);
  }
  JsonParse parsed = parseJson(text);
  if (!parsed.value) ADD_FAILURE() << parsed.error << "\n" << text;
  return parsed.value;
}

// "rgb(224, 224, 224)" as a colour; alpha, when given, must be 1.
std::optional<std::array<int, 3>> cssColour(const std::string& text) {
  static const std::regex kRgb(R"(rgba?\((\d+), (\d+), (\d+)(, ([\d.]+))?\))");
  std::smatch match;
  if (!std::regex_match(text, match, kRgb) || (match[5].matched && match[5] != "1")) return std::nullopt;
  return std::array<int, 3>{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
}

double luminance(const std::array<int, 3>& colour) {
  const double weights[] = {0.2126, 0.7152, 0.0722};
  double sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double c = colour[k] / 255.0;
    sum += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double contrast(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double number(const JsonValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value.value)) return static_cast<double>(*whole);
  return std::get<double>(value.value);
}

// The page's promises at a screen of one width: the outcome on the first
// screen, no sideways scrolling of the page, every card inside the screen
// (one above the other on a phone), every image at its own size, every text
// at 4.5:1 or more against what lies behind it.
void checkLayout(const JsonValue& layout, int width, int height, bool phone) {
  EXPECT_EQ(layout["width"].integer(), width);
  EXPECT_LE(layout["scrollWidth"].integer(), width) << "the page scrolls sideways";
  EXPECT_LE(number(layout["outcome"][3]), height) << "the outcome line is below the first screen";
  const JsonValue::Array& cards = layout["cards"].array();
  EXPECT_EQ(cards.size(), 23u);
  for (const JsonValue& card : cards) {
    EXPECT_GE(number(card["box"][0]), 0) << card["id"].string();
    EXPECT_LE(number(card["box"][2]), width) << card["id"].string();
    if (phone) {
      EXPECT_EQ(number(card["box"][0]), number(cards.front()["box"][0])) << "cards stack";
    }
  }
  if (!phone && cards.size() >= 2) {
    EXPECT_GT(number(cards[1]["box"][0]), number(cards[0]["box"][0])) << "two columns";
  }
  int blocks = 0;
  for (const JsonValue& image : layout["images"].array()) {
    SCOPED_TRACE(image["id"].string());
    EXPECT_GT(image["natural"][0].integer(), 0) << "not loaded";
    EXPECT_EQ(image["shown"][0].integer(), image["natural"][0].integer()) << "scaled";
    EXPECT_EQ(image["shown"][1].integer(), image["natural"][1].integer()) << "scaled";
    blocks += image["id"].string().rfind("item-", 0) == 0;
  }
  EXPECT_EQ(blocks, 5) << "D1's three pictures and D2's two";
  ASSERT_GE(layout["texts"].array().size(), 10u);
  for (const JsonValue& text : layout["texts"].array()) {
    const auto colour = cssColour(text["colour"].string());
    const auto background = cssColour(text["background"].string());
    ASSERT_TRUE(colour && background) << text["colour"].string() << " on " << text["background"].string();
    EXPECT_GE(contrast(*colour, *background), 4.5) << text["tag"].string() << "." << text["cls"].string() << ": "
                                                   << text["colour"].string() << " on " << text["background"].string();
  }
}

TEST_F(ReviewTest, ABrowserShowsTheOutcomeFirstTheBlocksAtTheirScaleAndReadableColours) {
  const auto chromium = chromiumBinary();
  if (!chromium) GTEST_SKIP() << "no chromium on the PATH (Debian's package chromium); .ci/run installs it";
  ASSERT_EQ(exitOf(preview()), 1);
  struct Screen {
    int width, height;
    bool phone;
  };
  for (const Screen& screen : {Screen{1280, 800, false}, Screen{390, 844, true}}) {
    SCOPED_TRACE(screen.width);
    const auto layout = probe(*chromium, dir, screen.width, screen.height);
    ASSERT_TRUE(layout.has_value());
    checkLayout(*layout, screen.width, screen.height, screen.phone);

    // The screenshot: D1's enlarged block, pixel for pixel, at its size (12
    // screen pixels a texel), near where the frame's layout puts it. The
    // screenshot lays the page out afresh, and a line of text may wrap a
    // little differently there: its place is looked for within 64 pixels.
    const auto shot = screenshot(*chromium, dir, "pics/index.html", screen.width, 1400,
                                 "shot-" + std::to_string(screen.width) + ".png");
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, screen.width);
    const auto before = readRgbPng(dir.readFile("pics/item-01-before.png"));
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(before->width, 96);
    std::optional<std::pair<int, int>> probed, found;
    for (const JsonValue& image : (*layout)["images"].array()) {
      if (image["id"].string() == "item-01-before") {
        probed = {static_cast<int>(number(image["box"][0])), static_cast<int>(number(image["box"][1]))};
      }
    }
    ASSERT_TRUE(probed.has_value());
    for (int top = std::max(probed->second - 64, 0); !found && top <= probed->second + 64; ++top) {
      for (int left = std::max(probed->first - 64, 0); !found && left <= probed->first + 64; ++left) {
        if (left + 96 > shot->width || top + 96 > shot->height) continue;
        bool same = true;
        for (int y = 0; same && y < 96; ++y) {
          for (int x = 0; same && x < 96; ++x) same = shot->at(left + x, top + y) == before->at(x, y);
        }
        if (same) found = {left, top};
      }
    }
    EXPECT_TRUE(found.has_value()) << "D1 before is not in the screenshot at its size near " << probed->first << ","
                                   << probed->second;
  }
}

TEST_F(PicturesTest, ABrowserDrawsTheSamplesPageReadably) {
  const auto chromium = chromiumBinary();
  if (!chromium) GTEST_SKIP() << "no chromium on the PATH (Debian's package chromium); .ci/run installs it";
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--pictures", "pics"});
  ASSERT_EQ(exitOf(preview), 0) << preview.standardError;
  for (const int width : {1280, 390}) {
    SCOPED_TRACE(width);
    const auto layout = probe(*chromium, dir, width, 800);
    ASSERT_TRUE(layout.has_value());
    EXPECT_LE((*layout)["scrollWidth"].integer(), width);
    EXPECT_LE(number((*layout)["outcome"][3]), 800);
    EXPECT_EQ((*layout)["cards"].array().size(), 23u);
    for (const JsonValue& image : (*layout)["images"].array()) {
      EXPECT_EQ(image["shown"][0].integer(), image["natural"][0].integer()) << image["id"].string();
    }
    for (const JsonValue& text : (*layout)["texts"].array()) {
      const auto colour = cssColour(text["colour"].string());
      const auto background = cssColour(text["background"].string());
      ASSERT_TRUE(colour && background);
      EXPECT_GE(contrast(*colour, *background), 4.5) << text["tag"].string() << "." << text["cls"].string();
    }
    const auto shot =
        screenshot(*chromium, dir, "pics/index.html", width, 800, "shot-" + std::to_string(width) + ".png");
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, width);
  }
}

// The run as preview says it, against greltix on the same files.
namespace runs {

using namespace std::string_literals;

struct PreviewCase {
  const char* name;
  std::string levelName;
  std::string option;
  Items items;
  /// Items whose result is not "replaced", with their result; the run
  /// reaches no item after a "stop".
  std::map<std::string, std::string> exceptions;
  /// Changes to the sample files, made before both runs.
  ByteString (*level)(ByteString);
  ByteString (*library)(ByteString);
};

void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

ByteString same(ByteString bytes) { return bytes; }

// One byte changed inside the D2 and L1 blocks and inside the color1 bytes,
// so that none of the three occurs in the level any more.
ByteString withoutD2L1Color1(ByteString level) {
  level[pixelPosition(0, 120 + 5, 40 + 3) - 1] ^= 0x55;
  level[pixelPosition(7, 100 + 7, 60 + 9) - 1] ^= 0x55;
  level[541065 + 10 - 1] ^= 0x20;
  return level;
}

// Entries in front of the library shadow those behind them: a D4.mod of
// another shape, and an R1.org with a length field of 0.
ByteString withSkippedD4AndMissingR1(ByteString library) {
  return textureEntry("D4.mod", std::vector<ByteString>(9, ByteString(8, 'x'))) + entryHead("R1.org", 0) + library;
}

ByteString withMissingColor2Mod(ByteString library) { return entryHead("color2.mod", 0) + library; }

const std::vector<PreviewCase> kCases = {
    {"SampleTotale", "LEVEL1.PHD", "/T", kTotale, {}, same, same},
    {"SampleParziale", "LEVEL1.PHD", "/P", kParziale, {}, same, same},
    {"SampleSotto", "LEVEL1.PHD", "/S", kSotto, {}, same, same},
    {"SampleLunghi", "LEVEL1.PHD", "/L", kLunghi, {}, same, same},
    {"SampleGym", "GYM.PHD", "/G", kGym, {}, same, same},
    {"LevelMissingSomeBlocks",
     "LEVEL1.PHD",
     "/T",
     kTotale,
     {{"D2", "not replaced"}, {"L1", "not replaced"}, {"color1", "not replaced"}},
     withoutD2L1Color1,
     same},
    {"GymSetOnTheOtherLevel",
     "LEVEL1.PHD",
     "/G",
     kGym,
     {{"G0", "not replaced"},
      {"G1", "not replaced"},
      {"G2", "not replaced"},
      {"G3", "not replaced"},
      {"Y1", "not replaced"},
      {"Y2", "not replaced"},
      {"Y3", "not replaced"},
      {"M0", "not replaced"},
      {"M1", "not replaced"},
      {"M2", "not replaced"},
      {"M3", "not replaced"}},
     same,
     same},
    {"HeadersDifferThenTheRunStops",
     "LEVEL1.PHD",
     "/T",
     kTotale,
     {{"D4", "skipped"}, {"R1", "stop"}},
     same,
     withSkippedD4AndMissingR1},
    {"ColourStopAfterTheTextures", "LEVEL1.PHD", "/S", kSotto, {{"color2", "stop"}}, same, withMissingColor2Mod},
};

class PreviewTest : public testing::TestWithParam<PreviewCase> {
 protected:
  TempDir programDir;
  TempDir previewDir;
};

TEST_P(PreviewTest, AgreesWithARealRun) {
  const PreviewCase& c = GetParam();
  const ByteString level = c.level(readSample(c.levelName));
  const ByteString library = c.library(readSample("user.mod"));
  Results expected;
  for (const std::string& item : c.items) {
    const auto exception = c.exceptions.find(item);
    expected.push_back(exception == c.exceptions.end() ? "replaced" : exception->second);
    if (expected.back() == "stop") break;
  }

  programDir.writeFile(c.levelName, level);
  programDir.writeFile("user.mod", library);
  const ProcessResult program = runGreltix(programDir.path(), {c.levelName, c.option});
  ASSERT_EQ(program.exitStatus, 0);
  const ByteString patched = programDir.readFile(c.levelName);
  ASSERT_EQ(greltixResults(program.standardOutput), expected) << program.standardOutput;

  previewDir.writeFile(c.levelName, level);
  previewDir.writeFile("user.mod", library);
  const ProcessResult preview = runLib(previewDir, {"preview", c.levelName, c.option, "--save", "copy.phd"});
  const bool allApply = expected.size() == c.items.size() && c.exceptions.empty();
  EXPECT_EQ(exitOf(preview), allApply ? 0 : 1) << preview.standardError;
  const PreviewLines lines = readPreview(preview.standardOutput);
  EXPECT_EQ(lines.results, expected) << preview.standardOutput;
  EXPECT_EQ(lines.reachedItems, Items(c.items.begin(), c.items.begin() + static_cast<long>(expected.size())));
  EXPECT_EQ(lines.notReached, c.items.size() - expected.size());

  EXPECT_TRUE(previewDir.readFile("copy.phd") == patched) << "the saved copy is not the level greltix leaves";
  EXPECT_TRUE(previewDir.readFile(c.levelName) == level) << "the preview changed the level file";
  EXPECT_TRUE(lines.written == changedPositions(level, patched))
      << lines.written.size() << " positions written by the preview, " << changedPositions(level, patched).size()
      << " bytes changed by greltix";
}

// --json tells the run the text tells, and on the sample every write lies
// in the texture pages or the palette.
TEST_P(PreviewTest, JsonTellsWhatTheTextTells) {
  const PreviewCase& c = GetParam();
  previewDir.writeFile(c.levelName, c.level(readSample(c.levelName)));
  previewDir.writeFile("user.mod", c.library(readSample("user.mod")));
  const ProcessResult text = runLib(previewDir, {"preview", c.levelName, c.option});
  const ProcessResult json = runLib(previewDir, {"preview", c.levelName, c.option, "--json"});
  EXPECT_EQ(exitOf(json), exitOf(text));
  const JsonParse parsed = parseJson(json.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error << "\n" << json.standardOutput;
  const JsonValue& document = *parsed.value;
  EXPECT_EQ(document["set"]["option"].string(), c.option);
  EXPECT_EQ(document["level"].string(), c.levelName);
  EXPECT_EQ(document["library"].string(), "user.mod");
  EXPECT_TRUE(document["tr1"].boolean());
  EXPECT_TRUE(document["tr1Reason"].isNull());
  EXPECT_TRUE(document["copy"].isNull());

  const PreviewLines lines = readPreview(text.standardOutput);
  Results results;
  Items reached;
  std::set<std::size_t> written;
  std::size_t notReached = 0;
  const auto& items = document["items"].array();
  ASSERT_EQ(items.size(), c.items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const JsonValue& item = items[i];
    EXPECT_EQ(item["item"].string(), c.items[i]);
    const bool colour = c.items[i].rfind("color", 0) == 0;
    EXPECT_EQ(item["kind"].string(), colour ? "colour" : "texture");
    const std::string outcome = item["outcome"].string();
    if (outcome == "not reached") {
      ++notReached;
      continue;
    }
    reached.push_back(c.items[i]);
    results.push_back(outcome == "not found" ? "not replaced" : outcome == "stopped" ? "stop" : outcome);
    if (outcome == "not found") {
      // The sentence of the text, which says what the level lacks.
      const std::string org = item["org"].string();
      const std::string reason =
          colour ? "the bytes of " + org + " are not in the level" : "the block of " + org + " is not in the level";
      EXPECT_EQ(item["reason"].string(), reason);
      EXPECT_NE(text.standardOutput.find("NOT REPLACED     " + reason), std::string::npos) << text.standardOutput;
    }
    for (const JsonValue& write : item["writes"].array()) {
      for (std::int64_t k = 0; k < write["length"].integer(); ++k) {
        written.insert(static_cast<std::size_t>(write["position"].integer() + k));
      }
      for (const JsonValue& section : write["sections"].array()) {
        if (colour) {
          EXPECT_EQ(section.string(), "palette");
        } else {
          EXPECT_EQ(section.string().rfind("texture page ", 0), 0u) << section.string();
        }
      }
      EXPECT_TRUE(write["sound"].boolean());
    }
    EXPECT_TRUE(item["errors"].array().empty());
  }
  EXPECT_EQ(results, lines.results);
  EXPECT_EQ(reached, lines.reachedItems);
  EXPECT_EQ(notReached, lines.notReached);
  EXPECT_TRUE(written == lines.written) << written.size() << " positions in the JSON, " << lines.written.size()
                                        << " in the text";
  EXPECT_EQ(document["replaced"].integer(), std::count(results.begin(), results.end(), "replaced"));

  const JsonValue& end = document["end"];
  const bool stops = !results.empty() && results.back() == "stop";
  EXPECT_EQ(end["how"].string(), stops ? "stop" : "normal");
  EXPECT_TRUE(end["failure"].isNull());
  if (stops) {
    EXPECT_EQ(end["item"].string(), reached.back());
    EXPECT_EQ(end["text"].string(), "STOP");
  } else {
    EXPECT_TRUE(end["item"].isNull());
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PreviewTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// What the caller may write decides greltix's run: a level it may only read
// fails at the first write, a library it may only read is read all the
// same. Preview and greltix run as the same unprivileged user.
struct AccessCase {
  const char* name;
  std::filesystem::perms level;
  std::optional<std::filesystem::perms> library;  ///< none: there is no library, and no right to create one
  int exitStatus;
  std::vector<std::string> previewLines;  ///< in this order
  std::string warnings;                   ///< the preview's whole standard error
  Results greltix;                        ///< greltix's result for each item it reaches
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

using std::filesystem::perms;
constexpr perms kReadable = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
constexpr perms kWritable = kReadable | perms::group_write | perms::others_write;

const std::string kAccessFailure = "failure 75 \"Errore di accesso al percorso di ricerca del file\"";

class PreviewAccessTest : public testing::TestWithParam<AccessCase> {};

TEST_P(PreviewAccessTest, AgreesWithTheProgramRunByTheSameUser) {
  const AccessCase& c = GetParam();
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("probe", "");
  dir.setMode("LEVEL1.PHD", c.level);
  if (c.library) {
    dir.writeFile("user.mod", readSample("user.mod"));
    dir.setMode("user.mod", *c.library);
  }
  dir.openToEveryone();
  if (!canRunUnprivileged(dir.pathOf("probe"))) GTEST_SKIP() << "cannot take the right to write away";

  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"preview", "LEVEL1.PHD", "/T"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult preview = runProcess(request);
  EXPECT_EQ(preview.exitStatus, c.exitStatus) << preview.standardError;
  EXPECT_EQ(preview.standardError, c.warnings);
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput, c.previewLines));
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level) << "the preview changed the level";

  const ProcessResult program = runGreltix(dir.path(), {"LEVEL1.PHD", "/T"}, true);
  EXPECT_EQ(greltixResults(program.standardOutput), c.greltix) << program.standardOutput;
  if (c.exitStatus != 0) {
    EXPECT_NE(program.standardOutput.find("Errore di accesso al percorso di ricerca del file"), std::string::npos);
    EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rights, PreviewAccessTest,
    testing::Values(
        AccessCase{
            "LevelOnlyReadable",
            kReadable,
            kReadable,
            1,
            {"  D1      RUN STOPS        " + kAccessFailure + ": greltix may not write LEVEL1.PHD (permission denied)",
             "  D2      not reached",
             "Totale on LEVEL1.PHD: 0 of 23 items replaced; the run stops at D1 with " + kAccessFailure},
            "greltix-lib preview: warning: LEVEL1.PHD may not be written by you (permission denied): greltix "
            "opens it for reading only and fails at its first write to it\n",
            {""}},
        AccessCase{"LibraryOnlyReadable",
                   kWritable,
                   kReadable,
                   0,
                   {"Totale on LEVEL1.PHD: 23 of 23 items replaced; the run ends normally"},
                   "",
                   Results(kTotale.size(), "replaced")},
        AccessCase{"NoLibraryAndNoRightToCreateIt",
                   kWritable,
                   std::nullopt,
                   1,
                   {"preview of LEVEL1.PHD, set Totale (/T), with user.mod (the level file is not changed)",
                    "Totale on LEVEL1.PHD: user.mod does not exist, and greltix cannot create it there (permission "
                    "denied): it fails at start-up, before the first item"},
                   "",
                   {}}),
    [](const auto& test) { return std::string(test.param.name); });

// A level whose version word is another game's: the writes are shown as
// today, without sections, and nothing is judged.
TEST(PreviewLevelTest, ALevelOfAnotherGameIsPreviewedWithoutSections) {
  TempDir dir;
  ByteString level = readSample("LEVEL1.PHD");
  level.replace(0, 4, ByteString("\x2D\0\0\0", 4));
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("user.mod", readSample("user.mod"));
  const std::string warning =
      "the sections of LEVEL1.PHD that the writes land in cannot be named: not a Tomb Raider 1 level: ";

  const ProcessResult text = runLib(dir, {"preview", "LEVEL1.PHD", "/P"});
  EXPECT_EQ(exitOf(text), 0) << text.standardError;
  EXPECT_EQ(text.standardError.rfind("greltix-lib preview: warning: " + warning, 0), 0u) << text.standardError;
  EXPECT_EQ(std::count(text.standardError.begin(), text.standardError.end(), '\n'), 1);
  EXPECT_EQ(text.standardOutput.find("writes into"), std::string::npos) << text.standardOutput;
  EXPECT_TRUE(holdsLinesInOrder(text.standardOutput,
                                {"  D1      replaced         page 0 x 0 y 0, 32 x 32 (position 9); 1 pass",
                                 "Parziale on LEVEL1.PHD: 10 of 10 items replaced; the run ends normally"}));

  const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--json"});
  EXPECT_EQ(exitOf(json), 0);
  const JsonParse parsed = parseJson(json.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& document = *parsed.value;
  EXPECT_FALSE(document["tr1"].boolean());
  EXPECT_EQ(document["tr1Reason"].string().rfind("not a Tomb Raider 1 level: ", 0), 0u);
  ASSERT_EQ(document["warnings"].array().size(), 1u);
  EXPECT_EQ(document["warnings"][0].string().rfind(warning, 0), 0u);
  const JsonValue& first = document["items"][0];
  EXPECT_EQ(first["writes"][0]["position"].integer(), 9);
  EXPECT_TRUE(first["writes"][0]["sections"].isNull());
  EXPECT_TRUE(first["writes"][0]["sound"].isNull());
  EXPECT_TRUE(first["sections"].isNull());
  EXPECT_TRUE(first["sound"].isNull());
  EXPECT_TRUE(first["errors"].array().empty());
}

// The run ends at the first write, which greltix may not make: the JSON
// names the failure, the item it ends in and the items never reached.
TEST(PreviewLevelTest, JsonTellsAFailureByItsNumber) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  dir.writeFile("probe", "");
  dir.setMode("LEVEL1.PHD", perms::owner_read | perms::group_read | perms::others_read);
  dir.openToEveryone();
  if (!canRunUnprivileged(dir.pathOf("probe"))) GTEST_SKIP() << "cannot take the right to write away";
  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"preview", "LEVEL1.PHD", "/L", "--json"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult preview = runProcess(request);
  EXPECT_EQ(preview.exitStatus, 1);
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error << "\n" << preview.standardOutput;
  const JsonValue& document = *parsed.value;
  EXPECT_EQ(document["end"]["how"].string(), "failure");
  EXPECT_EQ(document["end"]["failure"].integer(), 75);
  EXPECT_EQ(document["end"]["item"].string(), "R4L");
  EXPECT_EQ(document["items"][0]["outcome"].string(), "failed");
  EXPECT_EQ(document["items"][0]["failure"].integer(), 75);
  EXPECT_EQ(document["items"][0]["reason"].string(), "greltix may not write LEVEL1.PHD (permission denied)");
  EXPECT_EQ(document["items"][1]["outcome"].string(), "not reached");
  EXPECT_EQ(document["replaced"].integer(), 0);
}

// Scripts read the names of info --json and preview --json alike: a name
// is text, and one that is no valid UTF-8 has its bytes in hex beside it.
TEST(PreviewLevelTest, JsonNamesTheFilesAsTextOrByTheirBytes) {
  TempDir dir;
  const std::string level = "L\xE9VEL.PHD", library = "\x85.MOD", copy = "C\xC3\xB6PY.PHD";
  dir.writeFile("dir/" + level, readSample("LEVEL1.PHD"));
  dir.writeFile(library, readSample("user.mod"));
  const ProcessResult preview =
      runLib(dir, {"preview", "dir\\" + level, "/S", "--library", library, "--save", copy, "--json"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardError;
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& document = *parsed.value;
  EXPECT_EQ(document["level"].string(), "dir/L\xEF\xBF\xBDVEL.PHD");
  EXPECT_EQ(document["levelHex"].string(), "6469722F4CE956454C2E504844");
  EXPECT_EQ(document["library"].string(), "\xEF\xBF\xBD.MOD");
  EXPECT_EQ(document["libraryHex"].string(), "852E4D4F44");
  EXPECT_EQ(document["copy"].string(), copy);
  EXPECT_TRUE(document["copyHex"].isNull());
}

// greltix's command line ends a name at the first blank: it cannot be given these.
TEST(PreviewLevelTest, WarnsAboutNamesWithABlank) {
  TempDir dir;
  dir.writeFile("my level.phd", readSample("LEVEL1.PHD"));
  dir.writeFile("my lib.mod", readSample("user.mod"));
  const std::string levelWarning =
      "\"my level.phd\" holds a blank, and greltix's command line ends a name at the first one: greltix cannot be "
      "given this name (it would take \"MY\"); rename it without blanks";
  const std::string libraryWarning =
      "\"my lib.mod\" holds a blank, and greltix's command line ends a name at the first one: greltix cannot be "
      "given this name (it would take \"MY\"); rename it without blanks";
  const ProcessResult preview = runLib(dir, {"preview", "my level.phd", "/P", "--library", "my lib.mod", "--json"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardError;
  EXPECT_EQ(preview.standardError, "greltix-lib preview: warning: " + levelWarning +
                                       "\ngreltix-lib preview: warning: " + libraryWarning + "\n");
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  ASSERT_EQ((*parsed.value)["warnings"].array().size(), 2u);
  EXPECT_EQ((*parsed.value)["warnings"][0].string(), levelWarning);

  EXPECT_EQ(runLib(dir, {"preview", "my level.phd", "/P", "--library", "my lib.mod"}).standardOutput.find("blank"),
            std::string::npos)
      << "the warnings go to standard error";
}

TEST(PreviewLevelTest, AnEmptyLevelIsOneGreltixDoesNotFind) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", "");
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult preview = runLib(dir, {"preview", "level1.phd"});
  EXPECT_EQ(exitOf(preview), 1);
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput,
                                {"Parziale on LEVEL1.PHD: LEVEL1.PHD is empty, and greltix takes an empty level for a "
                                 "missing one: it says \"File LEVEL1.PHD non trovato\" and changes nothing"}));
  const ProcessResult program = runGreltix(dir.path(), {"level1.phd"});
  EXPECT_EQ(program.standardOutput, "File LEVEL1.PHD non trovato\r\n");
}

TEST(PreviewLevelTest, AMissingLibraryIsTakenAsEmptyAsTheProgramMakesIt) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/L"});
  EXPECT_EQ(exitOf(result), 1);
  EXPECT_NE(result.standardOutput.find("  R4L     RUN STOPS        STOP: R4.org is not in user.mod\n"),
            std::string::npos)
      << result.standardOutput;
  EXPECT_NE(result.standardError.find("user.mod does not exist: greltix would create it empty"), std::string::npos);
  EXPECT_FALSE(dir.contains("user.mod")) << "the preview created the library";
}

TEST(PreviewLevelTest, WarnsWhenTheProgramWouldFindAnOptionInTheLevelsName) {
  TempDir dir;
  dir.writeFile("lev/LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult result = runLib(dir, {"preview", "lev/LEVEL1.PHD", "/t"});
  EXPECT_EQ(exitOf(result), 0);
  EXPECT_NE(result.standardError.find("\"greltix lev/LEVEL1.PHD /T\" would find /L in the level's name and apply "
                                      "Lunghi"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardOutput.find("set Totale (/T)"), std::string::npos);
}

}  // namespace runs

// Where the writes land, on levels with one item planted outside the pages or the palette.
namespace landing {

class PreviewLandingTest : public testing::TestWithParam<PlantCase> {};

TEST_P(PreviewLandingTest, NamesTheSectionGreltixWritesInto) {
  const PlantCase& c = GetParam();
  const Planted planted = plant(c);
  const bool sound = c.sections.empty();
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", planted.level);
  dir.writeFile("user.mod", planted.library);

  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", c.option, "--save", "copy.phd"});
  EXPECT_EQ(exitOf(preview), sound ? 0 : 1) << preview.standardOutput << preview.standardError;
  const PreviewLines lines = readPreview(preview.standardOutput);
  EXPECT_EQ(lines.results, Results(lines.reachedItems.size(), "replaced")) << preview.standardOutput;
  EXPECT_EQ(lines.notReached, 0u);
  if (sound) {
    EXPECT_EQ(preview.standardOutput.find("error:"), std::string::npos) << preview.standardOutput;
  } else {
    const std::string error = planted.item + " would write into " + c.sections + " at position " +
                              std::to_string(planted.position) + ": greltix would damage the level's " + c.damage;
    EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput,
                                  {"                   writes into " + c.sections, "                   error: " + error,
                                   "greltix would damage LEVEL1.PHD: " + planted.item +
                                       " would write outside the texture pages or the palette"}));

    const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", c.option, "--json"});
    EXPECT_EQ(exitOf(json), 1);
    const JsonParse parsed = parseJson(json.standardOutput);
    ASSERT_TRUE(parsed.value) << parsed.error << "\n" << json.standardOutput;
    const JsonValue* item = nullptr;
    for (const JsonValue& each : (*parsed.value)["items"].array()) {
      if (each["item"].string() == planted.item) item = &each;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE((*item)["sound"].boolean());
    EXPECT_EQ((*item)["writes"][0]["position"].integer(), static_cast<std::int64_t>(planted.position));
    EXPECT_FALSE((*item)["writes"][0]["sound"].boolean());
    ASSERT_EQ((*item)["errors"].array().size(), 1u);
    EXPECT_EQ((*item)["errors"][0].string(), error);
  }

  // greltix, on the same files, changes exactly the bytes the preview names.
  const ProcessResult program = runGreltix(dir.path(), {"LEVEL1.PHD", c.option});
  EXPECT_EQ(greltixResults(program.standardOutput), lines.results);
  EXPECT_TRUE(lines.written == changedPositions(planted.level, dir.readFile("LEVEL1.PHD")));
  // The copy is no level of the author's: it is written, error or not.
  EXPECT_TRUE(dir.readFile("copy.phd") == dir.readFile("LEVEL1.PHD")) << "the copy is not the level greltix leaves";
}

INSTANTIATE_TEST_SUITE_P(Levels, PreviewLandingTest, testing::ValuesIn(kPlantCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace landing

// The textures and colours each item touches, on the sample.
namespace textures {

constexpr const char* kIndent = "                   ";

void putSample(const TempDir& dir, const ByteString& library = readSample("user.mod")) {
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", library);
}

TEST(PreviewTextures, NamesTheTexturesEachBlockCoversAndTheFacesThatUseThem) {
  const TempDir dir;
  putSample(dir);
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/T"});
  EXPECT_EQ(exitOf(result), 0) << result.standardError;
  const std::string indent = kIndent;
  EXPECT_TRUE(holdsLinesInOrder(
      result.standardOutput,
      {indent + "D1 covers object texture 0 (2 room faces) and 8 rows of object texture 22 (1 room face)",
       indent + "R1 covers object texture 9 (3 room faces) and a 40 x 24 part of object texture 21 (1 room face, 1 "
                "mesh face); object texture 21 is see-through",
       indent + "R5 covers object texture 13 (1 mesh face) and sprite texture 0"}));
  EXPECT_NE(result.standardOutput.find(indent + "color1 changes palette colours 32 to 47: 3 coloured faces (colour "
                                                "40: 2, colour 44: 1) and "),
            std::string::npos)
      << result.standardOutput;
}

TEST(PreviewTextures, JsonGivesEachItemsTexturesFacesAndColours) {
  const TempDir dir;
  putSample(dir);
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--json"});
  EXPECT_EQ(exitOf(result), 0) << result.standardError;
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue::Array& items = (*parsed.value)["items"].array();
  ASSERT_EQ(items.size(), 23u);
  const JsonValue& d1 = items[0];
  ASSERT_EQ(d1["item"].string(), "D1");
  ASSERT_EQ(d1["objectTextures"].array().size(), 2u);
  EXPECT_EQ(d1["objectTextures"][0]["index"].integer(), 0);
  EXPECT_TRUE(d1["objectTextures"][0]["whole"].boolean());
  EXPECT_EQ(d1["objectTextures"][1]["index"].integer(), 22);
  EXPECT_FALSE(d1["objectTextures"][1]["whole"].boolean());
  EXPECT_TRUE(d1["spriteTextures"].array().empty());
  EXPECT_EQ(d1["faces"].integer(), 3);
  EXPECT_TRUE(d1["paletteIndices"].isNull());
  // Each write, a row of the block, names what its own bytes touch: D1's last 8 rows reach object texture 22.
  const JsonValue::Array& d1Writes = d1["writes"].array();
  ASSERT_EQ(d1Writes.size(), 32u);
  ASSERT_EQ(d1Writes[23]["objectTextures"].array().size(), 1u);
  EXPECT_EQ(d1Writes[23]["objectTextures"][0]["index"].integer(), 0);
  EXPECT_EQ(d1Writes[23]["faces"].integer(), 2);
  ASSERT_EQ(d1Writes[24]["objectTextures"].array().size(), 2u);
  EXPECT_EQ(d1Writes[24]["objectTextures"][1]["index"].integer(), 22);
  EXPECT_FALSE(d1Writes[24]["objectTextures"][1]["whole"].boolean());
  EXPECT_EQ(d1Writes[24]["faces"].integer(), 3);
  EXPECT_TRUE(d1Writes[24]["spriteTextures"].array().empty());
  const JsonValue& r5 = items[13];
  ASSERT_EQ(r5["item"].string(), "R5");
  ASSERT_EQ(r5["spriteTextures"].array().size(), 1u);
  EXPECT_EQ(r5["spriteTextures"][0]["index"].integer(), 0);
  EXPECT_TRUE(r5["spriteTextures"][0]["whole"].boolean());
  // The sprite spans all of R5's rows.
  for (const JsonValue& write : r5["writes"].array()) EXPECT_EQ(write["spriteTextures"].array().size(), 1u);
  const JsonValue& color1 = items[21];
  ASSERT_EQ(color1["item"].string(), "color1");
  EXPECT_TRUE(color1["objectTextures"].isNull());
  EXPECT_TRUE(color1["writes"][0]["objectTextures"].isNull());
  EXPECT_TRUE(color1["writes"][0]["faces"].isNull());
  const JsonValue::Array& indices = color1["paletteIndices"].array();
  ASSERT_EQ(indices.size(), 16u);
  EXPECT_EQ(indices.front().integer(), 32);
  EXPECT_EQ(indices.back().integer(), 47);
  EXPECT_EQ(color1["colouredFaces"].integer(), 3);
  EXPECT_GT(color1["texturePixels"].integer(), 0);
}

/// The sample library with the first three pixels of R5L.mod, which lie on
/// sprite texture 0, made index 0.
ByteString libraryWithHoles() {
  ByteString library = readSample("user.mod");
  const auto block = textureBlock(library, "R5L.mod");
  EXPECT_TRUE(block.has_value());
  if (block) library.replace(static_cast<std::size_t>(block->rows.data() - library.data()), 3, 3, '\0');
  return library;
}

TEST(PreviewTextures, IndexZeroPutIntoASpriteIsWarnedAboutAsHoles) {
  const TempDir dir;
  putSample(dir, libraryWithHoles());
  const std::string warning =
      "warning: 3 pixels of R5L.mod become holes in the game: sprite texture 0 is see-through, as every sprite is, "
      "and index 0 is not drawn there";
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/L"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardError;
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput,
                                {"  R5L     replaced         page 5 x 96 y 128, 32 x 16 (position 360553); 1409 passes",
                                 std::string(kIndent) + warning}));

  const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", "/L", "--json"});
  const JsonParse parsed = parseJson(json.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& r5l = (*parsed.value)["items"][1];
  ASSERT_EQ(r5l["item"].string(), "R5L");
  ASSERT_EQ(r5l["warnings"].array().size(), 1u);
  EXPECT_EQ("warning: " + r5l["warnings"][0].string(), warning);
}

}  // namespace textures

// Where a second run of greltix on the copy writes again; greltix run
// twice on the level writes exactly those bytes the second time.
TEST(PreviewSecondRun, SaysWhereASecondRunWritesAgainAsGreltixDoes) {
  TempDir dir;
  const ByteString level = secondRunLevel();
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/T"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardError;
  const std::string under = "                   ";
  EXPECT_TRUE(holdsLinesInOrder(
      preview.standardOutput,
      {"  D1      replaced         page 0 x 0 y 0, 32 x 32 (position 9); 1 pass",
       under + "a second run of greltix writes D1 again at page 6 x 128 y 128 (position " + std::to_string(kD1Again) +
           ")",
       "  D2      replaced         page 0 x 120 y 40, 16 x 16 (position 10369); 41 passes",
       under + "a second run of greltix writes color1 again at position " + std::to_string(kColour1Again),
       "Totale on LEVEL1.PHD: 23 of 23 items replaced; the run ends normally; a second run of greltix writes 2 items "
       "again"}))
      << preview.standardOutput;

  const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--json"});
  const JsonParse parsed = parseJson(json.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  for (const JsonValue& item : (*parsed.value)["items"].array()) {
    const std::string name = item["item"].string();
    const JsonValue& again = item["secondRun"];
    if (name == "D1") {
      EXPECT_EQ(again["page"].integer(), 6);
      EXPECT_EQ(again["x"].integer(), 128);
      EXPECT_EQ(again["y"].integer(), 128);
      EXPECT_EQ(again["position"].integer(), static_cast<std::int64_t>(kD1Again));
    } else if (name == "color1") {
      EXPECT_TRUE(again["page"].isNull());
      EXPECT_TRUE(again["x"].isNull());
      EXPECT_EQ(again["position"].integer(), static_cast<std::int64_t>(kColour1Again));
    } else {
      EXPECT_TRUE(again.isNull()) << name;
    }
  }

  // greltix, run twice: the second run changes D1's block and color1's bytes there, and nothing else.
  runGreltix(dir.path(), {"LEVEL1.PHD", "/T"});
  const ByteString once = dir.readFile("LEVEL1.PHD");
  runGreltix(dir.path(), {"LEVEL1.PHD", "/T"});
  const ByteString twice = dir.readFile("LEVEL1.PHD");
  std::set<std::size_t> expected;
  for (std::size_t row = 0; row < 32; ++row) {
    for (std::size_t x = 0; x < 32; ++x) {
      const std::size_t at = kD1Again + 256 * row + x;
      if (once[at - 1] != twice[at - 1]) expected.insert(at);
    }
  }
  for (std::size_t k = 0; k < 48; ++k) {
    if (once[kColour1Again - 1 + k] != twice[kColour1Again - 1 + k]) expected.insert(kColour1Again + k);
  }
  EXPECT_FALSE(expected.empty());
  EXPECT_TRUE(changedPositions(once, twice) == expected);
  // Once is once on the sample as it is.
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  EXPECT_EQ(runLib(dir, {"preview", "LEVEL1.PHD", "/T"}).standardOutput.find("second run"), std::string::npos);
}

// A level greltix patched already.
namespace applied {

// The level holds what the set is for: no problem, as check --level says too.
TEST_F(AppliedAlreadyTest, PreviewSaysEachChangeIsThereAlready) {
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P"});
  EXPECT_EQ(exitOf(preview), 0);
  EXPECT_EQ(exitOf(runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--json"})), 0);
  EXPECT_TRUE(holdsLinesInOrder(
      preview.standardOutput,
      {"  D1      APPLIED ALREADY  D1.org is not in the level, but D1.mod stands at page 0 x 0 y 0: this level "
       "already holds D1's change",
       "  color1  APPLIED ALREADY  color1.org is not in the level, but color1.mod stands at position 541065: this "
       "level already holds color1's change",
       "Parziale on LEVEL1.PHD: 0 of 10 items replaced; 10 applied already: LEVEL1.PHD holds the set's changes "
       "already; the run ends normally"}))
      << preview.standardOutput;
}

TEST_F(AppliedAlreadyTest, JsonGivesTheOutcomeBesideGreltixsOwnAndThePlace) {
  const auto places = writtenAt();
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--json"});
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& items = (*parsed.value)["items"].array();
  ASSERT_EQ(items.size(), kParziale.size());
  for (const JsonValue& item : items) {
    EXPECT_EQ(item["outcome"].string(), "applied-already");
    EXPECT_EQ(item["greltixOutcome"].string(), "not found");
    EXPECT_EQ(item["appliedAt"].integer(), places.at(item["item"].string())) << item["item"].string();
    EXPECT_TRUE(item["writes"].array().empty());
  }
  EXPECT_EQ((*parsed.value)["replaced"].integer(), 0);
  // On the original greltix replaces them: nothing is applied already there.
  const ProcessResult original = runLib(dir, {"preview", "ORIGINAL.PHD", "/P", "--json"});
  const JsonParse before = parseJson(original.standardOutput);
  ASSERT_TRUE(before.value);
  for (const JsonValue& item : (*before.value)["items"].array()) {
    EXPECT_EQ(item["outcome"].string(), "replaced");
    EXPECT_EQ(item["greltixOutcome"].string(), "replaced");
    EXPECT_TRUE(item["appliedAt"].isNull());
  }
}

// A level that holds neither side of an item: not found, and nothing more.
TEST_F(AppliedAlreadyTest, ALevelWithNeitherSideIsNotFound) {
  ByteString level = dir.readFile("LEVEL1.PHD");
  level[pixelPosition(0, 3, 3) - 1] ^= 0x55;  // inside the D1 block greltix wrote
  dir.writeFile("LEVEL1.PHD", level);
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P"});
  EXPECT_NE(preview.standardOutput.find("  D1      NOT REPLACED     the block of D1.org is not in the level ("),
            std::string::npos)
      << preview.standardOutput;
  EXPECT_NE(preview.standardOutput.find("9 applied already;"), std::string::npos);
}

}  // namespace applied

}  // namespace
}  // namespace greltix::test
