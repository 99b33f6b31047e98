// SPDX-License-Identifier: MIT
// levelInfoText and levelInfoJson on what the level reader finds in levels
// written from counts: both forms say the same things, what the reader did
// not find is "unknown" in the text and null in the JSON object, whose keys
// are always all there; the sections in aligned columns, and the reader's
// warnings for a TR1 level only.

#include "authoring/levels/LevelInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/JsonValue.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using namespace std::string_literals;

// The size comes from the bytes themselves, and one name serves both the LevelInfo and the reader,
// so a test can describe a level built in memory under whatever file name its expected text uses.
LevelInfo infoOf(const std::string& name, const ByteString& bytes) {
  return {name, static_cast<std::int64_t>(bytes.size()), readTr1Level(bytes, {name})};
}

/// The rest of the text's line that starts with `label`; nullopt when there is none.
std::optional<std::string> lineAfter(const std::string& text, const std::string& label) {
  // Searching for the line break together with the label matches only at the start of a line,
  // never inside one. It also means the first line of the text cannot be found this way. The label
  // must carry the exact padding of its column, or the result keeps leading spaces.
  const auto at = text.find("\n" + label);
  if (at == std::string::npos) return std::nullopt;
  // `at` is the line break, so the value begins one character plus the label later. On a last line
  // without a line break the count becomes huge, and substr cuts it at the end of the text.
  const auto from = at + 1 + label.size();
  return text.substr(from, text.find('\n', from) - from);
}

TEST(LevelInfoTest, AFileCutShortInBothForms) {
  // The s suffix keeps the embedded zeros, where a plain literal would end at the first. Four
  // bytes make the version word 0x20 and two are left of the four-byte page count, which therefore
  // starts at position 5, counted from 1.
  const LevelInfo info = infoOf("SIX.PHD", "\x20\0\0\0\x01\0"s);
  EXPECT_EQ(levelInfoText(info),
            "SIX.PHD: damaged: the texture page count runs past the end of the file at position 5 (4 bytes, 2 left)\n"
            "  size           6 bytes\n"
            "  version        0x20 (Tomb Raider 1)\n"
            "  texture pages  unknown\n"
            "  palette        unknown\n"
            "  sections       1 read before the damage, in the standard layout\n"
            "    name     position  length\n"
            "    version         1       4\n");
  // The JSON gives the version in decimal, so 0x20 appears as 32. What the text calls unknown is
  // null here, while the one section read before the damage is still listed.
  EXPECT_EQ(levelInfoJson(info),
            "{\"file\":\"SIX.PHD\",\"fileHex\":null,\"bytes\":6,\"tr1\":false,\"reason\":\"damaged: the texture page "
            "count runs past the end of the file at position 5 (4 bytes, 2 left)\",\"version\":32,\"texturePages\":"
            "null,\"pagesEnd\":null,\"palettePosition\":null,\"layout\":\"standard\",\"sections\":[{\"name\":"
            "\"version\",\"position\":1,\"length\":4}],\"warnings\":[]}\n");
}

TEST(LevelInfoTest, AnotherGamesLevelHasNoLayout) {
  ByteString bytes = test::buildTr1Level().bytes;
  // Only the version word changes and the length stays the same, so the rest is still the level
  // the builder made and the refusal rests on the version alone.
  bytes.replace(0, 4, "\x2D\0\0\0"s);
  const LevelInfo info = infoOf("TR2.PHD", bytes);
  EXPECT_EQ(levelInfoText(info),
            "TR2.PHD: not a Tomb Raider 1 level: version 0x2D, a Tomb Raider 2 level\n"
            "  size           " +
                std::to_string(bytes.size()) +
                " bytes\n"
                "  version        0x2D (not Tomb Raider 1's 0x20)\n"
                "  texture pages  unknown\n"
                "  palette        unknown\n"
                "  sections       none\n");
  const test::JsonParse parsed = test::parseJson(levelInfoJson(info));
  // Stops the test here when the JSON does not parse, because the next lines dereference the
  // value.
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ((*parsed.value)["version"].integer(), 0x2D);
  EXPECT_TRUE((*parsed.value)["layout"].isNull());
  EXPECT_TRUE((*parsed.value)["sections"].array().empty());
}

TEST(LevelInfoTest, ATr1LevelEndsWithTheReadersWarnings) {
  // The worked level's room names object texture 0, which it lacks, and its palette colour 0 is not black.
  test::BuiltLevel built = test::buildTr1Level();
  const LevelInfo two = infoOf("TWO.PHD", built.bytes);
  // An assertion rather than an expectation, since both warnings are indexed below.
  ASSERT_EQ(two.level.warnings.size(), 2u);
  const std::string text = levelInfoText(two);
  EXPECT_TRUE(
      text.ends_with("\nwarning: " + two.level.warnings[0] + "\nwarning: " + two.level.warnings[1] + "\n2 warnings\n"))
      << text;
  EXPECT_EQ(lineAfter(text, "  sections       "), std::to_string(two.level.sections.size()) + ", tiling the file");

  // Three zero bytes make palette colour 0 black, which removes one of the two warnings. The one
  // left checks the singular form of the closing line.
  built.put("Palette", 0, ByteString(3, '\0'));
  const LevelInfo one = infoOf("ONE.PHD", built.bytes);
  ASSERT_EQ(one.level.warnings.size(), 1u);
  EXPECT_TRUE(levelInfoText(one).ends_with("\nwarning: " + one.level.warnings[0] + "\n1 warning\n"));

  // Without rooms no face names a missing texture. The new level has its own palette again, so
  // colour 0 must be blackened a second time to reach no warnings at all.
  built = test::buildTr1Level({.rooms = {}});
  built.put("Palette", 0, ByteString(3, '\0'));
  EXPECT_TRUE(levelInfoText(infoOf("NONE.PHD", built.bytes)).ends_with("\nno warnings\n"));
}

TEST(LevelInfoTest, TheSectionsStandInAlignedColumns) {
  const std::string text = levelInfoText(infoOf("L.PHD", test::buildTr1Level().bytes));
  const auto header = text.find("\n    name ");
  ASSERT_NE(header, std::string::npos) << text;
  std::vector<std::string> rows;
  // Begins with the header row itself and goes on while lines are indented by four spaces; the
  // summary lines above have two. If the table ends the text, the comparison at the very end sees
  // an empty string and the loop stops.
  for (auto from = header + 1; text.compare(from, 4, "    ") == 0;) {
    const auto end = text.find('\n', from);
    rows.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  // Also guards rows.front() below, which needs at least one row.
  ASSERT_GT(rows.size(), 10u);
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), rows.front().size()) << "\"" << row << "\"";
    // The lengths end in the last column, the positions in the one before it.
    EXPECT_NE(row.back(), ' ') << "\"" << row << "\"";
    // "  length" is 8 characters wide, so the character just before it closes the position column.
    // In a row of 29 characters that is index 20.
    EXPECT_NE(row[rows.front().size() - std::string("  length").size() - 1], ' ') << "\"" << row << "\"";
  }
  EXPECT_TRUE(rows.front().ends_with("position  length"));
}

// For each kind of file the reader meets: the same facts in both forms.
TEST(LevelInfoTest, BothFormsSayTheSameThings) {
  test::LevelCounts moved;
  moved.paletteMoved = true;
  ByteString tr2 = test::buildTr1Level().bytes;
  tr2.replace(0, 4, "\x2D\0\0\0"s);
  // The checks below compare the two forms with each other instead of with fixed text, so another
  // kind of file needs only a new entry here.
  const std::vector<std::pair<std::string, ByteString>> files = {
      {"STANDARD.PHD", test::buildTr1Level().bytes},
      {"MOVED.PHD", test::buildTr1Level(moved).bytes},
      {"CUT.PHD", test::buildTr1Level().bytes.substr(0, 131200)},
      {"SHORT.PHD", test::buildTr1Level().bytes.substr(0, 100000)},
      {"TR2.PHD", tr2},
      {"EMPTY.PHD", ""},
  };
  const std::set<std::string> keys{"file",         "fileHex",  "bytes",           "tr1",    "reason",   "version",
                                   "texturePages", "pagesEnd", "palettePosition", "layout", "sections", "warnings"};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const LevelInfo info = infoOf(name, bytes);
    const std::string text = levelInfoText(info);
    const test::JsonParse parsed = test::parseJson(levelInfoJson(info));
    ASSERT_TRUE(parsed.value) << parsed.error;
    const test::JsonValue& json = *parsed.value;
    std::set<std::string> found;
    // The sets must be equal, so a key added to the JSON fails here as surely as a missing one
    // until the list above names it too.
    for (const auto& [key, value] : json.object()) found.insert(key);
    EXPECT_EQ(found, keys);

    // The reason is read as a string only when the file is no Tomb Raider 1 level; otherwise it is
    // null, as the next check requires.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              name + ": " + (json["tr1"].boolean() ? "a Tomb Raider 1 level" : json["reason"].string()));
    EXPECT_EQ(json["tr1"].boolean(), json["reason"].isNull());
    EXPECT_EQ(lineAfter(text, "  size           "), std::to_string(json["bytes"].integer()) + " bytes");
    const std::string version = *lineAfter(text, "  version        ");
    EXPECT_EQ(version == "unknown", json["version"].isNull()) << version;
    const std::string pages = *lineAfter(text, "  texture pages  ");
    EXPECT_EQ(pages == "unknown", json["texturePages"].isNull()) << pages;
    if (!json["texturePages"].isNull()) {
      // rfind from position 0 can match only at the start, which makes this a prefix test. The
      // comma keeps a count of 1 from matching 12.
      EXPECT_EQ(pages.rfind(std::to_string(json["texturePages"].integer()) + ", ", 0), 0u) << pages;
      // The end of the pages is null exactly when the text says the header announces more pages
      // than the file holds.
      EXPECT_EQ(pages.find("more than the file holds") != std::string::npos, json["pagesEnd"].isNull()) << pages;
    }
    const std::string palette = *lineAfter(text, "  palette        ");
    EXPECT_EQ(palette == "unknown", json["palettePosition"].isNull()) << palette;
    if (!json["palettePosition"].isNull()) {
      // The layout is compared only where a palette position is known, since it can be null
      // otherwise.
      EXPECT_EQ(palette.rfind("position " + std::to_string(json["palettePosition"].integer()) + ", " +
                                  json["layout"].string() + " layout",
                              0),
                0u)
          << palette;
    }
    const std::string sections = *lineAfter(text, "  sections       ");
    EXPECT_EQ(sections == "none", json["sections"].array().empty()) << sections;
    // A row a section, each with the JSON's name, position and length, in order.
    auto row = text.find("\n    name ");
    // `row` starts at the line break before the header, so the first step moves it to the break
    // before the first section, and each later step goes one row down. With no sections the loop
    // does not run, and a missing table does no harm.
    for (const test::JsonValue& section : json["sections"].array()) {
      ASSERT_NE(row, std::string::npos) << section["name"].string();
      row = text.find('\n', row + 1);
      const std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
      std::istringstream words(line);
      std::vector<std::string> tokens;
      for (std::string word; words >> word;) tokens.push_back(word);
      ASSERT_GE(tokens.size(), 3u) << line;
      std::string shown = tokens[0];
      // A section name may hold several words, so all but the last two tokens belong to it. Four
      // tokens give a name of two words, then position and length.
      for (std::size_t i = 1; i + 2 < tokens.size(); ++i) shown += " " + tokens[i];
      EXPECT_EQ(shown, section["name"].string()) << line;
      EXPECT_EQ(tokens[tokens.size() - 2], std::to_string(section["position"].integer())) << line;
      EXPECT_EQ(tokens.back(), std::to_string(section["length"].integer())) << line;
    }
    for (const test::JsonValue& warning : json["warnings"].array()) {
      // The line breaks on both sides require the warning to fill a whole line of the text,
      // unshortened.
      EXPECT_NE(text.find("\nwarning: " + warning.string() + "\n"), std::string::npos) << warning.string();
    }
    if (!json["tr1"].boolean()) {
      // Not even the closing "no warnings" may appear for a file that is not a Tomb Raider 1
      // level.
      EXPECT_EQ(text.find("warning"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace greltix::authoring
