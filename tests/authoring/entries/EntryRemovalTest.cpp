// SPDX-License-Identifier: MIT
// Taking entries out of a library's bytes: every entry of a name's tag goes,
// what lies between entries stays, and what would damage the library or
// change another name's lookup is refused whole.

#include "authoring/entries/EntryRemoval.h"

#include <gtest/gtest.h>

#include "authoring/commandline/CommandErrors.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using namespace std::string_literals;
using test::colourEntry;
using test::entryHead;
using test::textureEntry;

ToolFile library(ByteString bytes) {
  ToolFile file;
  file.role = FileRole::Library;
  file.shown = "lib.mod";
  file.bytes = std::move(bytes);
  return file;
}

TEST(EntryRemoval, TakesEveryEntryOfTheTagAndLeavesWhatLiesBetween) {
  const ByteString note = "; a note\r\n"s;
  const ByteString bytes =
      textureEntry("D1.org", {"ab"}) + note + colourEntry("color1.org", "rgb") + textureEntry("d1.ORG", {"cd"});
  const Removal removal = removeEntries(library(bytes), {"D1.ORG"});
  ASSERT_EQ(removal.removed.size(), 2u);
  EXPECT_EQ(removal.removed[0].name, "D1.org");
  EXPECT_EQ(removal.removed[0].bytes, 24);
  EXPECT_EQ(removal.removed[1].position, static_cast<std::int64_t>(24 + note.size() + 21) + 1);
  EXPECT_EQ(removal.library, note + colourEntry("color1.org", "rgb"));
  EXPECT_EQ(removal.entriesLeft, 1);
}

TEST(EntryRemoval, RefusesWhatCannotGoWithoutDamage) {
  const struct {
    const char* name;
    ByteString bytes;
    std::vector<ByteString> names;
    const char* message;
    bool usage;
  } cases[] = {
      {"NotThere", textureEntry("D1.org", {"ab"}), {"D2.org"}, "D2.org is not in lib.mod; nothing was removed", false},
      {"NamedTwice", textureEntry("D1.org", {"ab"}), {"D1.org", "d1.ORG"}, "\"d1.ORG\" is named twice", true},
      {"InsideAnotherEntry",
       colourEntry("color2.org", entryHead("D1.org", 4) + "abcd") + textureEntry("D1.org", {"ab"}),
       {"D1.org"},
       "lib.mod: the lookup finds \"D1.org\" at 19, inside the data of another entry: removing it would damage that "
       "entry; nothing was removed",
       false},
      // A colour entry whose length field says more than it holds covers the next tag, which the lookup
      // finds all the same: taking its data out would take that entry with it.
      {"DataOverAnotherTag",
       entryHead("color1.org", 30) + "rgb" + colourEntry("color2.org", "xyz") + ByteString(20, ' '),
       {"color1.org"},
       "lib.mod: removing these would change what the lookup finds for \"color2.org\"; nothing was removed",
       false},
      // The bytes either side join into a tag the lookup would find before the real one.
      {"JoinChangesAnotherLookup",
       colourEntry("color1.org", "\x01\x02>D2.o") + textureEntry("D1.org", {"ab"}) + "rg      <\x04\x00\x00\x00"s +
           "abcd" + textureEntry("D2.org", {"wx"}),
       {"D1.org"},
       "lib.mod: removing these would change what the lookup finds for \"D2.org\"; nothing was removed",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      removeEntries(library(c.bytes), c.names);
      ADD_FAILURE() << "removed";
    } catch (const UsageError& error) {
      EXPECT_TRUE(c.usage);
      EXPECT_STREQ(error.what(), c.message);
    } catch (const ToolError& error) {
      EXPECT_FALSE(c.usage);
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace greltix::authoring
