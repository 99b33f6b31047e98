// SPDX-License-Identifier: MIT
#pragma once
/// index.html of a preview's pictures: one page, inline CSS, no scripts,
/// nothing from the network; the pictures it shows are the PNG files beside
/// it, by relative name, so the directory can be moved or sent whole.
/// Every text is HTML-escaped.
///
/// Its parts, in order: the preview's heading and, in one line, how the
/// run ends (id "outcome"), then its problems, each linked to its item;
/// the colour the outlines are drawn in; a card for every item, in run
/// order (id "item-01" for the first), with its lines, its warnings
/// (wrapped to the card's width, in the warning colour), the textures it
/// touches, its block before and after enlarged, or the palette entries it
/// changes, and then its pages, where it writes in the palette and a note,
/// the pages joined by commas and the rest by semicolons; then each texture
/// page drawn (id "page-03"): the two side by side and, for a page the run
/// writes into, each alone below them; the palette, and the text form's
/// last line (id "summary"). Images carry their sizes, are
/// never scaled by the page (they scroll in their box when the screen is
/// narrower) and stable ids ("page-03-compare", "page-03-before",
/// "page-03-after", "palette-before", "palette-after", "item-01-before",
/// "item-01-after"); the outlines and labels of a side-by-side picture
/// link to their items' cards through an image map. Every text colour the
/// stylesheet gives stands on the body's background with a contrast of at
/// least 4.5:1. Links go only to places on the page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/images/PngImage.h"
#include "authoring/pictures/LabelLayout.h"

namespace greltix::authoring {

/// How a text reads: as it is, as good news, as a warning, as an error.
enum class Tone { Plain, Good, Warning, Error };

struct PicturesPageContent {
  std::string title;  ///< the preview's first line
  /// The set, the level, the library, the items' outcomes counted and how the run ends.
  std::string outcome;
  Tone outcomeTone = Tone::Plain;
  struct Problem {
    std::string text;
    std::optional<std::size_t> item;  ///< the card it links to
    Tone tone = Tone::Error;
  };
  std::vector<Problem> problems;
  /// The outline colour and what the page says of it; no swatch without a colour.
  std::optional<Rgb> outline;
  std::string outlineText;
  /// Said under every page and the palette: why the colours are what they are.
  std::string colourNote;

  struct Picture {
    std::string stem;  ///< its id and its file's name without ".png"
    int width = 0, height = 0;
    std::string caption;
  };
  /// A palette entry a colour item changes, as the level holds it before the item and as it writes it.
  struct Entry {
    int index = 0;
    std::string before, after;  ///< "32 16 8 (#824020)"
    std::optional<Rgb> beforeColour, afterColour;
  };
  struct Card {
    std::string name, kind;  ///< printable; "texture" or "colour"
    std::string badge;       ///< its outcome in a word or two
    Tone tone = Tone::Plain;
    std::string text;                   ///< the lines the text form prints for the item, but its warnings
    std::vector<std::string> warnings;  ///< the warnings the text form prints under it
    std::vector<std::string> touches;   ///< the textures and faces it touches, one a line
    std::vector<Picture> pictures;      ///< its block, enlarged
    std::string picturesText;           ///< how the block is drawn
    std::vector<Entry> entries;
    std::string entriesText;         ///< about the entries, or why there are none
    std::vector<std::size_t> pages;  ///< the pages (of `pages` below) it is outlined on, linked to
    bool inPalette = false;          ///< it writes into the palette drawn, linked to
    std::string note;                ///< about its pictures; may be empty
  };
  std::vector<Card> cards;

  /// A box of a side-by-side picture that links to an item's card.
  struct MapArea {
    PixelBox box;
    std::size_t item = 0;
    std::string alt;  ///< "outline of D1 before", "label of D1 after"
  };
  struct KeyEntry {
    std::string name;  ///< printable
    std::size_t item = 0;
    std::string place;  ///< "x 40 y 40, 8 x 8"
    PlacedLabel::Kind label = PlacedLabel::Kind::Name;
    std::string key;  ///< its number on the picture, with Key
  };
  struct Page {
    std::string stem;  ///< "page-03": the ids and the file names start with it
    std::int64_t number = 0;
    /// The items outlined on it, in set order; none when only the palette changes it, and then it has no
    /// pictures before and after of its own.
    std::vector<KeyEntry> key;
    std::vector<MapArea> areas;  ///< of its side-by-side picture
    bool holes = false;          ///< it has places where the game leaves index 0 undrawn
    /// On the pictures after: what changed outside the outlines, and why; empty when nothing did.
    std::string recolourText;
  };
  std::vector<Page> pages;
  bool palette = false;     ///< palette-before.png and palette-after.png are there
  std::string paletteText;  ///< what the palette pictures show, or why there are none
  std::string summary;      ///< the text form's last line
};

/// The text with &, <, >, " and ' as entities, and control bytes other than a line end as numeric references.
std::string htmlEscaped(std::string_view text);

/// The stylesheet the page carries: every text colour in it stands on kPageBackground, the one background it gives.
std::string picturesStyle();
inline constexpr std::string_view kPageBackground = "#1c1c1c";

std::string picturesPage(const PicturesPageContent& content);

}  // namespace greltix::authoring
