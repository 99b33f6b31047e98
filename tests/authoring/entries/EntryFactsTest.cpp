// SPDX-License-Identifier: MIT
// An entry as the program's lookup finds it, and why it reads as missing:
// the one reading of a length field of 0 that list, check and rename share.

#include "authoring/entries/EntryFacts.h"

#include <gtest/gtest.h>

#include "library/FileNumbers.h"
#include "run/MemoryRun.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::entryHead;

EntryFacts facts(const ByteString& library, ByteView name) {
  MemoryRun run(ByteView(), library);
  return findNamedEntry(run.files(), file::kOrgLibrary, library, name);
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
