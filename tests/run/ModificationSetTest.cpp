// SPDX-License-Identifier: MIT
#include "run/ModificationSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace greltix {
namespace {

// Checks the item lists of the modification sets at two levels: the raw sequence a
// ModificationSetReader yields, markers included, and the SetItem list that setItems makes of it.
// This helper drains a reader into owned strings and stops once it has stored kEndMarker, which is
// the loop's only exit, so each set must yield that marker.
std::vector<ByteString> itemsOf(ModificationSetId set) {
  ModificationSetReader reader(set);
  std::vector<ByteString> items;
  for (ByteView item = reader.nextItem();; item = reader.nextItem()) {
    items.emplace_back(item);
    if (item == kEndMarker) return items;
  }
}

struct SetCase {
  ModificationSetId set;
  // Holds the markers too: the colour marker before each colour name and the end marker last.
  std::vector<ByteString> items;
};

class ModificationSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(ModificationSetTest, YieldsItsItemsInOrderUpToItsOwnEndMarker) {
  EXPECT_EQ(itemsOf(GetParam().set), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModificationSetTest,
    testing::Values(
        SetCase{ModificationSetId::Totale,
                {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8",  "R1",     "R2",  "R3",     "R4",
                 "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4", ">C<", "color1", ">C<", "color2", ">X<"}},
        SetCase{ModificationSetId::Parziale,
                {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2", ">C<", "color1", ">X<"}},
        SetCase{ModificationSetId::Sotto,
                {"D1", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L3", "L4", ">C<", "color2", ">X<"}},
        SetCase{ModificationSetId::Lunghi, {"R4L", "R5L", "R6L", "R7L", ">X<"}},
        SetCase{ModificationSetId::Gym, {"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3", ">X<"}}));

TEST(SetItems, AreThePatchesOfTheSetAndTheColourNamesAfterTheirMarkers) {
  const std::vector<SetItem> parziale = setItems(ModificationSetId::Parziale);
  // Parziale yields 12 raw entries; without its one colour marker and its end marker, 10 remain.
  ASSERT_EQ(parziale.size(), 10u);
  EXPECT_EQ(parziale.front(), (SetItem{"D1", false}));
  EXPECT_EQ(parziale.back(), (SetItem{"color1", true}));
  const std::vector<SetItem> lunghi = setItems(ModificationSetId::Lunghi);
  ASSERT_EQ(lunghi.size(), 4u);
  // The trailing L of R4L is dropped for the source name only, so the long variant searches for
  // the same block as R4 but writes its own replacement.
  EXPECT_EQ(lunghi.front().orgName(), "R4.org");
  EXPECT_EQ(lunghi.front().modName(), "R4L.mod");
  EXPECT_EQ(parziale.back().orgName(), "color1.org");
}

}  // namespace
}  // namespace greltix
