// SPDX-License-Identifier: MIT
#include "authoring/pictures/PicturesPage.h"

#include "authoring/files/ToolFiles.h"
#include "authoring/images/PaletteMapping.h"
#include "authoring/pictures/OutlineColour.h"
#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {

namespace {

// Builds the picture page's HTML as one string, appended from top to bottom. picturesPage writes
// the head, the header and the palette section itself, and hands each card to writeCard and each
// texture page to writePage, which append to the same string. The parts find each other by id:
// item indexes become ids through itemId, and a page's stem is both its section's id and the start
// of its images' ids and file names. Texts are escaped as they are placed, while ids and stems go
// in as they are and so must need no escaping.
std::string image(const std::string& id, int width, int height, const std::string& alt,
                  const std::string& usemap = "") {
  return "<img id=\"" + id + "\" src=\"" + id + ".png\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" alt=\"" + htmlEscaped(alt) + "\"" +
         (usemap.empty() ? "" : " usemap=\"#" + usemap + "\"") + ">";
}

// Makes the 1-based id from a 0-based index, padded to at least two digits: 0 gives item-01, 9
// gives item-10 and 99 gives item-100. The cards and the links to them both take their ids from
// here, so a change keeps them matching.
std::string itemId(std::size_t index) {
  std::string number = std::to_string(index + 1);
  if (number.size() < 2) number.insert(0, 1, '0');
  return "item-" + number;
}

// The names returned must stay the class names of picturesStyle. "plain" has no rule there, so
// such text keeps the colour it inherits. The return after the switch serves Plain and would also
// catch a value outside the enumeration.
const char* toneClass(Tone tone) {
  switch (tone) {
    case Tone::Good: return "good";
    case Tone::Warning: return "warning";
    case Tone::Error: return "error";
    case Tone::Plain: break;
  }
  return "plain";
}

// Without a colour the result is empty, so callers can put it before a text unconditionally. The
// space after the span parts the swatch from that text.
std::string swatch(const std::optional<Rgb>& colour) {
  if (!colour) return "";
  return "<span class=\"swatch\" style=\"background: " + hexColour(*colour) + "\"></span> ";
}

// An item beyond the cards is named by its 1-based number instead: with three cards, index 4 reads
// "5". This matters when the content has problems but no cards, as when a run ends before its
// first item.
std::string itemLink(const std::vector<PicturesPageContent::Card>& cards, std::size_t item) {
  const std::string name = item < cards.size() ? htmlEscaped(cards[item].name) : std::to_string(item + 1);
  return "<a href=\"#" + itemId(item) + "\">" + name + "</a>";
}

// Appends the card at index i, which must be within content.cards, since it is read without a
// check. The index also makes the card's id, so the cards' order decides where the links lead.
// Lists and texts that are empty leave no element behind.
void writeCard(std::string& html, const PicturesPageContent& content, std::size_t i) {
  const PicturesPageContent::Card& card = content.cards[i];
  html += "<article class=\"card\" id=\"" + itemId(i) + "\">\n<h3>" + htmlEscaped(card.name) +
          " <span class=\"kind\">" + htmlEscaped(card.kind) + "</span> <span class=\"badge " + toneClass(card.tone) +
          "\">" + htmlEscaped(card.badge) + "</span></h3>\n<pre>" + htmlEscaped(card.text) + "</pre>\n";
  if (!card.warnings.empty()) {
    html += "<ul class=\"warnings\">";
    for (const std::string& warning : card.warnings) html += "<li class=\"warning\">" + htmlEscaped(warning) + "</li>";
    html += "</ul>\n";
  }
  if (!card.touches.empty()) {
    html += "<ul class=\"touches\">";
    for (const std::string& line : card.touches) html += "<li>" + htmlEscaped(line) + "</li>";
    html += "</ul>\n";
  }
  if (!card.pictures.empty()) {
    html += "<div class=\"blocks\">";
    for (const PicturesPageContent::Picture& picture : card.pictures) {
      // The stem becomes both the id and the file name, so it has to equal the stem of the picture
      // order that draws this image. The card's name goes into the alternative text because the
      // caption alone does not say which item is shown.
      html += "<figure>" + image(picture.stem, picture.width, picture.height, card.name + " " + picture.caption) +
              "<figcaption>" + htmlEscaped(picture.caption) + "</figcaption></figure>";
    }
    html += "</div>\n";
  }
  if (!card.picturesText.empty()) html += "<p class=\"quiet\">" + htmlEscaped(card.picturesText) + "</p>\n";
  if (!card.entries.empty()) {
    html += "<div class=\"scroll\"><table class=\"entries\"><tr><th>entry</th><th>before</th><th>after</th></tr>";
    for (const PicturesPageContent::Entry& entry : card.entries) {
      html += "<tr><td>" + std::to_string(entry.index) + "</td><td>" + swatch(entry.beforeColour) +
              htmlEscaped(entry.before) + "</td><td>" + swatch(entry.afterColour) + htmlEscaped(entry.after) +
              "</td></tr>";
    }
    html += "</table></div>\n";
  }
  if (!card.entriesText.empty()) html += "<p class=\"quiet\">" + htmlEscaped(card.entriesText) + "</p>\n";
  // Collects finished pieces of HTML, not plain texts: the links are markup already, so the note
  // is escaped when it is added and nothing is escaped at the join.
  std::vector<std::string> said;
  for (const std::size_t page : card.pages) {
    if (page >= content.pages.size()) continue;
    // The lead-in "outlined on" goes before the first page that is really linked. Testing said
    // rather than the loop's position keeps that right when an earlier index was skipped as out of
    // range.
    said.push_back((said.empty() ? "outlined on <a href=\"#" : "<a href=\"#") + content.pages[page].stem +
                   "\">texture page " + std::to_string(content.pages[page].number) + "</a>");
  }
  // Must be counted before the palette and the note are added, as the join below uses it to tell
  // pages from the rest.
  const std::size_t linkedPages = said.size();
  if (card.inPalette) said.push_back("written in <a href=\"#palette\">the palette</a>");
  if (!card.note.empty()) said.push_back(htmlEscaped(card.note));
  if (!said.empty()) {
    html += "<p>";
    // With two pages, the palette and a note, linkedPages is 2: piece 1 follows a comma, pieces 2
    // and 3 follow semicolons. With no pages, linkedPages is 0 and each piece after the first
    // follows a semicolon.
    for (std::size_t k = 0; k < said.size(); ++k) html += (k == 0 ? "" : k < linkedPages ? ", " : "; ") + said[k];
    html += "</p>\n";
  }
  html += "</article>\n";
}

// Appends one texture page's section. An empty key stands for a page that nothing is written into,
// and it decides three things here: the heading's addition, the wording of the alternative text,
// and whether the list and the separate pictures appear.
void writePage(std::string& html, const PicturesPageContent& content, const PicturesPageContent::Page& page) {
  const std::string number = std::to_string(page.number);
  // The name is used twice, in the image's usemap and in the map element. They must be equal or
  // the boxes link to nothing.
  const std::string map = "map-" + page.stem;
  html += "<section id=\"" + page.stem + "\">\n<h2>texture page " + number + ": before (left) and after (right)";
  if (page.key.empty()) html += "; only the palette changes it";
  html += "</h2>\n";
  if (!page.recolourText.empty()) html += "<p class=\"warning\">" + htmlEscaped(page.recolourText) + "</p>\n";
  if (!content.colourNote.empty()) html += "<p>" + htmlEscaped(content.colourNote) + "</p>\n";
  if (page.holes) {
    html +=
        "<p>where the game leaves index 0 undrawn (in a see-through texture or a sprite), index 0 is drawn as a "
        "grey checkerboard</p>\n";
  }
  // The width and height are constants shared with the drawing side, and the image map's boxes are
  // in the picture's own pixels. The image therefore has to be shown at its real size for the
  // links to lie over the outlines and labels.
  html += "<div class=\"scroll\">" +
          image(page.stem + "-compare", kCompareWidth, kCompareHeight,
                "texture page " + number + " before and after" +
                    (page.key.empty() ? std::string() : ", the written rectangles outlined"),
                map) +
          "</div>\n<map name=\"" + map + "\">";
  for (const PicturesPageContent::MapArea& area : page.areas) {
    // HTML wants the corners of a rectangle, not its size: a box at left 40, top 40 that is 8 by 8
    // becomes "40,40,48,48".
    html += "<area shape=\"rect\" coords=\"" + std::to_string(area.box.left) + "," + std::to_string(area.box.top) +
            "," + std::to_string(area.box.left + area.box.width) + "," +
            std::to_string(area.box.top + area.box.height) + "\" href=\"#" + itemId(area.item) + "\" alt=\"" +
            htmlEscaped(area.alt) + "\">";
  }
  html += "</map>\n";
  if (!page.key.empty()) {
    html += "<ul class=\"key\">";
    for (const PicturesPageContent::KeyEntry& entry : page.key) {
      html += "<li>";
      // The bold number comes first so that a reader who sees it on the picture can find its line.
      // An item whose own name fitted on the picture gets neither the number nor one of the
      // remarks below.
      if (entry.label == PlacedLabel::Kind::Key) html += "<b>" + htmlEscaped(entry.key) + "</b> ";
      html += itemLink(content.cards, entry.item) + ": " + htmlEscaped(entry.place);
      if (entry.label == PlacedLabel::Kind::Key)
        html += " (labelled " + htmlEscaped(entry.key) + ": no room for its name)";
      if (entry.label == PlacedLabel::Kind::None) html += " (no room for a label beside its outline)";
      html += "</li>";
    }
    html += "</ul>\n";
  }
  // The same condition under which addPage orders the two separate images: it adds one key entry
  // for each marked area and orders them when there is an area. If the two conditions drift apart,
  // the page asks for files that are not drawn.
  if (!page.key.empty()) {
    html += "<div class=\"pair\"><figure>" +
            image(page.stem + "-before", kPagePictureWidth, kPagePictureHeight, "texture page " + number + " before") +
            "<figcaption>before</figcaption></figure><figure>" +
            image(page.stem + "-after", kPagePictureWidth, kPagePictureHeight, "texture page " + number + " after") +
            "<figcaption>after" + (page.recolourText.empty() ? std::string() : ": " + htmlEscaped(page.recolourText)) +
            "</figcaption></figure></div>\n";
  }
  html += "</section>\n";
}

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. A text must
// come through here once: a second pass would turn "&lt;" into "&amp;lt;". Both kinds of quotes
// are replaced, so the result fits in attributes as well as between tags.
std::string htmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // char may be signed, and then the bytes of a multi-byte UTF-8 character are negative and
    // would pass for control bytes below 0x20. As unsigned values they are 0x80 or more and are
    // copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default:
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) {
          // A tab becomes "&#9;". HTML allows no reference to character 0, so a zero byte is
          // written as U+FFFD, the replacement character, which gives "&#65533;".
          escaped += "&#" + std::to_string(byte == 0 ? 0xFFFD : byte) + ";";
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

// The selectors here and the class names and ids written by the functions of the page have to be
// changed together. The background is converted to a string first because a literal and a
// string_view cannot be joined with +.
std::string picturesStyle() {
  // Every text stands on the body's background: no rule below gives another.
  return "body { margin: 0; background: " + std::string(kPageBackground) +
         "; color: #e0e0e0; font: 15px/1.45 sans-serif; }\n"
         "header { padding: 8px 12px; border-bottom: 1px solid #5a5a5a; }\n"
         "main { padding: 0 12px 16px; }\n"
         "h1 { margin: 0 0 4px; font-size: 16px; overflow-wrap: anywhere; }\n"
         "h2 { margin: 20px 0 8px; font-size: 15px; }\n"
         "h3 { margin: 0 0 6px; font-size: 15px; }\n"
         "p, ul, pre, table { margin: 4px 0; }\n"
         "ul { padding-left: 20px; }\n"
         "a { color: #8ab4f8; }\n"
         "pre { white-space: pre-wrap; overflow-wrap: anywhere; font: 13px/1.4 monospace; }\n"
         ".card pre { white-space: pre; overflow-x: auto; }\n"
         ".warnings { overflow-wrap: anywhere; }\n"
         "#outcome { font-size: 16px; font-weight: bold; overflow-wrap: anywhere; }\n"
         ".error { color: #ff8a80; }\n"
         ".warning { color: #ffd27f; }\n"
         ".good { color: #a8e6a1; }\n"
         ".quiet, figcaption, .kind { color: #c0c0c0; }\n"
         ".cards { display: grid; grid-template-columns: repeat(auto-fill, minmax(min(100%, 560px), 1fr)); "
         "gap: 12px; }\n"
         ".card { min-width: 0; overflow-x: auto; border: 1px solid #5a5a5a; border-radius: 4px; "
         "padding: 8px 10px; }\n"
         ".badge { border: 1px solid; border-radius: 3px; padding: 0 6px; font-weight: normal; }\n"
         ".blocks, .pair { display: flex; flex-wrap: wrap; gap: 12px; margin: 8px 0; overflow-x: auto; }\n"
         "figure { margin: 0; }\n"
         "figcaption { font-size: 13px; max-width: 512px; }\n"
         "img { display: block; max-width: none; image-rendering: pixelated; }\n"
         ".scroll { overflow-x: auto; }\n"
         ".swatch { display: inline-block; width: 14px; height: 14px; border: 1px solid #e0e0e0; "
         "vertical-align: middle; }\n"
         "th, td { padding: 2px 8px 2px 0; text-align: left; font-weight: normal; white-space: nowrap; }\n"
         "th { color: #c0c0c0; }\n";
}

// Builds the whole document from content alone and touches no file. The order of the calls is the
// order on the page, and optional parts are left out together with their wrapping elements.
std::string picturesPage(const PicturesPageContent& content) {
  std::string html = std::string(kPageStart) +
                     "\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                     htmlEscaped(content.title) + "</title>\n<style>\n" + picturesStyle() +
                     "</style>\n</head>\n<body>\n<header>\n<h1 id=\"title\">" + htmlEscaped(content.title) +
                     "</h1>\n<p id=\"outcome\" class=\"" + toneClass(content.outcomeTone) + "\">" +
                     htmlEscaped(content.outcome) + "</p>\n";
  if (!content.problems.empty()) {
    html += "<ul id=\"problems\">";
    for (const PicturesPageContent::Problem& problem : content.problems) {
      html += "<li class=\"" + std::string(toneClass(problem.tone)) + "\">";
      // Tests whether an item is given, not its value, so a problem of item 0 is linked too.
      if (problem.item) html += itemLink(content.cards, *problem.item) + ": ";
      html += htmlEscaped(problem.text) + "</li>";
    }
    html += "</ul>\n";
  }
  if (!content.outlineText.empty()) {
    html += "<p id=\"outlines\">" + swatch(content.outline) + htmlEscaped(content.outlineText) + "</p>\n";
  }
  // The list of links is gathered first, so that the paragraph can be dropped when neither a page
  // nor the palette is drawn.
  std::string contents;
  for (const PicturesPageContent::Page& page : content.pages) {
    // The separator is chosen between two literals, which cannot be added to a third. Making the
    // next one a std::string lets the joining compile.
    contents += (contents.empty() ? "" : ", ") + std::string("<a href=\"#") + page.stem + "\">texture page " +
                std::to_string(page.number) + "</a>";
  }
  if (content.palette) contents += (contents.empty() ? "" : ", ") + std::string("<a href=\"#palette\">the palette</a>");
  if (!contents.empty()) html += "<p>drawn below: " + contents + "</p>\n";
  html += "</header>\n<main>\n";

  if (!content.cards.empty()) {
    html += "<section id=\"items\">\n<h2>the run, item by item</h2>\n<div class=\"cards\">\n";
    for (std::size_t i = 0; i < content.cards.size(); ++i) writeCard(html, content, i);
    html += "</div>\n</section>\n";
  }
  for (const PicturesPageContent::Page& page : content.pages) writePage(html, content, page);

  // Written even when no palette is drawn, because its text then says why. The two pictures below
  // depend on content.palette, as does the link in the header.
  html += "<section id=\"palette\">\n<h2>palette</h2>\n<p>" + htmlEscaped(content.paletteText) + "</p>\n";
  if (content.palette) {
    html += "<div class=\"pair\"><figure>" +
            image("palette-before", kPalettePictureWidth, kPalettePictureHeight, "the palette before the run") +
            "<figcaption>before</figcaption></figure><figure>" +
            image("palette-after", kPalettePictureWidth, kPalettePictureHeight, "the palette after the run") +
            "<figcaption>after</figcaption></figure></div>\n";
  }
  html += "</section>\n<pre id=\"summary\">" + htmlEscaped(content.summary) + "</pre>\n</main>\n</body>\n</html>\n";
  return html;
}

}  // namespace greltix::authoring
