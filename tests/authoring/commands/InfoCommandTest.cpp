// SPDX-License-Identifier: MIT
// greltix-lib info on levels written from counts (support/Tr1LevelBuilder.h)
// and on the bundled sample: the JSON object read back by a strict reader,
// the text's summary and its table of sections, the exit statuses, and the
// files it cannot read.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/JsonValue.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

/// The worked level of the builder: 140,822 bytes, pages end before offset 131,080.
constexpr std::int64_t kWorkedBytes = 140822;
// Positions count from 1: four bytes of version, four of page count and two pages of 65536 bytes
// end at offset 8 + 2 x 65536 = 131080, so the first byte after them is at position 131081.
constexpr std::int64_t kWorkedPagesEnd = 131081;

// Compared as a whole set with the keys of the object, so a missing or an additional key fails. A
// key without a value has to be there as null.
const std::set<std::string> kKeys{"file",         "fileHex",  "bytes",           "tr1",    "reason",   "version",
                                  "texturePages", "pagesEnd", "palettePosition", "layout", "sections", "warnings"};

/// A section the builder placed, at its 1-based position.
struct Placed {
  std::string name;
  std::int64_t position;
  std::int64_t length;
};

// One info --json run and the object expected from it. jsonCases fills it by position, and the
// four optional numbers stand side by side with one type, so a swapped pair would still compile.
struct JsonCase {
  std::string name;
  std::string fileName;
  ByteString bytes;
  std::vector<std::string> options;
  // Also decides the expected exit status: 0 for true, 1 for false.
  bool tr1 = false;
  std::optional<std::string> reason;  ///< nullopt: null
  // nullopt stands for null, which is not the same as 0: a level without pages has texturePages 0.
  std::optional<std::int64_t> version, texturePages, pagesEnd, palettePosition;
  std::optional<std::string> layout;
  /// The position after the last section: the sections run from 1 to here without gap or overlap.
  std::int64_t sectionsEnd = 1;
  // A choice of sections to look up by name; the others are covered by the running sum of lengths.
  std::vector<Placed> placed;
  std::vector<std::string> warnings;
};

// The builder gives offsets from 0, the command reports positions from 1: the standard palette at
// offset 139526 is at position 139527.
std::int64_t position(const BuiltLevel& built, const std::string& field) {
  return static_cast<std::int64_t>(built.at(field)) + 1;
}

// An absent value must be written as null; a number in its place, 0 included, fails.
void expectNumber(const JsonValue& value, const std::optional<std::int64_t>& expected, const char* key) {
  if (expected) {
    EXPECT_EQ(value.integer(), *expected) << key;
  } else {
    EXPECT_TRUE(value.isNull()) << key;
  }
}

void expectString(const JsonValue& value, const std::optional<std::string>& expected, const char* key) {
  if (expected) {
    EXPECT_EQ(value.string(), *expected) << key;
  } else {
    EXPECT_TRUE(value.isNull()) << key;
  }
}

// Builds the cases from one worked level and changes to it. Positions of named fields are taken
// from the builder, but those inside the messages are literal and have to be changed by hand if
// its counts change.
std::vector<JsonCase> jsonCases() {
  std::vector<JsonCase> cases;
  const BuiltLevel standard = buildTr1Level();
  // Warnings do not make a level unreadable: this one is still tr1 with exit status 0. Its
  // sections end at 140822 + 1, the position just past the file.
  cases.push_back(
      {"Standard",
       "LEVEL1.PHD",
       standard.bytes,
       {},
       true,
       std::nullopt,
       0x20,
       2,
       kWorkedPagesEnd,
       position(standard, "Palette"),
       "standard",
       kWorkedBytes + 1,
       {{"texture page 1", position(standard, "Textiles") + 65536, 65536},
        {"light map", position(standard, "LightMap"), 8192},
        {"palette", position(standard, "Palette"), 768},
        {"camera count", position(standard, "NumCameras"), 4}},
       {"the room 0 rectangle at position 131143 names object texture 0, but the level has 0 object textures",
        "palette colour 0 at position 139527 is (0, 1, 2), not black; the game shows it black"}});

  LevelCounts movedCounts;
  movedCounts.paletteMoved = true;
  // Moving the palette changes no size, so the sections end where they did before. The palette
  // starts at 131311 instead of 139527, and the camera count and the light map each come 768 bytes
  // later.
  const BuiltLevel moved = buildTr1Level(movedCounts);
  cases.push_back(
      {"PaletteMoved",
       "LEVEL2.PHD",
       moved.bytes,
       {},
       true,
       std::nullopt,
       0x20,
       2,
       kWorkedPagesEnd,
       position(moved, "Palette"),
       "palette-moved",
       kWorkedBytes + 1,
       {{"palette", position(moved, "Palette"), 768},
        {"camera count", position(moved, "NumCameras"), 4},
        {"light map", position(moved, "LightMap"), 8192}},
       {"the room 0 rectangle at position 131143 names object texture 0, but the level has 0 object textures",
        "palette colour 0 at position 131311 is (0, 1, 2), not black; the game shows it black"}});

  // No pages, no rooms, zeros in the light map and the palette: both layouts fit.
  BuiltLevel both = buildTr1Level({.texturePages = 0, .rooms = {}});
  // Zeros pass both as six-bit colours and as empty counts. The palette-moved reading takes the
  // 768 bytes from the camera count on as its palette and its next counts from zeros inside the
  // light map, so it fits the file just as the standard reading does.
  both.put("LightMap", 0, ByteString(8192, '\0'));
  both.put("Palette", 0, ByteString(768, '\0'));
  const auto bothBytes = static_cast<std::int64_t>(both.bytes.size());
  const std::int64_t standardPalette = position(both, "Palette");
  // A moved palette follows the sprite sequences directly, and that is where the standard layout
  // has its camera count.
  const std::int64_t movedPalette = position(both, "NumCameras");
  // Each note names the layout that was passed over, with its palette position, and then the one
  // taken.
  const std::string standardTaken = "the palette-moved layout fits as well, with the palette at position " +
                                    std::to_string(movedPalette) + "; the standard one is taken";
  const std::string movedTaken = "the standard layout fits as well, with the palette at position " +
                                 std::to_string(standardPalette) + "; the palette-moved one is taken";
  // Three runs over the same bytes: the standard layout is taken unless --palette-moved asks for
  // the other or the file's name ends in .TUB. The tuples spell out std::vector<std::string>
  // because the elements of a braced list must share one type for the loop to deduce it.
  for (const auto& [name, fileName, options, palette, layout, note] : {
           std::tuple{"BothFitStandardPreferred", "TINY.PHD", std::vector<std::string>{}, standardPalette, "standard",
                      standardTaken},
           std::tuple{"BothFitPaletteMovedAsked", "TINY.PHD", std::vector<std::string>{"--palette-moved"}, movedPalette,
                      "palette-moved", movedTaken},
           std::tuple{"BothFitTubNamePrefersPaletteMoved", "TINY.TUB", std::vector<std::string>{}, movedPalette,
                      "palette-moved", movedTaken},
       }) {
    // With no pages the first byte after them is at position 8 + 1 = 9.
    cases.push_back({name,
                     fileName,
                     both.bytes,
                     options,
                     true,
                     std::nullopt,
                     0x20,
                     0,
                     9,
                     palette,
                     layout,
                     bothBytes + 1,
                     {{"palette", palette, 768}},
                     {"the level has no texture pages", note}});
  }

  // The sectors start at position 131195 and the file now ends at 131200, which leaves 6 of their
  // 32 bytes. The list of sections stops after the last one read whole, and the palette, which
  // lies further on, is null.
  cases.push_back({"CutInsideTheSectors",
                   "CUT.PHD",
                   standard.bytes.substr(0, 131200),
                   {},
                   false,
                   "damaged: the rooms run past the end of the file at position 131195 (room 0 sectors: 4 x 8 bytes = "
                   "32 bytes, 6 left)",
                   0x20,
                   2,
                   kWorkedPagesEnd,
                   std::nullopt,
                   "standard",
                   position(standard, "room0.Sectors"),
                   {{"room 0 x sector count", position(standard, "room0.NumXsectors"), 2}},
                   {}});

  BuiltLevel badPalette = standard;
  badPalette.put("Palette", 100, "\x40");
  // The changed byte is at 139527 + 100 = 139627. The sections can still be measured, so they run
  // to the end of the file with the palette among them, but palettePosition is null, as the level
  // is not accepted.
  cases.push_back({"PaletteNotSixBit",
                   "BADPAL.PHD",
                   badPalette.bytes,
                   {},
                   false,
                   "damaged: the palette at position 139527 is not 6-bit colours: position 139627 holds 64, above 63",
                   0x20,
                   2,
                   kWorkedPagesEnd,
                   std::nullopt,
                   "standard",
                   kWorkedBytes + 1,
                   {{"palette", position(standard, "Palette"), 768}},
                   {}});

  ByteString tombRaider2 = standard.bytes;
  // The s suffix keeps the three zero bytes. As a plain C string the literal would end at the
  // first of them, and four bytes would be replaced by one.
  tombRaider2.replace(0, 4, "\x2D\0\0\0"s);
  // The version is reported but nothing after it, so there are no sections and their end stays at
  // 1.
  cases.push_back({"TombRaider2",
                   "TR2.PHD",
                   tombRaider2,
                   {},
                   false,
                   "not a Tomb Raider 1 level: version 0x2D, a Tomb Raider 2 level",
                   0x2D,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   1,
                   {},
                   {}});
  cases.push_back({"TooShortForAVersionWord",
                   "SHORT.PHD",
                   "\x20\0\0"s,
                   {},
                   false,
                   "not a Tomb Raider 1 level: the file holds only 3 bytes, too few for a version word",
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   1,
                   {},
                   {}});
  // The version word is right, so the reason is "damaged" and no longer "not a Tomb Raider 1
  // level". Only 2 of the page count's 4 bytes are there: the version is the one section read, and
  // it ends before position 5.
  cases.push_back({"TooShortForAPageCount",
                   "SIX.PHD",
                   "\x20\0\0\0\x01\0"s,
                   {},
                   false,
                   "damaged: the texture page count runs past the end of the file at position 5 (4 bytes, 2 left)",
                   0x20,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   "standard",
                   5,
                   {{"version", 1, 4}},
                   {}});
  cases.push_back({"Empty",
                   "EMPTY.PHD",
                   "",
                   {},
                   false,
                   "not a Tomb Raider 1 level: the file is empty",
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   1,
                   {},
                   {}});
  return cases;
}

/// A separate function, so that an ASSERT ends only its own case.
void expectJsonInfo(const JsonCase& c) {
  TempDir dir;
  dir.writeFile(c.fileName, c.bytes);
  std::vector<std::string> arguments{"info", c.fileName, "--json"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ProcessResult result = runLib(dir, arguments);
  // A file that is no readable level ends with 1, yet it still gets its object on the standard
  // output and nothing on the standard error.
  EXPECT_EQ(exitOf(result), c.tr1 ? 0 : 1);
  EXPECT_EQ(result.standardError, "");
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error << "\n" << result.standardOutput;
  const JsonValue& info = *parsed.value;
  ASSERT_TRUE(info.isObject()) << result.standardOutput;
  std::set<std::string> keys;
  for (const auto& [key, value] : info.object()) keys.insert(key);
  EXPECT_EQ(keys, kKeys);

  EXPECT_EQ(info["file"].string(), c.fileName);
  // The names in these cases are ASCII and so valid UTF-8, which needs no hex.
  EXPECT_TRUE(info["fileHex"].isNull());
  EXPECT_EQ(info["bytes"].integer(), static_cast<std::int64_t>(c.bytes.size()));
  EXPECT_EQ(info["tr1"].boolean(), c.tr1);
  expectString(info["reason"], c.reason, "reason");
  expectNumber(info["version"], c.version, "version");
  expectNumber(info["texturePages"], c.texturePages, "texturePages");
  expectNumber(info["pagesEnd"], c.pagesEnd, "pagesEnd");
  expectNumber(info["palettePosition"], c.palettePosition, "palettePosition");
  expectString(info["layout"], c.layout, "layout");

  // next is the position where the following section must start. The version's 4 bytes lead from 1
  // to 5, the page count's to 9, the first page's to 9 + 65536 = 65545. A gap or an overlap shows
  // at the section after it.
  std::int64_t next = 1;
  for (const JsonValue& section : info["sections"].array()) {
    ASSERT_EQ(section.object().size(), 3u);
    // An ASSERT, because after one wrong position the sections behind it would be reported as
    // well.
    ASSERT_EQ(section["position"].integer(), next) << section["name"].string();
    ASSERT_GE(section["length"].integer(), 0) << section["name"].string();
    next += section["length"].integer();
  }
  EXPECT_EQ(next, c.sectionsEnd);
  for (const Placed& placed : c.placed) {
    // Catches a name that is missing altogether, which the loop below would pass over without a
    // failure.
    bool found = false;
    for (const JsonValue& section : info["sections"].array()) {
      if (section["name"].string() != placed.name) continue;
      found = true;
      EXPECT_EQ(section["position"].integer(), placed.position) << placed.name;
      EXPECT_EQ(section["length"].integer(), placed.length) << placed.name;
    }
    EXPECT_TRUE(found) << "no section " << placed.name;
  }

  std::vector<std::string> warnings;
  for (const JsonValue& warning : info["warnings"].array()) warnings.push_back(warning.string());
  // Compared as a list, so the order and number of the warnings count as well as their text.
  EXPECT_EQ(warnings, c.warnings);
}

TEST(LevelInfoJson, TellsWhatTheReaderFoundInOneObject) {
  for (const JsonCase& c : jsonCases()) {
    SCOPED_TRACE(c.name);
    expectJsonInfo(c);
  }
}

// A name that is valid UTF-8 is text; one that is not keeps its bytes in hex beside it.
TEST(LevelInfoJson, NamesTheFileAsTextWithItsBytesInHexWhenTheyAreNoText) {
  TempDir dir;
  // A \x escape takes in every hex digit that follows it. It ends here because V and the dot are
  // none; before a letter from A to F the literal would have to be split.
  const std::string stored = "L\xE9VEL.PHD", accented = "Citt\xC3\xA0.PHD";  // Latin-1 bytes; UTF-8
  dir.writeFile(stored, buildTr1Level().bytes);
  dir.writeFile(accented, buildTr1Level().bytes);
  const ProcessResult result = runLib(dir, {"info", stored, "--json"});
  EXPECT_EQ(exitOf(result), 0) << result.standardError;
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  // E9 would begin a longer UTF-8 sequence, which V does not continue, so that one byte is
  // replaced by U+FFFD, written EF BF BD.
  EXPECT_EQ((*parsed.value)["file"].string(), "L\xEF\xBF\xBDVEL.PHD");
  // Two digits for each of the nine stored bytes: 4C is L, E9 the byte that is no text, 56 is V,
  // and so on.
  EXPECT_EQ((*parsed.value)["fileHex"].string(), "4CE956454C2E504844");

  const ProcessResult text = runLib(dir, {"info", accented, "--json"});
  const JsonParse textParsed = parseJson(text.standardOutput);
  ASSERT_TRUE(textParsed.value) << textParsed.error;
  EXPECT_EQ((*textParsed.value)["file"].string(), accented);
  EXPECT_TRUE((*textParsed.value)["fileHex"].isNull());
}

// ---------------------------------------------------------------------------
// The text.

struct TableRow {
  std::string name;
  std::int64_t position;
  std::int64_t length;
};

/// The rows of the section table that follows the header line; each row's
/// numbers must end in the header's columns.
std::vector<TableRow> tableRows(const std::string& output) {
  const std::regex header("^    name +position  length$");
  // Names hold blanks and digits, as in "texture page 7". The pattern needs two numbers at the end
  // of the line, so the 7 stays in the name and is not taken for the position.
  const std::regex row("^    (.*[^ ]) +([0-9]+) +([0-9]+)$");
  std::vector<TableRow> rows;
  std::size_t width = 0;
  bool inTable = false;
  std::size_t from = 0;
  while (from < output.size()) {
    const std::size_t end = output.find('\n', from);
    // Without a final newline end is npos; the count is then larger than what is left, and substr
    // stops at the end of the string.
    const std::string line = output.substr(from, end - from);
    from = end == std::string::npos ? output.size() : end + 1;
    if (!inTable) {
      inTable = std::regex_match(line, header);
      // Overwritten for each line until the header matches, so what stays is the header's length.
      width = line.size();
      continue;
    }
    std::smatch match;
    // The first line that is no row ends the table; the text after it is not looked at.
    if (!std::regex_match(line, match, row)) break;
    // Both numbers are right-aligned under their headings: a row is as long as the header, and its
    // position ends 8 characters before that, the length of "  length".
    EXPECT_EQ(line.size(), width) << "lengths not aligned: \"" << line << "\"";
    EXPECT_EQ(static_cast<std::size_t>(match.position(2) + match.length(2)), width - std::string("  length").size())
        << "positions not aligned: \"" << line << "\"";
    rows.push_back({match[1], std::stoll(match[2]), std::stoll(match[3])});
  }
  EXPECT_TRUE(inTable) << "no table of sections in:\n" << output;
  return rows;
}

/// The position after the last row when the rows run from position 1 on
/// without gap or overlap; 0 when they do not.
std::int64_t contiguousEnd(const std::vector<TableRow>& rows) {
  // An empty table gives 1. The 0 returned after a failure equals no end that a caller expects, so
  // the caller's comparison fails too.
  std::int64_t next = 1;
  for (const TableRow& row : rows) {
    if (row.position != next || row.length < 0) {
      ADD_FAILURE() << row.name << " at position " << row.position << ", expected at " << next;
      return 0;
    }
    next += row.length;
  }
  return next;
}

TEST(LevelInfoText, TheSampleIsATr1LevelWithItsPaletteAfterTheLightMap) {
  TempDir dir;
  const ByteString sample = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", sample);
  // The name is typed in lower case, while the output has to give it as it stands on disk.
  const ProcessResult result = runLib(dir, {"info", "level1.phd"});
  EXPECT_EQ(exitOf(result), 0);
  EXPECT_EQ(result.standardError, "");
  const std::vector<TableRow> rows = tableRows(result.standardOutput);
  // With eight pages the first byte after them is at 8 + 8 x 65536 + 1 = 524297. The number of
  // sections is taken from the table itself, so the summary has to agree with the rows printed.
  EXPECT_TRUE(holdsLinesInOrder(
      result.standardOutput,
      {"LEVEL1.PHD: a Tomb Raider 1 level", "  size           " + std::to_string(sample.size()) + " bytes",
       "  version        0x20 (Tomb Raider 1)",
       "  texture pages  8, from position 9; the first byte after them is at position 524297",
       "  palette        position 540969, standard layout (after the light map)",
       "  sections       " + std::to_string(rows.size()) + ", tiling the file", "no warnings"}));
  // This has to be the last line of the output.
  EXPECT_TRUE(result.standardOutput.ends_with("\nno warnings\n"));

  EXPECT_EQ(contiguousEnd(rows), static_cast<std::int64_t>(sample.size()) + 1);
  // Set only when a row of that name turns up; without it the loop would pass on a table with no
  // palette.
  bool palette = false;
  for (const TableRow& row : rows) {
    if (row.name != "palette") continue;
    palette = true;
    EXPECT_EQ(row.position, 540969);
    EXPECT_EQ(row.length, 768);
  }
  EXPECT_TRUE(palette);
  // Guards the index below. The version and the page count are rows 0 and 1, so page 7 is row 9,
  // at 9 + 7 x 65536 = 458761.
  ASSERT_GT(rows.size(), 9u);
  EXPECT_EQ(rows[9].name, "texture page 7");
  EXPECT_EQ(rows[9].position, 458761);
}

// One run of info without --json. The lines are a selection of the output: the case with too many
// pages leaves out the first line.
struct TextCase {
  const char* name;
  ByteString bytes;
  std::vector<std::string> options;
  int exit;
  std::vector<std::string> lines;  ///< in this order
  /// The position after the last row of the section table, whose rows run from 1 without gap; 0: no table.
  std::int64_t tableEnd;
};

TEST(LevelInfoText, SaysWhyAFileIsNoTr1LevelAndWhatWasRead) {
  const BuiltLevel standard = buildTr1Level();
  LevelCounts movedCounts;
  movedCounts.paletteMoved = true;
  ByteString tombRaider2 = standard.bytes;
  tombRaider2.replace(0, 4, "\x2D\0\0\0"s);
  // Two cases cut the standard level. At 131200 bytes, 13 sections are read whole, up to position
  // 131195. At 100000 bytes page 0 would still fit, ending at offset 65544, but the pages are not
  // listed unless all of them are there, so only the version and the page count remain and the
  // table ends at 9.
  const std::vector<TextCase> cases = {
      {"PaletteMovedWithAWarning",
       buildTr1Level(movedCounts).bytes,
       {},
       0,
       {"X.PHD: a Tomb Raider 1 level",
        "  palette        position 131311, palette-moved layout (after the sprite sequences, as in demo levels)",
        "warning: the room 0 rectangle at position 131143 names object texture 0, but the level has 0 object textures",
        "warning: palette colour 0 at position 131311 is (0, 1, 2), not black; the game shows it black", "2 warnings"},
       kWorkedBytes + 1},
      {"CutInsideTheSectors",
       standard.bytes.substr(0, 131200),
       {},
       1,
       {"X.PHD: damaged: the rooms run past the end of the file at position 131195 (room 0 sectors: 4 x 8 bytes = 32 "
        "bytes, 6 left)",
        "  size           131200 bytes", "  version        0x20 (Tomb Raider 1)",
        "  texture pages  2, from position 9; the first byte after them is at position 131081",
        "  palette        unknown", "  sections       13 read before the damage, in the standard layout"},
       131195},
      {"MorePagesThanTheFileHolds",
       standard.bytes.substr(0, 100000),
       {},
       1,
       {"  texture pages  2, more than the file holds",
        "  sections       2 read before the damage, in the standard layout"},
       9},
      {"TombRaider2",
       tombRaider2,
       {},
       1,
       {"X.PHD: not a Tomb Raider 1 level: version 0x2D, a Tomb Raider 2 level",
        "  version        0x2D (not Tomb Raider 1's 0x20)", "  texture pages  unknown", "  palette        unknown",
        "  sections       none"},
       0},
      {"Empty",
       "",
       {},
       1,
       {"X.PHD: not a Tomb Raider 1 level: the file is empty", "  size           0 bytes", "  version        unknown",
        "  sections       none"},
       0},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Every case uses the same name, so the expected first lines can begin with X.PHD.
    dir.writeFile("X.PHD", c.bytes);
    const ProcessResult result = runLib(dir, {"info", "X.PHD"});
    EXPECT_EQ(exitOf(result), c.exit);
    EXPECT_EQ(result.standardError, "");
    EXPECT_TRUE(holdsLinesInOrder(result.standardOutput, c.lines));
    if (c.tableEnd > 0) {
      EXPECT_EQ(contiguousEnd(tableRows(result.standardOutput)), c.tableEnd);
    } else {
      EXPECT_EQ(result.standardOutput.find("    name "), std::string::npos) << "a table of no sections";
    }
    // The reader warns only about a TR1 level.
    if (c.exit != 0) {
      // Looks for the bare word, so the closing line "no warnings" is ruled out as well.
      EXPECT_EQ(result.standardOutput.find("warning"), std::string::npos);
    }
  }
}

// ---------------------------------------------------------------------------
// Files it cannot read, and command lines it cannot take.

TEST(LevelInfoErrors, AMissingLevelIsNamedOnTheStandardErrorOnly) {
  TempDir dir;
  // A name that matches no file is repeated as it was typed, lower case included.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"info", "NOPE.PHD"}, std::vector<std::string>{"info", "nope.phd", "--json"}}) {
    SCOPED_TRACE(arguments[1]);
    const ProcessResult result = runLib(dir, arguments);
    EXPECT_EQ(exitOf(result), 1);
    // This holds with --json too: a missing file gets no object, unlike a file that is read and
    // found to be no level.
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "greltix-lib info: " + arguments[1] + ": no such file\n");
  }
}

TEST(LevelInfoErrors, AWrongCommandLineIsAUsageError) {
  TempDir dir;
  // The level is there, so the errors come from the command line and not from a missing file.
  dir.writeFile("LEVEL1.PHD", buildTr1Level().bytes);
  for (const auto& [arguments, message] : {
           std::pair{std::vector<std::string>{"info"}, "greltix-lib info: too few arguments"},
           std::pair{std::vector<std::string>{"info", "LEVEL1.PHD", "LEVEL2.PHD"},
                     "greltix-lib info: unexpected argument \"LEVEL2.PHD\""},
           std::pair{std::vector<std::string>{"info", "LEVEL1.PHD", "--tub"}, "greltix-lib info: unknown option --tub"},
       }) {
    SCOPED_TRACE(message);
    const ProcessResult result = runLib(dir, arguments);
    // A wrong command line gives 2, where a missing file or one that is no TR1 level gives 1.
    EXPECT_EQ(exitOf(result), 2);
    EXPECT_EQ(result.standardOutput, "");
    // Only the first line is compared, and what follows it is left open. Without a newline find
    // gives npos, and the whole text is compared.
    EXPECT_EQ(result.standardError.substr(0, result.standardError.find('\n')), message);
  }
}

}  // namespace
}  // namespace greltix::test
