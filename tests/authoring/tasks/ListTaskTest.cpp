// SPDX-License-Identifier: MIT
// list's work: the entries of a library as the listing reads them, and the
// files that are no library.

#include "authoring/tasks/ListTask.h"

#include <gtest/gtest.h>

#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

// Lists a library of three joined entries and checks their order, positions, kinds and warnings,
// then tries names that yield no listing. Each test writes its files first and passes the task a
// request and a host; the answer is a result or a ToolError.
TEST(ListTask, ListsTheEntriesOfALibraryInFileOrder) {
  WorkingDirectory dir;
  dir.writeFile("user.mod",
                textureEntry("D1.org", {"abcd", "efgh"}) + entryHead("Z0.org", 0) + colourEntry("color1.org", "rgb"));
  const auto host = makeWholeFiles();
  const authoring::ListResult result = authoring::listEntries({"user.mod"}, *host);
  EXPECT_EQ(result.library, "user.mod");
  ASSERT_EQ(result.listing.entries.size(), 3u);
  EXPECT_EQ(result.listing.entries[0].name, "D1.org");
  // Counted from 1: the first entry, with its two rows of 4 bytes, takes 30 bytes.
  EXPECT_EQ(result.listing.entries[1].position, 31);
  EXPECT_EQ(result.listing.entries[1].warnings,
            std::vector<std::string>{"its length field is 0: the lookup reads it as missing"});
  // The entry with length 0 is listed with a warning and does not end the reading, so the colour
  // entry behind it is still found.
  EXPECT_EQ(result.listing.entries[2].kind, authoring::EntryKind::Colour);
}

TEST(ListTask, AFileThatIsNoLibraryOrIsNotThereIsAToolError) {
  WorkingDirectory dir;
  dir.writeFile("level.mod", buildTr1Level().bytes);
  dir.writeFile("notes.mod", "a note, no entry");
  const auto host = makeWholeFiles();
  // The first two files exist but hold no library; missing.mod is not written at all.
  for (const char* name : {"level.mod", "notes.mod", "missing.mod"}) {
    EXPECT_THROW(authoring::listEntries({name}, *host), authoring::ToolError) << name;
  }
}

}  // namespace
}  // namespace greltix::test
