// SPDX-License-Identifier: MIT
#include "authoring/pictures/PicturesPage.h"

#include "authoring/files/ToolFiles.h"
#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {

namespace {

std::string image(const std::string& id, int width, int height, const std::string& alt) {
  return "<img id=\"" + id + "\" src=\"" + id + ".png\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" alt=\"" + htmlEscaped(alt) + "\">";
}

std::string itemId(std::size_t index) {
  std::string number = std::to_string(index + 1);
  if (number.size() < 2) number.insert(0, 1, '0');
  return "item-" + number;
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default:
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) {
          escaped += "&#" + std::to_string(byte == 0 ? 0xFFFD : byte) + ";";
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

std::string picturesPage(const PicturesPageContent& content) {
  const std::string bar = std::to_string(kTitleBarHeight);
  std::string html = std::string(kPageStart) + "\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     htmlEscaped(content.title) +
                     "</title>\n<style>\n"
                     "body { margin: 0; background: #1c1c1c; color: #dddddd; font: 14px/1.4 monospace; }\n"
                     "h1 { margin: 0; height: " +
                     bar + "px; line-height: " + bar +
                     "px; padding: 0 8px; font-size: 15px; overflow: hidden; white-space: nowrap; "
                     "background: #303030; }\n"
                     "h2 { margin: 8px; font-size: 14px; }\n"
                     "img { display: block; }\n"
                     "p, pre { margin: 4px 8px; }\n"
                     "pre { white-space: pre-wrap; }\n"
                     ".pair { display: flex; gap: " +
                     std::to_string(kCompareGap) +
                     "px; margin-bottom: 24px; }\n"
                     "</style>\n</head>\n<body>\n<h1 id=\"title\">" +
                     htmlEscaped(content.title) + "</h1>\n";

  for (const PicturesPageContent::Page& page : content.pages) {
    std::string names;
    for (const std::string& name : page.itemNames) names += (names.empty() ? "" : ", ") + name;
    const std::string number = std::to_string(page.number);
    html += "<section id=\"" + page.stem + "\">\n" +
            image(page.stem + "-compare", kCompareWidth, kCompareHeight,
                  "texture page " + number + " before and after, the written rectangles outlined") +
            "\n<h2>texture page " + number + ": before (left) and after (right); written by " + htmlEscaped(names) +
            "</h2>\n";
    if (!content.colourNote.empty()) html += "<p>" + htmlEscaped(content.colourNote) + "</p>\n";
    html += "<div class=\"pair\">" +
            image(page.stem + "-before", kPagePictureWidth, kPagePictureHeight, "texture page " + number + " before") +
            image(page.stem + "-after", kPagePictureWidth, kPagePictureHeight, "texture page " + number + " after") +
            "</div>\n</section>\n";
  }

  html += "<section id=\"palette\">\n<h2>palette</h2>\n<p>" + htmlEscaped(content.paletteText) + "</p>\n";
  if (content.palette) {
    html += "<div class=\"pair\">" +
            image("palette-before", kPalettePictureSide, kPalettePictureSide, "the palette before the run") +
            image("palette-after", kPalettePictureSide, kPalettePictureSide, "the palette after the run") + "</div>\n";
  }
  html += "</section>\n<section id=\"items\">\n<h2>the run, item by item</h2>\n";
  for (std::size_t i = 0; i < content.items.size(); ++i) {
    const PicturesPageContent::Item& item = content.items[i];
    html += "<div id=\"" + itemId(i) + "\"><pre>" + htmlEscaped(item.text) + "</pre>";
    std::vector<std::string> said;
    for (const std::size_t page : item.pages) {
      if (page >= content.pages.size()) continue;
      said.push_back((said.empty() ? "outlined on <a href=\"#" : "<a href=\"#") + content.pages[page].stem +
                     "\">texture page " + std::to_string(content.pages[page].number) + "</a>");
    }
    if (item.inPalette) said.push_back("written in <a href=\"#palette\">the palette</a>");
    if (!item.note.empty()) said.push_back(htmlEscaped(item.note));
    if (!said.empty()) {
      html += "<p>";
      for (std::size_t k = 0; k < said.size(); ++k)
        html += (k == 0 ? "" : k < item.pages.size() ? ", " : "; ") + said[k];
      html += "</p>";
    }
    html += "</div>\n";
  }
  html += "<pre id=\"summary\">" + htmlEscaped(content.summary) + "</pre>\n</section>\n</body>\n</html>\n";
  return html;
}

}  // namespace greltix::authoring
