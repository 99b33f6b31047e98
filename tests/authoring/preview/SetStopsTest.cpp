// SPDX-License-Identifier: MIT
// Where each set's run stops on a library, as check reads it, and what an
// edit does to it: a set made to stop at an item, made to stop earlier,
// mended; an edit that moves no stop says nothing; the text and the JSON
// of the changes.

#include "authoring/preview/SetStops.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "run/ModificationSet.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

// Both entries of every item of the five sets, each name once, but those left out.
ByteString libraryWithout(const std::set<std::string>& left) {
  // Sets share items, so `named` lets an entry in only the first time its name comes up. The .org
  // and .mod of an item get the same bytes, since these tests turn on which entries exist and not
  // on what they hold.
  ByteString library;
  std::set<ByteString> named;
  for (const SetInfo& set : allSets()) {
    for (const SetItem& item : setItems(set.id)) {
      for (const ByteString& name : {item.orgName(), item.modName()}) {
        if (left.contains(name) || !named.insert(name).second) continue;
        library += item.colour ? test::colourEntry(name, "rgbrgb") : test::textureEntry(name, {"aaaa", "bbbb"});
      }
    }
  }
  return library;
}

TEST(SetStopsTest, AWholeLibraryStopsNoSetAndAMissingEntryStopsThoseThatNeedIt) {
  for (const SetStop& stop : setStops(libraryWithout({}), "user.mod")) {
    // The message is evaluated only when the expectation fails, which is when `item` holds a value
    // to dereference.
    EXPECT_FALSE(stop.item) << stop.set.option << " stops at " << *stop.item;
  }
  const std::vector<SetStop> stops = setStops(libraryWithout({"D9.org"}), "user.mod");
  // There is one SetStop for each set, stopping or not. Without this check an empty result would
  // pass the loop below with nothing compared.
  ASSERT_EQ(stops.size(), 5u);
  for (const SetStop& stop : stops) {
    bool needs = false;
    // The expectation comes from the set's own items, so it follows the set tables if D9 joins or
    // leaves a set.
    for (const SetItem& item : setItems(stop.set.id)) needs = needs || item.name == "D9";
    EXPECT_EQ(stop.item.has_value(), needs) << stop.set.option;
    // A set without D9 has an empty `item`, which must not be dereferenced below.
    if (!needs) continue;
    EXPECT_EQ(*stop.item, "D9");
    EXPECT_EQ(stop.reason, "D9.org is not in user.mod");
    EXPECT_EQ(stop.failureCode, failure::kStop);
  }
}

struct EditCase {
  const char* name;
  std::set<std::string> before, after;  ///< the entries each library lacks
  std::string text;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class StopChangesTest : public testing::TestWithParam<EditCase> {};

// Both libraries are built by the same function, so the entries they lack are the only difference
// an edit can show.
TEST_P(StopChangesTest, SayWhereEachSetThatTheEditMovesNowStops) {
  const EditCase& c = GetParam();
  const std::vector<StopChange> changes = stopChanges(libraryWithout(c.before), libraryWithout(c.after), "user.mod");
  EXPECT_EQ(stopChangesText(changes), c.text);
}

// The texts cover the three kinds of change: a new stop, a stop moved to another item, and a stop
// gone. In AnEarlierEntryTakenAway, /T and /P already stopped at D9, so their lines say "not at
// D9"; /S ran through before and stops only for want of D1.mod, so its line names no former stop.
// A set whose stop stays at the same item has no line.
const std::vector<EditCase> kCases = {EditCase{"AnEntryTakenAway",
                                               {},
                                               {"D9.org"},
                                               "greltix /T now stops at D9: D9.org is not in user.mod\n"
                                               "greltix /P now stops at D9: D9.org is not in user.mod\n"},
                                      EditCase{"AnEarlierEntryTakenAway",
                                               {"D9.org"},
                                               {"D9.org", "D1.mod"},
                                               "greltix /T now stops at D1, not at D9: D1.mod is not in user.mod\n"
                                               "greltix /P now stops at D1, not at D9: D1.mod is not in user.mod\n"
                                               "greltix /S now stops at D1: D1.mod is not in user.mod\n"},
                                      EditCase{"TheMissingEntryAdded",
                                               {"D9.org"},
                                               {},
                                               "greltix /T no longer stops (it stopped at D9)\n"
                                               "greltix /P no longer stops (it stopped at D9)\n"},
                                      // The run stops at D9 before and after: no stop moved, whatever the reason now.
                                      EditCase{"TheOtherSideTakenAwayToo", {"D9.org"}, {"D9.org", "D9.mod"}, ""},
                                      EditCase{"NothingChanged", {}, {}, ""}};

INSTANTIATE_TEST_SUITE_P(Edits, StopChangesTest, testing::ValuesIn(kCases), testing::PrintToStringParamName());

// The edit puts D9.org back and takes D1.mod away. /T and /P therefore move from D9 to D1, and /S
// goes from no stop to D1, which makes three changes.
TEST(StopChangesJsonTest, EachChangeWithItsSetItsStopsAndWhyItStopsNow) {
  JsonWriter json;
  // writeStopChanges adds its "stops" key to an object that the caller has opened, and the caller
  // must close that object before the text is parsed.
  json.beginObject();
  writeStopChanges(json, stopChanges(libraryWithout({"D9.org"}), libraryWithout({"D1.mod"}), "user.mod"));
  json.endObject();
  const test::JsonParse parsed = test::parseJson(json.text());
  // An assertion and not an expectation, because the next lines dereference the value.
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& stops = (*parsed.value)["stops"].array();
  ASSERT_EQ(stops.size(), 3u) << json.text();
  EXPECT_EQ(stops[0]["option"].string(), "/T");
  EXPECT_EQ(stops[0]["name"].string(), "Totale");
  EXPECT_EQ(stops[0]["before"].string(), "D9");
  EXPECT_EQ(stops[0]["now"].string(), "D1");
  EXPECT_EQ(stops[0]["reason"].string(), "D1.mod is not in user.mod");
  EXPECT_EQ(stops[0]["failure"].integer(), failure::kStop);
  EXPECT_EQ(stops[2]["option"].string(), "/S");
  // /S did not stop before the edit, so its "before" is null, while /T above has both sides.
  EXPECT_TRUE(stops[2]["before"].isNull());

  // The opposite edit: the after library is whole, so "before" keeps D9 and everything that
  // describes a present stop is null. The keys are still looked up as values, where the text form
  // has its own sentence for a stop that is gone.
  JsonWriter mended;
  mended.beginObject();
  writeStopChanges(mended, stopChanges(libraryWithout({"D9.org"}), libraryWithout({}), "user.mod"));
  mended.endObject();
  const test::JsonParse again = test::parseJson(mended.text());
  ASSERT_TRUE(again.value) << again.error;
  const test::JsonValue& first = (*again.value)["stops"].array().front();
  EXPECT_EQ(first["before"].string(), "D9");
  EXPECT_TRUE(first["now"].isNull());
  EXPECT_TRUE(first["reason"].isNull());
  EXPECT_TRUE(first["failure"].isNull());
}

}  // namespace
}  // namespace greltix::authoring
