// SPDX-License-Identifier: MIT
// A change applied already: an item greltix does not find whose .mod bytes,
// as the patch would write them, stand where its own search finds them (a
// colour's as many as the .org's count); none for an item found, or when
// the level lacks them too; and the sentences for it and for a pass-over.

#include "authoring/preview/ItemReading.h"

#include <gtest/gtest.h>

#include <string>

#include "run/CopyRun.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::textureEntry;

constexpr std::int64_t kRow = 256;
constexpr std::int64_t at(std::int64_t row, std::int64_t column) { return 8 + kRow * row + column; }

ByteString levelWith(std::int64_t position, const std::vector<ByteString>& block) {
  ByteString bytes(static_cast<std::size_t>(8 + kRow * 8), '.');
  for (std::size_t k = 0; k < block.size(); ++k) {
    bytes.replace(static_cast<std::size_t>(position - 1 + kRow * static_cast<std::int64_t>(k)), block[k].size(),
                  block[k]);
  }
  return bytes;
}

std::optional<std::int64_t> appliedIn(const SetItem& item, const ByteString& level, const ByteString& library) {
  const SetItem items[] = {item};
  const PatchOutcome outcome = runOnCopy(items, ByteView(level), library).items.front().outcome;
  return appliedAlreadyAt(outcome, library, OverlayFile(ByteView(level)));
}

const SetItem kD1{ByteString("D1"), false};
const SetItem kColour{ByteString("color1"), true};

TEST(ItemReadingTest, ABlockNotFoundWhoseModStandsIsAppliedAlready) {
  const ByteString library = textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"});
  EXPECT_EQ(appliedIn(kD1, levelWith(at(3, 5), {"xy", "zw"}), library), at(3, 5));
  // Found and replaced: nothing to read.
  EXPECT_EQ(appliedIn(kD1, levelWith(at(3, 5), {"ab", "cd"}), library), std::nullopt);
  // Neither side: not found, and not applied either; nor half of the .mod.
  EXPECT_EQ(appliedIn(kD1, levelWith(at(3, 5), {}), library), std::nullopt);
  EXPECT_EQ(appliedIn(kD1, levelWith(at(3, 5), {"xy", "zz"}), library), std::nullopt);
}

TEST(ItemReadingTest, AColoursModIsReadForAsManyBytesAsThePatchWrites) {
  ByteString level(3000, '.');
  level.replace(1499, 6, "RGBRGB");
  // The .org's count is 6: the .mod's first 6 bytes are what greltix writes.
  const ByteString library = colourEntry("color1.org", "rgbrgb") + colourEntry("color1.mod", "RGBRGBxx");
  EXPECT_EQ(appliedIn(kColour, level, library), 1500);
  const ByteString longer = colourEntry("color1.org", "rgbrgbrg") + colourEntry("color1.mod", "RGBRGBxx");
  EXPECT_EQ(appliedIn(kColour, level, longer), std::nullopt);
}

TEST(ItemReadingTest, TheSentences) {
  EXPECT_EQ(appliedAlreadyText(kD1, 9 + 65536 * 2 + 256 * 64 + 96),
            "D1.mod stands at page 2 x 96 y 64: this level already holds D1's change");
  EXPECT_EQ(appliedAlreadyText(kColour, 541065),
            "color1.mod stands at position 541065: this level already holds color1's change");
  EXPECT_EQ(passOverText(kD1), "a pass-over pair: greltix never finds D1.org and goes on");
}

}  // namespace
}  // namespace greltix::authoring
