// SPDX-License-Identifier: MIT
// Whether an edited library gives every other name what it gave before.

#include "authoring/entries/SameLookups.h"

#include <gtest/gtest.h>

#include "library/EntryFormat.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::textureEntry;

std::optional<ByteString> changed(const ByteString& before, const ByteString& after,
                                  const std::set<ByteString>& except = {}) {
  return changedLookup(before, listLibrary(before), after, except);
}

TEST(SameLookups, NamesTheFirstNameWhoseDataOrLengthChanged) {
  const ByteString d1 = textureEntry("D1.org", {"ab"}), colour = colourEntry("color1.org", "rgb");
  // Moved is the same: the lookup finds the same length and data elsewhere.
  EXPECT_EQ(changed(d1 + colour, colour + d1), std::nullopt);
  EXPECT_EQ(changed(d1 + colour, d1 + colourEntry("color1.org", "rgX")), ByteString("color1.org"));
  EXPECT_EQ(changed(d1 + colour, d1 + colourEntry("color1.org", "rgbb")), ByteString("color1.org"));
  EXPECT_EQ(changed(d1 + colour, colour), ByteString("D1.org"));
  // The edit's own names are not compared.
  EXPECT_EQ(changed(d1 + colour, colour, {entryformat::lookupTag("d1.ORG")}), std::nullopt);
}

}  // namespace
}  // namespace greltix::authoring
