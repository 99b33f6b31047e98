// SPDX-License-Identifier: MIT
// list's report of a listing made in the test: the summary's counts, an
// empty library, the warning of a tag cut short, and the JSON's nulls.

#include "authoring/reports/ListReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

// Builds listings by hand and checks the table, the counts with their singular and plural, and the
// JSON. This helper gives a complete texture entry, all 12 of its bytes available, so a test only
// spells out what departs from that. Warnings come from two places, the entries and a tag cut
// short at the library's end, and the summary counts both.
ListedEntry texture(std::int64_t position, const char* name) {
  ListedEntry entry;
  entry.position = position;
  entry.name = name;
  entry.kind = EntryKind::Texture;
  entry.header = TextureHeader{32, 2};
  entry.lengthField = entry.dataBytes = entry.available = 12;
  return entry;
}

TEST(ListReport, CountsEntriesAndWarningsAndSaysACutTag) {
  ListResult result{"user.mod", {}};
  result.listing.libraryBytes = 35;
  result.listing.entries.push_back(texture(1, "D1.org"));
  // Positions count from 1, so 31 to 35 in a library of 35 bytes are the 5 characters of the cut
  // tag.
  result.listing.cutTagPosition = 31;
  result.listing.cutTag = ">D4.o";
  EXPECT_EQ(listText(result),
            "user.mod: 1 entry in 35 bytes\n"
            "  position  name          kind and size       data\n"
            "         1  D1.org        texture 4 x 2       complete\n"
            "  warning: the library ends inside a tag: \">D4.o\" at position 31 holds 5 of the 14 bytes of a tag, and "
            "the lookup never finds a tag cut short\n"
            "1 warning\n");
  result.listing.entries.push_back(texture(31, "D2.org"));
  result.listing.entries.back().warnings = {"one", "two"};
  // With the cut tag gone, the 2 warnings counted below are those of the second entry alone.
  result.listing.cutTagPosition.reset();
  const std::string text = listText(result);
  EXPECT_EQ(text.substr(0, text.find('\n')), "user.mod: 2 entries in 35 bytes");
  // Starting at size - 2 skips the final line break, so rfind meets the one before the last line
  // and substr returns that line whole.
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "2 warnings\n");
  EXPECT_EQ(exitStatus(result), 0);
}

// An empty library (one that is not there yet is refused before) says its size and nothing else.
TEST(ListReport, AnEmptyLibraryIsOneLine) {
  const ListResult result{"new.mod", {}};
  EXPECT_EQ(listText(result), "new.mod: 0 entries in 0 bytes\n");
}

TEST(ListReport, JsonGivesNullWhereThereIsNothingToSay) {
  ListResult result{"user.mod", {}};
  ListedEntry colour;
  colour.position = 1;
  colour.name = "color1.org";
  colour.lengthField = colour.dataBytes = 3;
  // One byte available of the 3 the entry needs, which is why complete is false below.
  colour.available = 1;
  colour.insideOf = 40;
  result.listing.entries = {colour, texture(22, "D1.org")};
  const test::JsonParse parsed = test::parseJson(listJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  const test::JsonValue& first = (*parsed.value)["entries"][0];
  EXPECT_EQ(first["kind"].string(), "colour");
  EXPECT_TRUE(first["width"].isNull());
  EXPECT_TRUE(first["height"].isNull());
  EXPECT_FALSE(first["complete"].boolean());
  EXPECT_EQ(first["insideOf"].integer(), 40);
  const test::JsonValue& second = (*parsed.value)["entries"][1];
  EXPECT_EQ(second["width"].integer(), 4);
  EXPECT_TRUE(second["insideOf"].isNull());
  EXPECT_TRUE((*parsed.value)["cutTag"].isNull());
  // No warnings is an empty array, unlike the single values, which become null.
  EXPECT_TRUE((*parsed.value)["warnings"].array().empty());
}

}  // namespace
}  // namespace greltix::authoring
