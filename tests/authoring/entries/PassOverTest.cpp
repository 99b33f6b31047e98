// SPDX-License-Identifier: MIT
#include "authoring/entries/PassOver.h"

#include <gtest/gtest.h>

#include <string>

#include "run/CopyRun.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

// The outcome of one item run alone by the program on a small level.
PatchOutcome outcomeOf(ByteView library, bool colour) {
  const ByteString level(8 + 256 * 4, 'a');
  const SetItem items[] = {{ByteString(colour ? "color1" : "D1"), colour}};
  return runOnCopy(items, ByteView(level), library).items.front().outcome;
}

// A pair is one 257-byte row or 1001 colour bytes, the note repeated, on both sides.
TEST(PassOver, TheDataIsARowOrARunOneByteTooLongForTheSearch) {
  const ByteString texture = passOverData(false);
  ASSERT_EQ(texture.size(), 4u + 257u);
  EXPECT_EQ(test::int16Bytes(1), texture.substr(2, 2)) << "one row";
  EXPECT_EQ(texture.substr(4, 9), "pass-over");
  EXPECT_EQ(passOverData(true).size(), 1001u);
  const ByteString entry = passOverEntry("D1.org", false);
  EXPECT_EQ(entry, test::entryHead("D1.org", 261) + texture);
  EXPECT_TRUE(startsAsPassOver(texture + "what follows", false));
  EXPECT_FALSE(startsAsPassOver(texture, true));
}

// Only the pass-over's own bytes pass over: an author's row that is merely
// too wide never applies, the same, but is no pass-over.
TEST(PassOver, AnOutcomeIsAPassOverForThePairsOwnBytesAlone) {
  const ByteString pair = passOverEntry("D1.org", false) + passOverEntry("D1.mod", false);
  EXPECT_TRUE(passesOver(outcomeOf(pair, false), pair));
  const ByteString colours = passOverEntry("color1.org", true) + passOverEntry("color1.mod", true);
  EXPECT_TRUE(passesOver(outcomeOf(colours, true), colours));

  const ByteString wide =
      test::textureEntry("D1.org", {ByteString(257, 'x')}) + test::textureEntry("D1.mod", {ByteString(257, 'x')});
  EXPECT_FALSE(passesOver(outcomeOf(wide, false), wide));
  const ByteString found = test::textureEntry("D1.org", {"aaaa"}) + test::textureEntry("D1.mod", {"bbbb"});
  EXPECT_FALSE(passesOver(outcomeOf(found, false), found));
}

}  // namespace
}  // namespace greltix::authoring
