// SPDX-License-Identifier: MIT
// An entry as the program's lookup finds it, and why it reads as missing:
// the one reading of a length field of 0 that list, check and rename share.

#include "authoring/entries/EntryFacts.h"

#include <gtest/gtest.h>

#include <ostream>

#include "library/FileNumbers.h"
#include "library/LibraryView.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::entryHead;

EntryFacts facts(const ByteString& library, ByteView name) {
  LibraryView view(library);
  return findNamedEntry(view, file::kOrgLibrary, name);
}

TEST(EntryFacts, FindsTheFirstTagOfTheNameInAnyLetterCase) {
  const ByteString library = colourEntry("color1.org", "rgb") + colourEntry("COLOR1.ORG", "xyz");
  const EntryFacts found = facts(library, "Color1.Org");
  EXPECT_TRUE(found.present());
  EXPECT_EQ(found.length, 3);
  EXPECT_EQ(found.tagPosition, 1);
  EXPECT_EQ(found.dataPosition, 19);
  EXPECT_EQ(found.bytesAfter, static_cast<std::int64_t>(library.size()) - 18);
  EXPECT_EQ(found.data(library).substr(0, 3), "rgb");
  EXPECT_EQ(firstTagPosition(library, "color1.ORG"), 1);
  EXPECT_EQ(firstTagPosition(library, "color2.org"), std::nullopt);
}

// Each way the lookup gives 0, as the messages say it.
TEST(EntryFacts, SaysWhyTheLookupReadsAnEntryAsMissing) {
  const struct {
    ByteString library;
    const char* why;
  } cases[] = {
      {colourEntry("color1.org", "rgb"), "D1.org is not in lib.mod"},
      // The lookup stops at the first tag: a length field of 0 there hides a later entry.
      {colourEntry("x.org", "a") + entryHead("D1.org", 0) + colourEntry("D1.org", "rgb"),
       "D1.org has a length field of 0, which reads as missing (tag at position 20)"},
      {entryHead("D1.org", 0).substr(0, 16),
       "D1.org's length field is cut short by the end of lib.mod (tag at position 1)"},
  };
  for (const auto& c : cases) {
    const EntryFacts found = facts(c.library, "D1.org");
    EXPECT_FALSE(found.present()) << c.why;
    EXPECT_EQ(found.whyMissing("lib.mod"), c.why);
  }
}

}  // namespace
}  // namespace greltix::authoring

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::entryHead;

struct FactsCase {
  const char* label;
  ByteString library;
  ByteString name;
  bool toldByTheOutcome;  ///< the outcome's FoundEntry holds the facts
};

void PrintTo(const FactsCase& c, std::ostream* out) { *out << c.label; }

class EntryFactsCases : public testing::TestWithParam<FactsCase> {};

// The facts taken from what a patch's lookup found are those of looking the
// entry up again, or none where the outcome cannot tell them.
TEST_P(EntryFactsCases, FromThePatchsLookupAreThoseOfTheLookup) {
  const FactsCase& c = GetParam();
  LibraryView view(c.library);
  const LibraryLookup lookup = view.find(c.name);
  LibraryView again(c.library);
  const EntryFacts looked = findNamedEntry(again, file::kOrgLibrary, c.name);
  // What a patch's outcome holds after its lookup: where it left the file, read whole or not.
  const FoundEntry found{c.name, lookup.lengthField, view.files().currentPosition(file::kOrgLibrary), 0};
  const auto facts = factsFoundBy(found, c.library);
  ASSERT_EQ(facts.has_value(), c.toldByTheOutcome);
  if (!facts) return;
  EXPECT_EQ(facts->name, looked.name);
  EXPECT_EQ(facts->length, looked.length);
  EXPECT_EQ(facts->tagPosition, looked.tagPosition);
  EXPECT_EQ(facts->lengthCutShort, looked.lengthCutShort);
  EXPECT_EQ(facts->dataPosition, looked.dataPosition);
  EXPECT_EQ(facts->bytesAfter, looked.bytesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryFactsCases,
    testing::Values(FactsCase{"Found", ByteString(40, '.') + colourEntry("c1.org", "abc") + "tail", "c1.org", true},
                    FactsCase{"FoundLast", colourEntry("c1.org", "abc"), "c1.org", true},
                    // The lookup leaves the library at its end, whole field or not.
                    FactsCase{"LengthFieldLast", entryHead("c1.org", 3), "c1.org", false},
                    FactsCase{"LengthFieldCutShort", entryHead("c1.org", 0x30303).substr(0, 16), "c1.org", false},
                    FactsCase{"LengthFieldZero", entryHead("c1.org", 0) + "abc", "c1.org", false},
                    FactsCase{"Missing", colourEntry("c2.org", "abc"), "c1.org", false}),
    [](const testing::TestParamInfo<FactsCase>& test) { return test.param.label; });

}  // namespace
}  // namespace greltix::authoring
