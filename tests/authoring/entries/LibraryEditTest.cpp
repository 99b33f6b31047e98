// SPDX-License-Identifier: MIT
// Adding an entry to a library's bytes, and the checks every add command
// shares: the names a library can hold, the kind the sets look a name up
// as, and a file that is no library.

#include "authoring/entries/LibraryEdit.h"

#include <gtest/gtest.h>

#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/WorkingDirectory.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::textureEntry;

ToolFile library(ByteString bytes) {
  ToolFile file;
  file.role = FileRole::Library;
  file.shown = "lib.mod";
  file.bytes = std::move(bytes);
  return file;
}

TEST(LibraryEdit, AcceptsOnlyNamesALibraryCanHold) {
  for (const char* name : {"D1.org", "color1.mod", "a", "twelve.bytes"}) EXPECT_NO_THROW(checkEntryName(name)) << name;
  for (const char* name : {"", "thirteen.byte", "D1 org", "D1<org", "D1>org", "D1\x7F", "D1\xC3\xA0"}) {
    EXPECT_THROW(checkEntryName(name), UsageError) << name;
  }
}

TEST(LibraryEdit, HoldsANameToTheKindTheSetsLookItUpAs) {
  const Warnings warnings;
  EXPECT_NO_THROW(checkKindUsedBySets("d1.ORG", EntryKind::Texture, warnings));
  EXPECT_THROW(checkKindUsedBySets("D1.org", EntryKind::Colour, warnings), ToolError);
  EXPECT_THROW(checkKindUsedBySets("COLOR1.mod", EntryKind::Texture, warnings), ToolError);
  EXPECT_TRUE(warnings.warnings().empty());
  checkKindUsedBySets("X1.org", EntryKind::Texture, warnings);
  EXPECT_EQ(warnings.warnings(), std::vector<std::string>{"no built-in set looks up \"X1.org\""});
  EXPECT_TRUE(endsWithFolded("d1.OrG", ".ORG"));
  EXPECT_FALSE(endsWithFolded(".org", ".ORG")) << "a name of its own comes first";
}

TEST(LibraryEdit, AppendsANewEntryAndReplacesOneInPlace) {
  const ByteString d1 = textureEntry("D1.org", {"ab"}), colour = colourEntry("color1.org", "rgb");
  const Warnings warnings;
  const AddedEntry appended = addEntry(library(d1), "color1.org", colour, false, warnings);
  EXPECT_FALSE(appended.replaced);
  EXPECT_EQ(appended.position, 25);
  EXPECT_EQ(appended.library, d1 + colour);

  const ByteString later = textureEntry("D1.ORG", {"zz"});
  const ByteString replacement = textureEntry("d1.org", {"xyz"});
  const AddedEntry replaced = addEntry(library(d1 + colour + later), "d1.org", replacement, true, warnings);
  EXPECT_TRUE(replaced.replaced);
  EXPECT_EQ(replaced.position, 1);
  EXPECT_EQ(replaced.library, replacement + colour + later);
  EXPECT_EQ(warnings.notes(),
            std::vector<std::string>{"a later entry with the same tag stays at 46 (the lookup never reaches it)"});
}

TEST(LibraryEdit, RefusesWhatWouldNotBeFoundOrWouldDamageTheLibrary) {
  const ByteString d1 = textureEntry("D1.org", {"ab"});
  const Warnings warnings;
  EXPECT_THROW(addEntry(library(d1), "d1.ORG", textureEntry("d1.ORG", {"cd"}), false, warnings), ToolError);
  // Appended after an entry the end cuts short, it would become part of that entry's data.
  EXPECT_THROW(addEntry(library(d1.substr(0, 22)), "color1.org", colourEntry("color1.org", "rgb"), false, warnings),
               ToolError);
  // Inside another entry's data, it cannot be replaced where it stands.
  const ByteString holder = colourEntry("hold.org", test::entryHead("D1.org", 2) + "ab");
  EXPECT_THROW(addEntry(library(holder), "D1.org", textureEntry("D1.org", {"cd"}), true, warnings), ToolError);
}

TEST(LibraryEdit, AFileThatIsNoLibraryIsRefusedUnlessForced) {
  test::WorkingDirectory dir;
  dir.writeFile("notes.mod", "no entry here");
  const auto host = makeWholeFiles();
  const Warnings warnings;
  {
    ToolFiles files(*host);
    EXPECT_THROW(libraryToEdit(files, "notes.mod", false, warnings), Refusal);
  }
  ToolFiles files(*host);
  const LibraryToEdit forced = libraryToEdit(files, "notes.mod", true, warnings);
  EXPECT_EQ(forced.input.bytes, "no entry here");
  EXPECT_EQ(warnings.warnings().size(), 1u);
  // A library that is not there yet is empty, and the output makes it.
  ToolFiles more(*host);
  const LibraryToEdit fresh = libraryToEdit(more, "new.mod", false, warnings);
  EXPECT_FALSE(fresh.input.exists);
  EXPECT_EQ(fresh.input.bytes, "");
}

}  // namespace
}  // namespace greltix::authoring
