// SPDX-License-Identifier: MIT
// Renaming an entry in a library's bytes: the tag's name bytes alone, the
// names that would shadow or be shadowed, an entry the lookup reads as
// missing, and the objection of a later entry with the old tag.

#include "authoring/entries/EntryRename.h"

#include <gtest/gtest.h>

#include "authoring/commandline/CommandErrors.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::entryHead;
using test::textureEntry;

// Renames entries in small libraries built in memory and checks the resulting bytes, or the
// message when the rename is refused. This helper wraps the bytes as a library file shown as
// lib.mod, the name the messages carry. A refusal is an exception, while a later entry of the old
// tag is raised through Objections and the renamed library is still returned.
ToolFile library(ByteString bytes) {
  ToolFile file;
  file.role = FileRole::Library;
  file.shown = "lib.mod";
  file.bytes = std::move(bytes);
  return file;
}

TEST(EntryRename, WritesTheNewNameIntoTheTagAlone) {
  const ByteString bytes = colourEntry("color1.org", "rgb") + textureEntry("D1.org", {"ab"});
  const Warnings warnings;
  Objections objections(warnings);
  // The old name is given in another letter case than the tag's and still finds the entry.
  const Renaming renaming = renameEntry(library(bytes), "d1.org", "D7.org", warnings, objections);
  // The color1.org entry takes 18 bytes of head and 3 of data, so the next tag begins at position
  // 22, counted from 1.
  EXPECT_EQ(renaming.position, 22);
  EXPECT_EQ(renaming.library, colourEntry("color1.org", "rgb") + textureEntry("D7.org", {"ab"}));
  EXPECT_EQ(objections.raised(), 0u);
}

TEST(EntryRename, RefusesANameTheLookupWouldNotGiveTheEntry) {
  // The D1.org entry takes 24 bytes, which puts the tag of D2.org at position 25 in the messages
  // below.
  const ByteString two = textureEntry("D1.org", {"ab"}) + textureEntry("D2.org", {"cd"});
  const struct {
    const char* name;
    ByteString bytes;
    ByteString oldName, newName;
    const char* message;
  } cases[] = {
      {"FoundEarlier", two, "D2.org", "d1.ORG",
       "lib.mod: the lookup finds \"d1.ORG\" at 1, before \"D2.org\" at 25: the renamed entry would never be used; "
       "nothing was renamed"},
      {"FoundLater", two, "D1.org", "D2.ORG",
       "lib.mod: the lookup finds \"D2.ORG\" at 25, after \"D1.org\" at 1: the renamed entry would be found instead "
       "of it; nothing was renamed"},
      {"ReadAsMissing", entryHead("Z0.org", 0) + two, "Z0.org", "Z9.org",
       "Z0.org has a length field of 0, which reads as missing (tag at position 1); nothing was renamed"},
      {"OfTheOtherKind", two, "D1.org", "color1.org",
       "the built-in sets use \"color1.org\" as a colour entry, not a texture entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Warnings warnings;
    // Made anew for each case, so an objection from one cannot carry over into the next.
    Objections objections(warnings);
    try {
      renameEntry(library(c.bytes), c.oldName, c.newName, warnings, objections);
      // Reached only if renameEntry returns without throwing.
      ADD_FAILURE() << "renamed";
    } catch (const ToolError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Once the first D1.org is renamed, the lookup finds the later one for D1.org.
TEST(EntryRename, ALaterEntryOfTheOldTagIsAnObjection) {
  const ByteString bytes = textureEntry("D1.org", {"ab"}) + textureEntry("D1.ORG", {"cd"});
  const Warnings warnings;
  Objections objections(warnings);
  const Renaming renaming = renameEntry(library(bytes), "D1.org", "D3.org", warnings, objections);
  EXPECT_EQ(objections.raised(), 1u);
  EXPECT_EQ(warnings.warnings(),
            std::vector<std::string>{"the later entry \"D1.ORG\" at 25 has the tag of \"D1.org\": the lookup finds it "
                                     "for \"D1.org\" once this one is renamed"});
  // A tag holds the name padded with spaces to 12 characters between > and <, 14 bytes in all.
  EXPECT_EQ(renaming.library.substr(0, 14), ">D3.org      <");
}

}  // namespace
}  // namespace greltix::authoring
