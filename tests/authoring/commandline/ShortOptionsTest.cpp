// SPDX-License-Identifier: MIT
// withLongNames: a short name that stands alone as a word becomes its long
// one, up to the "--" that ends the options; nothing else changes.

#include "authoring/commandline/ShortOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

using Words = std::vector<std::string>;

TEST(ShortOptionsTest, WritesAShortNameThatStandsAloneAsItsLongOne) {
  const std::map<std::string, std::string> shortToLong{{"-o", "--output"}};
  const struct {
    Words words, long_;
  } cases[] = {
      {{"a", "-o", "x"}, {"a", "--output", "x"}},
      {{"-o", "-o"}, {"--output", "--output"}},
      {{"-ox", "-o=x", "-O", "--o", "o"}, {"-ox", "-o=x", "-O", "--o", "o"}},
      {{"-o", "--", "-o"}, {"--output", "--", "-o"}},
      {{"--", "--", "-o"}, {"--", "--", "-o"}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(withLongNames(c.words, shortToLong), c.long_);
}

}  // namespace
}  // namespace greltix::authoring
