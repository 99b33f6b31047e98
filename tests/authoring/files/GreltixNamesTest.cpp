// SPDX-License-Identifier: MIT
// blankInName: a name with a blank anywhere is one greltix cannot be given,
// and the warning says what greltix's command line would take instead.

#include "authoring/files/GreltixNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace greltix::authoring {
namespace {

TEST(GreltixNamesTest, ANameWithABlankIsCutWhereGreltixCutsIt) {
  const struct {
    std::string name;
    std::optional<std::string> taken;  ///< what greltix would take; nullopt: no warning
  } cases[] = {
      {"LEVEL1.PHD", std::nullopt},
      {"data\\level1.phd", std::nullopt},
      {"my level.phd", "MY"},
      {"Tomb Raider/LEVEL1.PHD", "TOMB"},
      // Blanks before the name are dropped, and those after it end it: greltix takes the rest.
      {" level1.phd", "LEVEL1.PHD"},
      {"level1.phd ", "LEVEL1.PHD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> warning = blankInName(c.name);
    if (!c.taken) {
      EXPECT_EQ(warning, std::nullopt);
      continue;
    }
    EXPECT_EQ(warning, "\"" + c.name +
                           "\" holds a blank, and greltix's command line ends a name at the first one: greltix "
                           "cannot be given this name (it would take \"" +
                           *c.taken + "\"); rename it without blanks");
  }
}

}  // namespace
}  // namespace greltix::authoring
