// SPDX-License-Identifier: MIT
// greltix-lib preview --pictures, run as a program on the bundled sample:
// the files it writes and what they hold, checked against the level
// greltix itself leaves, the places the preview prints and the sample's
// palette; the outputs it refuses; and index.html as headless Chromium
// draws it, when Chromium is there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/JsonValue.h"

namespace greltix::test {
namespace {

namespace fs = std::filesystem;
using Colour = std::array<int, 3>;

// Where make_sample puts the palette of LEVEL1.PHD (its summary says so).
constexpr std::size_t kSamplePalette = 540969;
constexpr Colour kMagenta = {255, 0, 255};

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
      {"the pictures are in pics/index.html (a new directory): 26 images of 8 texture pages and the palette"}));
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level) << "the level file changed";
  const ProcessResult again = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--pictures", "pics"});
  EXPECT_EQ(exitOf(again), 0) << again.standardError;
  EXPECT_TRUE(holdsLinesInOrder(again.standardOutput,
                                {"the pictures are in pics/index.html: 26 images of 8 texture pages and the palette"}))
      << "a second run replaces the pictures of the first";

  const std::set<std::size_t> pages = pagesChanged(level, patched);
  ASSERT_EQ(pages.size(), 8u);
  std::vector<std::string> expected = {"pics/", "pics/index.html", "pics/palette-after.png", "pics/palette-before.png"};
  for (const std::size_t page : pages) {
    for (const char* kind : {"-after.png", "-before.png", "-compare.png"}) {
      expected.push_back("pics/" + pageStem(page) + kind);
    }
  }
  std::vector<std::string> listing;
  for (const std::string& path : dir.listing()) {
    if (path.rfind("pics/", 0) == 0) listing.push_back(path);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing, expected);

  // Each page before and after: its bytes as indices, every one a 2 x 2
  // square, in the palette of its level.
  for (const std::size_t page : pages) {
    for (const auto& [kind, bytes] :
         {std::pair{"-before.png", &std::as_const(level)}, std::pair{"-after.png", &patched}}) {
      SCOPED_TRACE(pageStem(page) + kind);
      const auto image = readPalettePng(dir.readFile("pics/" + pageStem(page) + kind));
      ASSERT_TRUE(image.has_value());
      ASSERT_EQ(image->width, 512);
      ASSERT_EQ(image->height, 512);
      ASSERT_EQ(image->colours.size(), 256u);
      for (int i = 0; i < 256; ++i) {
        const png_color& got = image->colours[static_cast<std::size_t>(i)];
        ASSERT_EQ((Colour{got.red, got.green, got.blue}), paletteColour(*bytes, static_cast<unsigned char>(i))) << i;
      }
      int wrong = 0;
      for (std::size_t y = 0; y < 512; ++y) {
        for (std::size_t x = 0; x < 512; ++x) {
          wrong += static_cast<unsigned char>(image->indices[y * 512 + x]) != byteAt(*bytes, page, x / 2, y / 2);
        }
      }
      EXPECT_EQ(wrong, 0) << "pixels that are not their byte";
    }
  }

  // Each written rectangle outlined on both halves of its page's picture,
  // the block inside it as the level holds it before and after.
  const std::vector<Place> places = placesPrinted(preview.standardOutput);
  ASSERT_EQ(places.size(), 21u) << preview.standardOutput;
  for (const Place& place : places) {
    SCOPED_TRACE(place.item);
    const auto compare = readRgbPng(dir.readFile("pics/" + pageStem(place.page) + "-compare.png"));
    ASSERT_TRUE(compare.has_value());
    ASSERT_EQ(compare->width, 1040);
    ASSERT_EQ(compare->height, 512);
    const int left = static_cast<int>(2 * place.x), top = static_cast<int>(2 * place.y);
    const int right = left + static_cast<int>(2 * place.width) - 1,
              bottom = top + static_cast<int>(2 * place.height) - 1;
    for (const auto& [half, bytes] : {std::pair{0, &std::as_const(level)}, std::pair{528, &patched}}) {
      for (const auto& [x, y] : std::vector<std::pair<int, int>>{
               {left, top}, {right, top}, {left, bottom}, {right, bottom}, {(left + right) / 2, top + 1}}) {
        EXPECT_EQ(compare->at(half + x, y), kMagenta) << "outline at " << x << "," << y << " of the half at " << half;
      }
      const std::size_t cx = place.x + place.width / 2, cy = place.y + place.height / 2;
      EXPECT_EQ(compare->at(half + static_cast<int>(2 * cx), static_cast<int>(2 * cy)),
                paletteColour(*bytes, byteAt(*bytes, place.page, cx, cy)))
          << "the middle of the block, half at " << half;
    }
  }

  // The palette: color1 (entries 32 to 47) and color2 (200 to 207) framed.
  for (const auto& [name, bytes] :
       {std::pair{"palette-before.png", &std::as_const(level)}, std::pair{"palette-after.png", &patched}}) {
    SCOPED_TRACE(name);
    const auto palette = readRgbPng(dir.readFile(std::string("pics/") + name));
    ASSERT_TRUE(palette.has_value());
    ASSERT_EQ(palette->width, 384);
    ASSERT_EQ(palette->height, 384);
    for (int i = 0; i < 256; ++i) {
      const int x = i % 16 * 24, y = i / 16 * 24;
      EXPECT_EQ(palette->at(x + 12, y + 12), paletteColour(*bytes, static_cast<unsigned char>(i))) << i;
      const bool changed = (i >= 32 && i <= 47) || (i >= 200 && i <= 207);
      EXPECT_EQ(palette->at(x + 1, y + 1) == kMagenta, changed) << i;
    }
  }

  // The page: every item's lines as the text form prints them, and images
  // of the given sizes from the directory itself.
  const std::string html = dir.readFile("pics/index.html");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  std::size_t start = 0;
  for (std::size_t end; (end = preview.standardOutput.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = preview.standardOutput.substr(start, end - start);
    if (line.rfind("  ", 0) == 0) {
      EXPECT_NE(html.find(line), std::string::npos) << line;
    }
  }
  for (const std::size_t page : pages) {
    const std::string stem = pageStem(page);
    EXPECT_NE(
        html.find("<img id=\"" + stem + "-compare\" src=\"" + stem + "-compare.png\" width=\"1040\" height=\"512\""),
        std::string::npos)
        << stem;
    EXPECT_NE(html.find("<img id=\"" + stem + "-before\" src=\"" + stem + "-before.png\" width=\"512\" height=\"512\""),
              std::string::npos)
        << stem;
  }
  EXPECT_NE(html.find("<img id=\"palette-after\" src=\"palette-after.png\" width=\"384\" height=\"384\""),
            std::string::npos);
  // Each item's text links to where it is drawn.
  EXPECT_NE(html.find("<div id=\"item-01\"><pre>  D1 "), std::string::npos);
  EXPECT_NE(html.find("</pre><p>outlined on <a href=\"#page-00\">texture page 0</a></p></div>"), std::string::npos);
  EXPECT_NE(html.find("<div id=\"item-22\"><pre>  color1 "), std::string::npos);
  EXPECT_NE(html.find("</pre><p>written in <a href=\"#palette\">the palette</a></p></div>"), std::string::npos);
  for (const std::size_t page : pages) {
    EXPECT_NE(html.find("<section id=\"" + pageStem(page) + "\">"), std::string::npos) << "the target of a link";
  }
  for (const char* outside : {"http:", "https:", "//", "<script", "src=\"/", "src=\"."}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

TEST_F(PicturesTest, ALevelTheReaderCannotReadIsDrawnInGreyLevelsAndSaysSo) {
  // Another version word: no TR1 level to the reader, the same rows to greltix.
  level[0] = 0x2D;
  dir.writeFile("LEVEL1.PHD", level);
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--pictures", "grey"});
  ASSERT_EQ(exitOf(preview), 0) << preview.standardError;
  EXPECT_FALSE(dir.contains("grey/palette-before.png")) << "a palette whose place is not known";
  const auto image = readPalettePng(dir.readFile("grey/page-00-before.png"));
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->colours.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const png_color& got = image->colours[static_cast<std::size_t>(i)];
    EXPECT_EQ((Colour{got.red, got.green, got.blue}), (Colour{i, i, i}));
  }
  const std::string html = dir.readFile("grey/index.html");
  EXPECT_NE(html.find("LEVEL1.PHD is not a Tomb Raider 1 level"), std::string::npos) << html;
  EXPECT_NE(html.find("the pages are drawn in grey levels"), std::string::npos);
  EXPECT_NE(html.find("not drawn: LEVEL1.PHD is not a Tomb Raider 1 level"), std::string::npos);
  EXPECT_NE(html.find("48 bytes it writes lie outside the texture pages: no picture shows them"), std::string::npos)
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
  EXPECT_EQ(after->at(0 * 24 + 12, 2 * 24 + 12), paletteColour(level, 32)) << "entry 32 as it was";
  EXPECT_EQ(after->at(0 * 24 + 1, 2 * 24 + 1), kMagenta) << "entry 32 changed";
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

// index.html as a browser draws it: headless Chromium, no network, a fresh
// profile, a screenshot of a fixed window. The body has no margin and the
// title bar is 32 pixels high, so the first page's side-by-side picture
// lies at (0, 32): the screenshot there is that picture, pixel for pixel,
// with D1 (page 0 x 0 y 0, 32 x 32) and D2 (x 120 y 40, 16 x 16) outlined.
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

TEST_F(PicturesTest, ABrowserDrawsThePageWithTheOutlinesWhereTheyMustBe) {
  const auto chromium = chromiumBinary();
  if (!chromium) GTEST_SKIP() << "no chromium on the PATH (Debian's package chromium); .ci/run installs it";
  const ByteString patched = patchedBy("/T");
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--pictures", "pics"});
  ASSERT_EQ(exitOf(preview), 0) << preview.standardError;
  const auto compare = readRgbPng(dir.readFile("pics/page-00-compare.png"));
  ASSERT_TRUE(compare.has_value());

  constexpr int kWidth = 1100, kHeight = 700, kTop = 32;
  TempDir profile;
  ProcessRequest request;
  request.program = *chromium;
  request.arguments = {"--headless",
                       "--disable-gpu",
                       "--disable-quic",
                       "--no-first-run",
                       "--disable-background-networking",
                       "--disable-component-update",
                       "--disable-sync",
                       "--hide-scrollbars",
                       "--force-device-scale-factor=1",
                       "--user-data-dir=" + profile.path().string(),
                       "--window-size=" + std::to_string(kWidth) + "," + std::to_string(kHeight),
                       "--screenshot=" + dir.pathOf("shot.png").string(),
                       "file://" + dir.pathOf("pics/index.html").string()};
  // Chromium's sandbox will not start as root, which CI is.
  if (::geteuid() == 0) request.arguments.insert(request.arguments.begin() + 1, "--no-sandbox");
  request.workingDirectory = profile.path();
  request.timeout = std::chrono::milliseconds(60000);
  const ProcessResult browser = runProcess(request);
  ASSERT_FALSE(browser.timedOut) << "chromium did not end within a minute";
  ASSERT_EQ(browser.exitStatus, 0) << browser.standardError;
  ASSERT_TRUE(dir.contains("shot.png")) << browser.standardError;

  const auto shot = readRgbPng(dir.readFile("shot.png"));
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, kWidth);
  ASSERT_EQ(shot->height, kHeight);

  int different = 0;
  for (int y = 0; y < 512 && kTop + y < kHeight; ++y) {
    for (int x = 0; x < 1040; ++x) different += shot->at(x, kTop + y) != compare->at(x, y);
  }
  EXPECT_EQ(different, 0) << "pixels of the screenshot at (0, 32) that are not page-00-compare.png's";

  struct Block {
    const char* item;
    int x, y, width, height;
  };
  for (const Block& block : {Block{"D1", 0, 0, 32, 32}, Block{"D2", 120, 40, 16, 16}}) {
    SCOPED_TRACE(block.item);
    for (const int half : {0, 528}) {
      const int left = half + 2 * block.x, top = kTop + 2 * block.y;
      const int right = left + 2 * block.width - 1, bottom = top + 2 * block.height - 1;
      for (int x = left; x <= right; ++x) {
        EXPECT_EQ(shot->at(x, top), kMagenta) << x;
        EXPECT_EQ(shot->at(x, bottom), kMagenta) << x;
      }
      for (int y = top; y <= bottom; ++y) {
        EXPECT_EQ(shot->at(left + 1, y), kMagenta) << y;
        EXPECT_EQ(shot->at(right - 1, y), kMagenta) << y;
      }
      const ByteString& bytes = half == 0 ? level : patched;
      EXPECT_EQ(shot->at(left + 4, top + 4),
                paletteColour(bytes, byteAt(bytes, 0, static_cast<std::size_t>(block.x + 2),
                                            static_cast<std::size_t>(block.y + 2))))
          << "inside the outline, the block";
    }
  }
  EXPECT_NE(shot->at(0, kTop - 1), kMagenta) << "the title bar above the picture";
}

}  // namespace
}  // namespace greltix::test
