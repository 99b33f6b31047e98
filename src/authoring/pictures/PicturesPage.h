// SPDX-License-Identifier: MIT
#pragma once
/// index.html of a preview's pictures: one page, inline CSS, no scripts,
/// nothing from the network; the pictures it shows are the PNG files beside
/// it, by relative name, so the directory can be moved or sent whole.
/// Every text is HTML-escaped. Images carry their sizes and stable ids
/// ("page-03-compare", "page-03-before", "page-03-after", "palette-before",
/// "palette-after"; "item-01" for the first item's text, in set order).
/// The first page's side-by-side picture stands at the left edge, right
/// below a title bar of fixed height. Links go only to places on the page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace greltix::authoring {

/// The title bar's height, in CSS pixels; the body has no margin.
inline constexpr int kTitleBarHeight = 32;

struct PicturesPageContent {
  std::string title;  ///< the preview's first line
  /// Said under every page and the palette: why the colours are what they are.
  std::string colourNote;
  struct Page {
    std::string stem;  ///< "page-03": the ids and the file names start with it
    std::int64_t number = 0;
    std::vector<std::string> itemNames;  ///< printable, in set order
  };
  std::vector<Page> pages;
  bool palette = false;     ///< palette-before.png and palette-after.png are there
  std::string paletteText;  ///< what the palette pictures show, or why there are none
  struct Item {
    std::string text;                ///< the lines the text form prints for the item
    std::vector<std::size_t> pages;  ///< the pages (of `pages` above) it is outlined on, linked to
    bool inPalette = false;          ///< it writes into the palette drawn, linked to
    std::string note;                ///< about its pictures; may be empty
  };
  std::vector<Item> items;
  std::string summary;  ///< the text form's last line
};

/// The text with &, <, >, " and ' as entities, and control bytes other than a line end as numeric references.
std::string htmlEscaped(std::string_view text);

std::string picturesPage(const PicturesPageContent& content);

}  // namespace greltix::authoring
