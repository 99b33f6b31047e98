// SPDX-License-Identifier: MIT
#include "authoring/entries/EntryFacts.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/LibraryBytes.h"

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
