// SPDX-License-Identifier: MIT
#include "platform/DirectoryLookup.h"

#include <gtest/gtest.h>

#include <ostream>

namespace greltix {
namespace {

// Which entry a level names, among entries with short names beside their
// long ones; the hosts' own tests cover the rest of the lookup on disk.
struct ChoiceCase {
  const char* label;
  std::vector<HostEntry> entries;  // path: what the test expects back
  ByteString level;                // as the caller spelled it
  HostPath chosen;                 // "" for none
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.label; }

class ChooseEntry : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseEntry, TakesTheFoldOfTheNameFirstAndAShortNameOnlyAfterIt) {
  const ChoiceCase& c = GetParam();
  const NameLevel level{*foldLevel(c.level, true, Wildcards::Refused), *foldLevel(c.level, false, Wildcards::Refused)};
  const HostEntry* chosen = chooseEntry(c.entries, level);
  EXPECT_EQ(chosen == nullptr ? HostPath{} : chosen->path, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChooseEntry,
    testing::Values(
        ChoiceCase{
            "AShortNameFindsItsEntry", {{"level1_backup.phd", "LEVEL1~1.PHD", "backup"}}, "level1~1.phd", "backup"},
        ChoiceCase{"ANameFoldingToTheLevelBeatsAnotherEntrysShortName",
                   {{"level1_backup.phd", "LEVEL1~1.PHD", "backup"}, {"Level1~1.phd", "", "named"}},
                   "LEVEL1~1.PHD",
                   "named"},
        ChoiceCase{"ExactSpellingBeatsTheSmallest",
                   {{"USER.MOD", "", "upper"}, {"user.mod", "", "lower"}},
                   "user.mod",
                   "lower"},
        ChoiceCase{
            "OtherwiseTheSmallestName", {{"user.mod", "", "lower"}, {"User.Mod", "", "mixed"}}, "USER.mod", "mixed"},
        ChoiceCase{"AShortNameMatchesOnlyAsAWhole", {{"level1_backup.phd", "LEVEL1~1.PHD", "backup"}}, "level1~1", ""},
        ChoiceCase{"NothingFoldsToTheLevel", {{"user.mox", "", "x"}, {"x.mod", "USER.MOD.X", "y"}}, "user.mod", ""}),
    [](const testing::TestParamInfo<ChoiceCase>& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace greltix
