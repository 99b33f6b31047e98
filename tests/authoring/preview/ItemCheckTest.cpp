// SPDX-License-Identifier: MIT
// What the program will do with one item's two entries, on small libraries
// made for each fate: ready, stopped by a missing entry or by a length field
// of 0 (which the lookup reads as missing, as list and rename say), skipped
// for headers that disagree, never applying for a row too long to find, and
// passing over; with the entries' places and a colour's warnings.

#include "authoring/preview/ItemCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "authoring/entries/PassOver.h"
#include "platform/Failure.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::entryHead;
using test::textureEntry;

const SetItem kD1{ByteString("D1"), false};
const SetItem kColour{ByteString("color1"), true};

ItemCheck checked(const SetItem& item, const ByteString& library) {
  return checkItem(item, library, "lib.mod", listLibrary(library));
}

struct FateCase {
  const char* name;
  SetItem item;
  ByteString library;
  ItemFate fate;
  std::string reason;  ///< a part of it; empty: none at all
};

void PrintTo(const FateCase& c, std::ostream* out) { *out << c.name; }

class ItemFateTest : public testing::TestWithParam<FateCase> {};

TEST_P(ItemFateTest, SaysWhatTheProgramDoesWithTheEntries) {
  const FateCase& c = GetParam();
  const ItemCheck check = checked(c.item, c.library);
  EXPECT_EQ(check.fate, c.fate) << check.reason;
  EXPECT_EQ(check.endsRun(), c.fate == ItemFate::Stops || c.fate == ItemFate::Fails);
  if (c.fate == ItemFate::Stops) {
    EXPECT_EQ(check.failureCode, failure::kStop);
  }
  if (c.reason.empty()) {
    EXPECT_EQ(check.reason, "");
  } else {
    EXPECT_NE(check.reason.find(c.reason), std::string::npos) << check.reason;
  }
}

const std::vector<FateCase> kCases = {
    FateCase{"Ready", kD1, textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"}), ItemFate::Ready,
             ""},
    FateCase{"OrgMissing", kD1, textureEntry("D1.mod", {"xy", "zw"}), ItemFate::Stops, "D1.org is not in lib.mod"},
    FateCase{"ModMissing", kD1, textureEntry("D1.org", {"ab", "cd"}), ItemFate::Stops, "D1.mod is not in lib.mod"},
    FateCase{"OrgOfLengthFieldZero", kD1, entryHead("D1.org", 0) + textureEntry("D1.mod", {"xy", "zw"}),
             ItemFate::Stops, "D1.org has a length field of 0, which reads as missing (tag at position 1)"},
    FateCase{"HeadersDisagree", kD1, textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xyz"}),
             ItemFate::Skipped, "the headers differ: D1.org is 2 x 2, D1.mod is 3 x 1; the patch skips the item"},
    FateCase{"RowTooLongToFind", kD1,
             textureEntry("D1.org", {ByteString(257, 'a')}) + textureEntry("D1.mod", {ByteString(257, 'b')}),
             ItemFate::NeverApplies, "rows of 257 bytes never fit in a level row of 256"},
    FateCase{"PassOverPair", kD1, passOverEntry("D1.org", false) + passOverEntry("D1.mod", false), ItemFate::PassesOver,
             "pass-over"},
    FateCase{"ColourReady", kColour, colourEntry("color1.org", "rgbrgb") + colourEntry("color1.mod", "RGBRGB"),
             ItemFate::Ready, ""},
    FateCase{"ColourModMissing", kColour, colourEntry("color1.org", "rgbrgb"), ItemFate::Stops,
             "color1.mod is not in lib.mod"}};

INSTANTIATE_TEST_SUITE_P(Fates, ItemFateTest, testing::ValuesIn(kCases), testing::PrintToStringParamName());

TEST(ItemCheckTest, NamesEachEntryWithItsShapeAndPlace) {
  const ByteString library = textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"});
  const ItemCheck check = checked(kD1, library);
  ASSERT_TRUE(check.org.tagPosition);
  EXPECT_EQ(*check.org.tagPosition, 1);
  EXPECT_EQ(check.entriesText(),
            "D1.org 2 x 2 at 1, D1.mod 2 x 2 at " + std::to_string(textureEntry("D1.org", {"ab", "cd"}).size() + 1));
  // Both are looked up before either header is read.
  EXPECT_EQ(checked(kD1, textureEntry("D1.mod", {"xy", "zw"})).entriesText(), "D1.org missing, D1.mod at 1");
}

TEST(ItemCheckTest, AColourModShorterThanTheOrgIsReadyWithAWarning) {
  // The .mod first: what follows it in the library is the .org.
  const ByteString library = colourEntry("color1.mod", "RGB") + colourEntry("color1.org", "rgbrgb");
  const ItemCheck check = checked(kColour, library);
  EXPECT_EQ(check.count, 6);
  ASSERT_FALSE(check.warnings.empty());
  EXPECT_NE(check.warnings.front().find(
                "color1.mod has 3 bytes, the patch writes 6: the last 3 come from whatever follows it in lib.mod"),
            std::string::npos)
      << check.warnings.front();
}

}  // namespace
}  // namespace greltix::authoring
