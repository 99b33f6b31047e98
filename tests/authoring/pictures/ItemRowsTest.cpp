// SPDX-License-Identifier: MIT
// The rows the pictures take from the run's record of an item: each write
// with its 1-based position and the bytes it overwrote and wrote, whole
// only where the record holds every byte.

#include "authoring/pictures/ItemRows.h"

#include <gtest/gtest.h>

namespace greltix::authoring {
namespace {

TEST(ItemRowsTest, EachWriteIsARowWithItsBytesBeforeAndAfter) {
  PreviewRun result;
  ItemPreview& block = result.items.emplace_back();
  block.item = {"D1", false};
  block.writes = {{"level", 8, 4}, {"level", 264, 4}, {"level", 520, 4}};
  block.overwritten = {"abcd", "efgh", "ij"};  // the last one's record is short
  block.written = {"ABCD", "EFGH", "IJKL"};
  ItemPreview& colour = result.items.emplace_back();
  colour.item = {"color\x01", true};
  colour.writes = {{"level", 1000, 3}};
  const std::vector<ItemRows> rows = runRows(result);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "D1");
  EXPECT_FALSE(rows[0].colour);
  ASSERT_EQ(rows[0].rows.size(), 3u);
  EXPECT_EQ(rows[0].rows[1].position, 265);
  EXPECT_EQ(rows[0].rows[1].length, 4);
  EXPECT_EQ(rows[0].rows[1].before, "efgh");
  EXPECT_EQ(rows[0].rows[1].after, "EFGH");
  EXPECT_TRUE(rows[0].rows[0].whole());
  EXPECT_FALSE(rows[0].rows[2].whole());
  EXPECT_EQ(rows[0].bytesWritten(), 12);
  EXPECT_NE(rows[1].name, "color\x01") << "names are printable";
  EXPECT_TRUE(rows[1].colour);
  ASSERT_EQ(rows[1].rows.size(), 1u);
  EXPECT_EQ(rows[1].rows[0].position, 1001);
  EXPECT_FALSE(rows[1].rows[0].whole()) << "no bytes recorded";
}

}  // namespace
}  // namespace greltix::authoring
