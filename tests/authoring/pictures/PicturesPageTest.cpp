// SPDX-License-Identifier: MIT
// index.html of a preview's pictures, from its content alone: every text
// escaped, the stylesheet's colours readable, a card's parts and their
// separators, and what a page of the level shows.

#include "authoring/pictures/PicturesPage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace greltix::authoring {
namespace {

TEST(PicturesPageTest, EveryTextIsEscaped) {
  struct Case {
    std::string text, html;
  };
  const Case cases[] = {
      {"plain text", "plain text"}, {"<script>&'\"", "&lt;script&gt;&amp;&#39;&quot;"},
      {"two\nlines", "two\nlines"}, {std::string("nul\0tab\tesc\x1b", 12), "nul&#65533;tab&#9;esc&#27;"},
      {"\xc3\xa0", "\xc3\xa0"},     {"del\x7f", "del&#127;"},
  };
  for (const Case& c : cases) EXPECT_EQ(htmlEscaped(c.text), c.html) << c.text;

  PicturesPageContent content;
  content.title = "preview of <x>";
  content.outcome = "1 <replaced>";
  content.problems.push_back({"a <problem>", 0, Tone::Error});
  PicturesPageContent::Card& card = content.cards.emplace_back();
  card.name = "D1&";
  card.text = "  D1 & D2 </pre>\n";
  card.note = "a <note>";
  content.summary = "a \"summary\"";
  const std::string page = picturesPage(content);
  EXPECT_NE(page.find("<h1 id=\"title\">preview of &lt;x&gt;</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find("<p id=\"outcome\" class=\"plain\">1 &lt;replaced&gt;</p>"), std::string::npos) << page;
  EXPECT_NE(page.find("<li class=\"error\"><a href=\"#item-01\">D1&amp;</a>: a &lt;problem&gt;</li>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<pre>  D1 &amp; D2 &lt;/pre&gt;\n</pre>"), std::string::npos) << page;
  EXPECT_NE(page.find("a &quot;summary&quot;"), std::string::npos);
  EXPECT_NE(page.find("<p>a &lt;note&gt;</p>"), std::string::npos);
  EXPECT_EQ(page.find("<x>"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

// A card: the text form's lines in a block of their own, the warnings
// apart in a list that wraps, in the warning colour; the pages it is
// outlined on, joined by commas, then where it writes in the palette and
// its note, joined by semicolons.
TEST(PicturesPageTest, ACardWrapsItsWarningsAndJoinsItsLinksWithTheirOwnSeparators) {
  PicturesPageContent content;
  for (const std::int64_t number : {0, 3}) {
    PicturesPageContent::Page& page = content.pages.emplace_back();
    page.stem = number == 0 ? "page-00" : "page-03";
    page.number = number;
  }
  PicturesPageContent::Card& card = content.cards.emplace_back();
  card.name = "D1";
  card.text = "  D1      replaced\n";
  card.warnings = {"D1 changes nothing the game draws", "12 pixels of D1.mod become holes"};
  card.pages = {0, 1};
  card.inPalette = true;
  card.note = "3 bytes it writes lie outside the texture pages";
  const std::string html = picturesPage(content);
  EXPECT_NE(
      html.find("<pre>  D1      replaced\n</pre>\n<ul class=\"warnings\"><li class=\"warning\">D1 changes nothing "
                "the game draws</li><li class=\"warning\">12 pixels of D1.mod become holes</li></ul>"),
      std::string::npos)
      << html;
  EXPECT_NE(html.find("<p>outlined on <a href=\"#page-00\">texture page 0</a>, <a href=\"#page-03\">texture page "
                      "3</a>; written in <a href=\"#palette\">the palette</a>; 3 bytes it writes lie outside the "
                      "texture pages</p>"),
            std::string::npos)
      << html;
  // The stylesheet lets the list wrap: the lines of the text form keep their columns and scroll instead.
  const std::string css = picturesStyle();
  EXPECT_NE(css.find(".card pre { white-space: pre;"), std::string::npos);
  EXPECT_NE(css.find(".warning { color:"), std::string::npos);

  // A note alone, and pages alone.
  card.pages.clear();
  card.inPalette = false;
  EXPECT_NE(picturesPage(content).find("<p>3 bytes it writes lie outside the texture pages</p>"), std::string::npos);
  card.pages = {1, 0};
  card.note.clear();
  EXPECT_NE(picturesPage(content).find("<p>outlined on <a href=\"#page-03\">texture page 3</a>, <a "
                                       "href=\"#page-00\">texture page 0</a></p>"),
            std::string::npos);
}

// A page the run writes into shows the two side by side and each alone;
// a page only the palette changes, the two side by side alone.
TEST(PicturesPageTest, APageOnlyThePaletteChangesIsDrawnOnce) {
  PicturesPageContent content;
  PicturesPageContent::Page& written = content.pages.emplace_back();
  written.stem = "page-00";
  written.key.push_back({"D1", 0, "x 0 y 0, 8 x 8", PlacedLabel::Kind::Name, ""});
  PicturesPageContent::Page& recoloured = content.pages.emplace_back();
  recoloured.stem = "page-01";
  recoloured.number = 1;
  recoloured.holes = true;
  content.cards.emplace_back().name = "D1";
  const std::string html = picturesPage(content);
  for (const char* image : {"page-00-compare", "page-00-before", "page-00-after", "page-01-compare"}) {
    EXPECT_NE(html.find(std::string("<img id=\"") + image + "\""), std::string::npos) << image;
  }
  for (const char* image : {"page-01-before", "page-01-after"}) {
    EXPECT_EQ(html.find(std::string("<img id=\"") + image + "\""), std::string::npos) << image;
  }
  EXPECT_NE(html.find("texture page 1: before (left) and after (right); only the palette changes it"),
            std::string::npos);
  // The holes are said where there are some.
  const std::size_t second = html.find("<section id=\"page-01\">");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(html.substr(0, second).find("checkerboard"), std::string::npos);
  EXPECT_NE(html.find("index 0 is drawn as a grey checkerboard", second), std::string::npos);
}

// WCAG's relative luminance of an sRGB colour and the contrast of two.
double luminance(const std::array<int, 3>& colour) {
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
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

std::array<int, 3> parseHex(const std::string& hex) {
  return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
          std::stoi(hex.substr(5, 2), nullptr, 16)};
}

// The stylesheet as the page writes it: every text colour it names stands
// on the body's background (no rule gives another background) at 4.5:1 or
// more.
TEST(PicturesPageTest, EveryTextColourOfTheStylesheetReadsOnItsBackground) {
  const std::string css = picturesStyle();
  static const std::regex kRule(R"(([^{}]+)\{([^}]*)\})");
  static const std::regex kColour(R"((^|[;\s])color:\s*(#[0-9a-fA-F]{6}))");
  static const std::regex kBackground(R"(background(-color)?:\s*([^;]+))");
  std::optional<std::array<int, 3>> body;
  std::vector<std::pair<std::string, std::array<int, 3>>> colours;
  for (auto it = std::sregex_iterator(css.begin(), css.end(), kRule); it != std::sregex_iterator(); ++it) {
    const std::string selector = std::regex_replace((*it)[1].str(), std::regex(R"(^\s+|\s+$)"), "");
    const std::string declarations = (*it)[2];
    std::smatch match;
    if (std::regex_search(declarations, match, kBackground)) {
      ASSERT_EQ(selector, "body") << "a background of its own: " << selector;
      body = parseHex(std::regex_replace(match[2].str(), std::regex(R"(\s+)"), ""));
    }
    if (std::regex_search(declarations, match, kColour)) colours.emplace_back(selector, parseHex(match[2]));
  }
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, parseHex(std::string(kPageBackground)));
  ASSERT_GE(colours.size(), 6u) << css;
  for (const auto& [selector, colour] : colours) {
    EXPECT_GE(contrast(colour, *body), 4.5) << selector;
  }
  // The contrast itself, against known pairs: black on white is 21, #777 on white about 4.48.
  EXPECT_NEAR(contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(contrast({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);
}

}  // namespace
}  // namespace greltix::authoring
