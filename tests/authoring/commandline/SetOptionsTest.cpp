// SPDX-License-Identifier: MIT
// The sets as the tool presents them: their options select what greltix's
// own command line selects, in either case; at most one set option among a
// command's words, and no word of an option's form that is none of them;
// the kind of every entry name the sets' items look up, as the lookup
// folds it.

#include "authoring/commandline/SetOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "run/CommandLine.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {
namespace {

TEST(SetOptionsTest, EachOptionSelectsTheSetGreltixSelects) {
  const std::vector<std::string> usageOrder{"/T", "/P", "/S", "/L", "/G"};
  ASSERT_EQ(allSets().size(), usageOrder.size());
  for (std::size_t i = 0; i < usageOrder.size(); ++i) {
    const SetInfo& set = allSets()[i];
    EXPECT_EQ(set.option, usageOrder[i]);
    EXPECT_EQ(set.id, selectSet(set.option)) << set.option;
    EXPECT_EQ(setInfo(set.id).name, set.name);
    std::string lower(set.option);
    lower[1] = static_cast<char>(lower[1] - 'A' + 'a');
    EXPECT_EQ(setOption(std::string(set.option)), set.id);
    EXPECT_EQ(setOption(lower), set.id);
  }
  for (const std::string word : {"/X", "T", "/TT", "", "/", "-T"}) EXPECT_EQ(setOption(word), std::nullopt) << word;
}

TEST(SetOptionsTest, TakesOneSetOptionFromTheWords) {
  const WordsAndSet split = takeSetOption({"LEVEL1.PHD", "/l", "dir/x", "/"});
  EXPECT_EQ(split.words, (std::vector<std::string>{"LEVEL1.PHD", "dir/x", "/"}));
  EXPECT_EQ(split.set, ModificationSetId::Lunghi);
  EXPECT_EQ(takeSetOption({"a.mod"}).set, std::nullopt);

  const auto usageErrorOf = [](const std::vector<std::string>& words) {
    try {
      takeSetOption(words);
    } catch (const UsageError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(usageErrorOf({"/T", "a", "/p"}), "give one set option at most, not /T and /p");
  EXPECT_EQ(usageErrorOf({"/T", "/t"}), "give one set option at most, not /T and /t");
  EXPECT_EQ(usageErrorOf({"a", "/Q"}),
            "unknown option /Q; the set options are /T, /P, /S, /L, /G (Totale, Parziale, Sotto, Lunghi, Gym)");
  EXPECT_EQ(usageErrorOf({"/1"}),
            "unknown option /1; the set options are /T, /P, /S, /L, /G (Totale, Parziale, Sotto, Lunghi, Gym)");
}

TEST(SetOptionsTest, KnowsTheKindOfEveryNameTheSetsLookUp) {
  for (const SetInfo& set : allSets()) {
    for (const SetItem& item : setItems(set.id)) {
      const EntryKind kind = item.colour ? EntryKind::Colour : EntryKind::Texture;
      EXPECT_EQ(kindUsedBySets(item.orgName()), kind) << item.orgName();
      EXPECT_EQ(kindUsedBySets(item.modName()), kind) << item.modName();
    }
  }
  // Letter case folded as the lookup folds it; any other name is used by no set.
  EXPECT_EQ(kindUsedBySets("d1.ORG"), EntryKind::Texture);
  EXPECT_EQ(kindUsedBySets("COLOR1.mod"), EntryKind::Colour);
  for (const ByteString name : {"Q9.org", "D1.or", "D1", "color1.png", ""}) {
    EXPECT_EQ(kindUsedBySets(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace greltix::authoring
