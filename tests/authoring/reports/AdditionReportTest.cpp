// SPDX-License-Identifier: MIT
// The line both add commands start their report with, and the exit status
// of an addition.

#include "authoring/reports/AdditionReport.h"

#include <gtest/gtest.h>

namespace greltix::authoring {
namespace {

TEST(AdditionReport, SaysAddedOrReplacedAndANewFile) {
  Addition addition{"my.mod", true, "D1.org", false, 1, true, {}, {}};
  EXPECT_EQ(additionText(addition), "added \"D1.org\" in my.mod (a new file) at position 1");
  addition.newFile = false;
  addition.replaced = true;
  addition.position = 40;
  EXPECT_EQ(additionText(addition), "replaced \"D1.org\" in my.mod at position 40");
  EXPECT_EQ(additionStatus(addition), 0);
  addition.written = false;
  EXPECT_EQ(additionStatus(addition), 1);
}

}  // namespace
}  // namespace greltix::authoring
