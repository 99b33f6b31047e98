// SPDX-License-Identifier: MIT
// A text file of colours for add-colour --colours: the two forms of a
// colour, comments and blank lines, and every refusal with its line.

#include "authoring/images/ColourList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

// One row of the table. An empty problem marks a text that must be read, so only colours is
// compared; a filled one marks a refusal, so only line and problem are. A refused row therefore
// leaves colours empty.
struct ListCase {
  const char* name;
  std::string text;
  std::vector<Rgb6> colours;  ///< when it is read
  std::size_t line = 0;       ///< when it is refused
  std::string problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListCase; without it a failure would print the row's raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class ColourListTest : public testing::TestWithParam<ListCase> {};

TEST_P(ColourListTest, ReadsTheColoursOrSaysWhichLineIsWrong) {
  const ListCase& c = GetParam();
  const auto read = readColourList(c.text);
  if (c.problem.empty()) {
    // The message is evaluated only when the assertion fails, so its std::get does not throw on a
    // list that was read.
    ASSERT_TRUE(std::holds_alternative<std::vector<Rgb6>>(read)) << std::get<ColourListError>(read).problem;
    EXPECT_EQ(std::get<std::vector<Rgb6>>(read), c.colours);
  } else {
    // An ASSERT, since going on with a list that was read would make the std::get calls below
    // throw.
    ASSERT_TRUE(std::holds_alternative<ColourListError>(read));
    EXPECT_EQ(std::get<ColourListError>(read).line, c.line);
    EXPECT_EQ(std::get<ColourListError>(read).problem, c.problem);
  }
}

// The common tail of several refusals. Problems are compared whole, so a change of the reader's
// wording must be made here too.
const char kForms[] = "a colour is R G B, three 6-bit values (0 to 63), or #RRGGBB";

// The lambda turns each row's name into part of a test name, so names must be unique and hold only
// letters, digits or underscores. Some rows fix which check wins: "1 2 3 red" is refused for its 4
// values, not for the word, and 0063 is refused though it equals 63. In #FF8000, 80 is 128, and
// 128 * 63 / 255 = 31.6 gives 32.
INSTANTIATE_TEST_SUITE_P(
    Lists, ColourListTest,
    testing::Values(
        ListCase{"SixBitValues", "63 0 0\n0 63 0\n", {{63, 0, 0}, {0, 63, 0}}, 0, ""},
        // #10823F: 16 -> 4 (16.0 * 63 / 255 = 3.95), 130 -> 32, 63 -> 16 (15.6).
        ListCase{"HexInEitherCase", "#FF8000\n#10823f\n", {{63, 32, 0}, {4, 32, 16}}, 0, ""},
        ListCase{"BlanksTabsCommasAndCrLf", "  1\t2 ,3  \r\n4,5,6\r\n", {{1, 2, 3}, {4, 5, 6}}, 0, ""},
        ListCase{"CommentsAndBlankLines",
                 "# warm reds\n\n##\n#\n12 30 5  # dark red\n#FF0000 # red\n   \n",
                 {{12, 30, 5}, {63, 0, 0}},
                 0,
                 ""},
        ListCase{"NoFinalLineEnd", "7 8 9", {{7, 8, 9}}, 0, ""},
        ListCase{"ByteOrderMarkFirst", "\xEF\xBB\xBF#FF0000\r\n1 2 3\r\n", {{63, 0, 0}, {1, 2, 3}}, 0, ""},
        // Only the file's first bytes may be the mark.
        ListCase{"ByteOrderMarkLater",
                 "1 2 3\n\xEF\xBB\xBF"
                 "4 5 6\n",
                 {},
                 2,
                 "\"\\xEF\\xBB\\xBF4\" is not a number; " + std::string(kForms)},
        ListCase{"ValueOutOfRange", "1 2 3\n\n63 64 0\n", {}, 3, "64 is not a 6-bit value (0 to 63)"},
        ListCase{"LongNumber", "0 0 0063\n", {}, 1, "0063 is not a 6-bit value (0 to 63)"},
        ListCase{"TwoValues", "1 2\n", {}, 1, "2 values, not 3; " + std::string(kForms)},
        ListCase{"FourValues", "1 2 3 4\n", {}, 1, "4 values, not 3; " + std::string(kForms)},
        ListCase{"NegativeValue", "# c\n1 -2 3\n", {}, 2, "\"-2\" is not a number; " + std::string(kForms)},
        ListCase{"WordAfterAColour", "1 2 3 red\n", {}, 1, "4 values, not 3; " + std::string(kForms)},
        ListCase{"FiveHexDigits", "#FF800\n", {}, 1, "\"#FF800\" is not a colour: #RRGGBB takes six hex digits"},
        ListCase{"NotHex", "#FF80G0\n", {}, 1, "\"#FF80G0\" is not a colour: #RRGGBB takes six hex digits"},
        // Not a comment: "#" is followed by a letter, so it is a mistyped colour.
        ListCase{"HashWord", "#red\n", {}, 1, "\"#red\" is not a colour: #RRGGBB takes six hex digits"},
        ListCase{
            "TextAfterHex", "#FF0000 red\n", {}, 1, "\"#FF0000 red\" is not a colour: #RRGGBB takes six hex digits"},
        ListCase{"UnprintableByte", "1 2 \x01\n", {}, 1, "\"\\x01\" is not a number; " + std::string(kForms)},
        ListCase{"OnlyComments", "# nothing\n\n", {}, 0, "it holds no colour; " + std::string(kForms) + ", one a line"},
        ListCase{"Empty", "", {}, 0, "it holds no colour; " + std::string(kForms) + ", one a line"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::authoring
