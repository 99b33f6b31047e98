// SPDX-License-Identifier: MIT
// The sets as sets lists them: all five in order or one alone, each item
// with the items of other sets that look up its .org entry.

#include "authoring/tasks/SetsTask.h"

#include <gtest/gtest.h>

namespace greltix::authoring {
namespace {

TEST(SetsTask, ListsEverySetInOrderOrOneAlone) {
  const SetsResult all = listSets({});
  ASSERT_EQ(all.sets.size(), 5u);
  for (std::size_t i = 0; i < all.sets.size(); ++i) {
    EXPECT_EQ(all.sets[i].set.id, allSets()[i].id);
    EXPECT_EQ(all.sets[i].items.size(), setItems(allSets()[i].id).size());
  }
  for (const SetInfo& set : allSets()) {
    const SetsResult one = listSets({set.id});
    ASSERT_EQ(one.sets.size(), 1u) << set.name;
    EXPECT_EQ(one.sets[0].set.id, set.id);
  }
}

// R4L (Lunghi) looks up R4.org, as R4 of Totale and Sotto does; the sets
// are named once each, in their order; an item's own set is no sharer.
TEST(SetsTask, NamesTheItemsOfOtherSetsThatLookUpTheSameOrg) {
  const SetsResult lunghi = listSets({ModificationSetId::Lunghi});
  const ListedItem& r4l = lunghi.sets[0].items[0];
  ASSERT_EQ(r4l.item.name, "R4L");
  ASSERT_EQ(r4l.sharers.size(), 1u);
  EXPECT_EQ(r4l.sharers[0].item, "R4");
  EXPECT_EQ(r4l.sharers[0].sets, (std::vector<ByteView>{"Totale", "Sotto"}));

  const SetsResult totale = listSets({ModificationSetId::Totale});
  for (const ListedItem& item : totale.sets[0].items) {
    for (const OrgSharer& sharer : item.sharers) {
      EXPECT_NE(sharer.item, item.item.name) << "an item shares with itself";
      for (const ByteView set : sharer.sets) EXPECT_NE(set, "Totale");
    }
  }
}

}  // namespace
}  // namespace greltix::authoring
