// SPDX-License-Identifier: MIT
#include "authoring/reports/InfoReport.h"

#include <algorithm>
#include <string_view>

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "level/ForeignLevel.h"
#include "level/Tr1Format.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Turns what the level reader found in one file into aligned text or a JSON object, and its tr1
// flag into an exit status. For the text, one helper words each summary line and tests its
// optional before reading it, giving this word when there is no value. The JSON takes the same
// findings directly and hands the optionals on as they are. The layout has no such empty state, so
// the JSON asks walked() whether to give it.
constexpr std::string_view kUnknown = "unknown";

/// Only a file with TR1's version word was walked, so only its layout means anything.
bool walked(const Tr1Level& level) { return level.version == tr1format::kVersion; }

// The missing version is handled first because the later lines dereference it. An empty optional
// never equals a value, so walked() is false for it too, and without the first test it would reach
// the last line.
std::string versionText(const Tr1Level& level) {
  if (!level.version) return std::string(kUnknown);
  if (walked(level)) return versionHex(*level.version) + " (Tomb Raider 1)";
  return versionHex(*level.version) + " (not Tomb Raider 1's " + versionHex(tr1format::kVersion) + ")";
}

// Tells three states apart: no page count, a count whose pages run past the end of the file, and a
// count with a known end. A count of 3 without an end reads "3, more than the file holds".
std::string pagesText(const Tr1Level& level) {
  if (!level.texturePages) return std::string(kUnknown);
  const std::string count = std::to_string(*level.texturePages);
  if (!level.pagesEnd) return count + ", more than the file holds";
  return count + ", from position " + std::to_string(levelformat::kFirstRowPosition) +
         "; the first byte after them is at position " + std::to_string(*level.pagesEnd);
}

// A layout other than Standard gets the demo wording, so a further enum value would need a case of
// its own here.
std::string_view layoutPlace(Tr1Layout layout) {
  return layout == Tr1Layout::Standard ? "after the light map" : "after the sprite sequences, as in demo levels";
}

std::string paletteText(const Tr1Level& level) {
  if (!level.palettePosition) return std::string(kUnknown);
  return "position " + std::to_string(*level.palettePosition) + ", " + std::string(tr1LayoutName(level.layout)) +
         " layout (" + std::string(layoutPlace(level.layout)) + ")";
}

// The order of the tests matters: an empty list says "none" whatever the file is, and only then
// does tr1 decide between a full tiling and a partial read. A damaged file with 5 sections read
// says "5 read before the damage" and names the layout used.
std::string sectionsText(const Tr1Level& level) {
  if (level.sections.empty()) return "none";
  const std::string count = std::to_string(level.sections.size());
  if (level.tr1) return count + ", tiling the file";
  return count + " read before the damage, in the " + std::string(tr1LayoutName(level.layout)) + " layout";
}

// Goes through the sections twice, first to find the widest text of each column and then to write
// the rows. The widths start from the headings, so short values cannot make a column narrower than
// its title.
std::string sectionTable(const std::vector<Tr1Section>& sections) {
  std::size_t nameWidth = std::string_view("name").size();
  std::size_t positionWidth = std::string_view("position").size();
  std::size_t lengthWidth = std::string_view("length").size();
  for (const Tr1Section& section : sections) {
    nameWidth = std::max(nameWidth, section.name.size());
    positionWidth = std::max(positionWidth, std::to_string(section.position).size());
    lengthWidth = std::max(lengthWidth, std::to_string(section.length).size());
  }
  const auto row = [&](std::string_view name, const std::string& position, const std::string& length) {
    std::string line = "    " + std::string(name);
    // One run of spaces pads the name on its right and the position on its left, with 2 between
    // the columns. With widths 10 and 8, a 4-letter name and the position "12" get 10 - 4 + 2 + 8
    // - 2 = 14 spaces. The sizes are unsigned, so this relies on no text being longer than its
    // column's width.
    line.append(nameWidth - name.size() + 2 + positionWidth - position.size(), ' ');
    line += position;
    line.append(2 + lengthWidth - length.size(), ' ');
    return line + length + "\n";
  };
  std::string table = row("name", "position", "length");
  for (const Tr1Section& section : sections) {
    table += row(section.name, std::to_string(section.position), std::to_string(section.length));
  }
  return table;
}

}  // namespace

std::string infoText(const InfoResult& info) {
  const Tr1Level& level = info.level;
  std::string text = info.name + ": " + (level.tr1 ? "a Tomb Raider 1 level" : level.reason) + "\n";
  text += "  size           " + std::to_string(info.fileBytes) + " bytes\n";
  text += "  version        " + versionText(level) + "\n";
  text += "  texture pages  " + pagesText(level) + "\n";
  text += "  palette        " + paletteText(level) + "\n";
  text += "  sections       " + sectionsText(level) + "\n";
  if (!level.sections.empty()) text += sectionTable(level.sections);
  // Other files end here, without warnings or a count of them; their reason already stands in the
  // first line.
  if (!level.tr1) return text;
  for (const std::string& warning : level.warnings) text += "warning: " + warning + "\n";
  const std::size_t warnings = level.warnings.size();
  text += warnings == 0 ? std::string("no warnings")
                        : std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
  return text + "\n";
}

std::string infoJson(const InfoResult& info) {
  const Tr1Level& level = info.level;
  JsonWriter json;
  json.beginObject();
  writeName(json, "file", info.name);
  json.field("bytes", info.fileBytes);
  json.field("tr1", level.tr1);
  // The reason is null for a TR1 level even if the field holds text. The explicit optional gives
  // both branches of the conditional a common type.
  json.field("reason", level.tr1 ? std::nullopt : std::optional<std::string>(level.reason));
  json.field("version", level.version);
  json.field("texturePages", level.texturePages);
  json.field("pagesEnd", level.pagesEnd);
  json.field("palettePosition", level.palettePosition);
  json.field("layout", walked(level) ? std::optional<std::string>(tr1LayoutName(level.layout)) : std::nullopt);
  json.key("sections");
  json.beginArray();
  for (const Tr1Section& section : level.sections) {
    json.beginObject();
    json.field("name", section.name);
    json.field("position", section.position);
    json.field("length", section.length);
    json.endObject();
  }
  json.endArray();
  json.field("warnings", level.warnings);
  json.endObject();
  return json.text();
}

// Warnings have no say here: a TR1 level with warnings still gives 0.
int exitStatus(const InfoResult& info) { return info.level.tr1 ? 0 : 1; }

}  // namespace greltix::authoring
