// SPDX-License-Identifier: MIT
// The sentence for an item that a second run of greltix writes again: a
// block's place on the pages with its position, a colour's position alone,
// and a block found before the first row by its position alone too.

#include "authoring/preview/PreviewText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

struct SecondRunCase {
  const char* name;
  const char* item;
  bool colour;
  std::int64_t position;
  std::string text;
};

void PrintTo(const SecondRunCase& c, std::ostream* out) { *out << c.name; }

class SecondRunTextTest : public testing::TestWithParam<SecondRunCase> {};

TEST_P(SecondRunTextTest, NamesThePlaceAsTheItemsKindHasOne) {
  const SecondRunCase& c = GetParam();
  SetItem item;
  item.name = c.item;
  item.colour = c.colour;
  EXPECT_EQ(secondRunText(item, c.position), c.text);
}

// Page 1 x 8 y 16: 9 + 65,536 + 16 * 256 + 8.
const std::vector<SecondRunCase> kCases = {
    SecondRunCase{"ABlockOnThePages", "D1", false, 69649,
                  "a second run of greltix writes D1 again at page 1 x 8 y 16 (position 69649)"},
    SecondRunCase{"TheFirstPixel", "D1", false, 9,
                  "a second run of greltix writes D1 again at page 0 x 0 y 0 (position 9)"},
    SecondRunCase{"ABlockBeforeTheFirstRow", "D2", false, 3, "a second run of greltix writes D2 again at position 3"},
    SecondRunCase{"AColour", "color1", true, 69649, "a second run of greltix writes color1 again at position 69649"}};

INSTANTIATE_TEST_SUITE_P(Places, SecondRunTextTest, testing::ValuesIn(kCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace greltix::authoring
