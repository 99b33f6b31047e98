// SPDX-License-Identifier: MIT
// rename's work: the tag's name bytes alone change, an objection stops the
// write unless forced, and a name the lookup reads as missing is refused.

#include "authoring/tasks/RenameTask.h"

#include <gtest/gtest.h>

#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

TEST(RenameTask, RenamesInPlace) {
  WorkingDirectory dir;
  dir.writeFile("user.mod", colourEntry("color1.org", "rgb") + textureEntry("D1.org", {"abcd"}));
  const auto host = makeWholeFiles();
  authoring::Warnings warnings;
  const authoring::RenameResult result =
      authoring::renameEntry({"user.mod", "d1.org", "D2.org", false}, *host, warnings);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.position, 22);
  EXPECT_EQ(result.oldName, "d1.org");
  EXPECT_EQ(result.newName, "D2.org");
  EXPECT_EQ(dir.readFile("user.mod"), colourEntry("color1.org", "rgb") + textureEntry("D2.org", {"abcd"}));
}

// A later entry with the old name's tag would be found for it once this one is renamed.
TEST(RenameTask, AnObjectionStopsTheWriteUnlessForced) {
  WorkingDirectory dir;
  const ByteString library = textureEntry("D1.org", {"abcd"}) + textureEntry("D1.ORG", {"wxyz"});
  dir.writeFile("user.mod", library);
  const auto host = makeWholeFiles();
  authoring::Warnings warnings;
  const authoring::RenameResult stopped =
      authoring::renameEntry({"user.mod", "D1.org", "D2.org", false}, *host, warnings);
  EXPECT_FALSE(stopped.written);
  EXPECT_EQ(stopped.warnings.size(), 1u);
  EXPECT_EQ(stopped.notes.size(), 1u);
  EXPECT_EQ(dir.readFile("user.mod"), library);
  authoring::Warnings again;
  EXPECT_TRUE(authoring::renameEntry({"user.mod", "D1.org", "D2.org", true}, *host, again).written);
  EXPECT_EQ(dir.readFile("user.mod").substr(0, 14), ">D2.org      <");
}

// The lookup reads a length field of 0 as no entry, as list and check say.
TEST(RenameTask, AnEntryTheLookupReadsAsMissingIsRefused) {
  WorkingDirectory dir;
  const ByteString library = entryHead("Z0.org", 0) + textureEntry("D1.org", {"abcd"});
  dir.writeFile("user.mod", library);
  const auto host = makeWholeFiles();
  authoring::Warnings warnings;
  try {
    authoring::renameEntry({"user.mod", "Z0.org", "Z9.org", true}, *host, warnings);
    ADD_FAILURE() << "renamed";
  } catch (const authoring::ToolError& error) {
    EXPECT_STREQ(error.what(),
                 "Z0.org has a length field of 0, which reads as missing (tag at position 1); nothing was renamed");
  }
  EXPECT_EQ(dir.readFile("user.mod"), library);
}

}  // namespace
}  // namespace greltix::test
