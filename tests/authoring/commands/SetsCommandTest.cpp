// SPDX-License-Identifier: MIT
// greltix-lib sets against the program's own set table: every set, every
// item in run order, its kind and the two names its patch looks up; and the
// README's table of the sets says the same.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"
#include "run/ModificationSet.h"
#include "support/JsonValue.h"

namespace greltix::test {
namespace {

// The option and name are typed out here as the expected values, while id leads to the program's
// own list of items through setItems().
struct KnownSet {
  ModificationSetId id;
  std::string option, name;
};

// The order counts: the JSON list and the README rows are compared with this table index by index,
// so a new set has to go in at the place where the program lists it.
const std::vector<KnownSet> kSets = {{ModificationSetId::Totale, "/T", "Totale"},
                                     {ModificationSetId::Parziale, "/P", "Parziale"},
                                     {ModificationSetId::Sotto, "/S", "Sotto"},
                                     {ModificationSetId::Lunghi, "/L", "Lunghi"},
                                     {ModificationSetId::Gym, "/G", "Gym"}};

TEST(SetsCommandTest, JsonListsTheProgramsSetsInRunOrder) {
  TempDir dir;
  const ProcessResult result = runLib(dir, {"sets", "--json"});
  EXPECT_EQ(exitOf(result), 0);
  EXPECT_EQ(result.standardError, "");
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& sets = (*parsed.value)["sets"].array();
  // Sizes are asserted before the loop because s indexes kSets as well; a longer list from the
  // command would read past its end. The items below are guarded the same way.
  ASSERT_EQ(sets.size(), kSets.size());
  for (std::size_t s = 0; s < sets.size(); ++s) {
    EXPECT_EQ(sets[s]["option"].string(), kSets[s].option);
    EXPECT_EQ(sets[s]["name"].string(), kSets[s].name);
    const std::vector<SetItem> items = setItems(kSets[s].id);
    const auto& listed = sets[s]["items"].array();
    ASSERT_EQ(listed.size(), items.size()) << kSets[s].name;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const SetItem& item = items[i];
      EXPECT_EQ(listed[i]["item"].string(), item.name);
      EXPECT_EQ(listed[i]["kind"].string(), item.colour ? "colour" : "texture");
      // The names the patches themselves form.
      EXPECT_EQ(listed[i]["org"].string(), item.colour ? colourOrgName(item.name) : textureOrgName(item.name));
      EXPECT_EQ(listed[i]["mod"].string(), item.colour ? colourModName(item.name) : textureModName(item.name));
    }
  }
}

TEST(SetsCommandTest, OneSetAsTextWithTheItemsThatShareAnOrg) {
  TempDir dir;
  // The option is given in lower case on purpose; the heading still prints it as /L. The whole
  // text is compared, so column widths and the closing notes on shared .org names are fixed too.
  const ProcessResult result = runLib(dir, {"sets", "/l"});
  EXPECT_EQ(exitOf(result), 0);
  EXPECT_EQ(result.standardOutput,
            "Lunghi (/L): 4 items, in the order greltix runs them\n"
            "  item    kind     .org          .mod\n"
            "  R4L     texture  R4.org        R4L.mod\n"
            "  R5L     texture  R5.org        R5L.mod\n"
            "  R6L     texture  R6.org        R6L.mod\n"
            "  R7L     texture  R7.org        R7L.mod\n"
            "  R4L looks up R4.org, as R4 (Totale, Sotto) does\n"
            "  R5L looks up R5.org, as R5 (Totale, Sotto) does\n"
            "  R6L looks up R6.org, as R6 (Totale, Sotto) does\n"
            "  R7L looks up R7.org, as R7 (Totale, Sotto) does\n");
  const ProcessResult all = runLib(dir, {"sets"});
  for (const KnownSet& set : kSets) {
    // For the full listing each set's heading is enough, such as "Lunghi (/L): 4 items", with the
    // count taken from the program's table.
    EXPECT_NE(all.standardOutput.find(set.name + " (" + set.option + "): " + std::to_string(setItems(set.id).size()) +
                                      " items"),
              std::string::npos);
  }
  // A word that names no set is a usage error, hence status 2.
  EXPECT_EQ(exitOf(runLib(dir, {"sets", "/X"})), 2);
}

// The README's table: "| Totale | `/T` | D1 D2 ... color2 |", a row a set.
TEST(SetsCommandTest, TheReadmeShowsTheSameTable) {
  std::ifstream readme(std::string(GRELTIX_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme) << "README.md";
  std::vector<std::string> rows;
  for (std::string line; std::getline(readme, line);) {
    for (const KnownSet& set : kSets) {
      // A row counts if the line starts with the set's name and option cells, so other mentions of
      // a set in the README are passed over. Rows are kept in file order.
      if (line.rfind("| " + set.name + " | `" + set.option + "` | ", 0) == 0) rows.push_back(line);
    }
  }
  // A missing or repeated row stops the test here, before rows is indexed. If one row is missing
  // and another doubled, the count agrees but the comparison below fails.
  ASSERT_EQ(rows.size(), kSets.size());
  for (std::size_t s = 0; s < kSets.size(); ++s) {
    // The opening ends without a space because each item brings its own in front. For Lunghi the
    // last cell becomes R4L R5L R6L R7L, followed by the closing bar.
    std::string expected = "| " + kSets[s].name + " | `" + kSets[s].option + "` |";
    for (const SetItem& item : setItems(kSets[s].id)) expected += " " + item.name;
    EXPECT_EQ(rows[s], expected + " |");
  }
}

}  // namespace
}  // namespace greltix::test
