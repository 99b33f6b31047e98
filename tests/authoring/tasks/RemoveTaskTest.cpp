// SPDX-License-Identifier: MIT
// remove's work: what it takes out, what is left, and what it refuses.

#include "authoring/tasks/RemoveTask.h"

#include <gtest/gtest.h>

#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

// Removes entries by name from a small library and checks both the returned account and the bytes
// left on disk. The two tests start from this same content, each writing its own copy: two texture
// entries whose names differ in case, with a colour entry between them. One test takes both
// textures out, the other makes requests that must throw and leave the files as they were.
const ByteString kLibrary =
    textureEntry("D1.org", {"abcd"}) + colourEntry("color1.org", "rgb") + textureEntry("d1.ORG", {"wxyz"});

TEST(RemoveTask, TakesOutEveryEntryOfTheNameAndSaysWhatIsLeft) {
  WorkingDirectory dir;
  dir.writeFile("user.mod", kLibrary);
  const auto host = makeWholeFiles();
  authoring::Warnings warnings;
  const authoring::RemoveResult result = authoring::removeEntries({"user.mod", {"D1.org"}, false}, *host, warnings);
  EXPECT_EQ(result.library, "user.mod");
  ASSERT_EQ(result.removed.size(), 2u);
  EXPECT_EQ(result.removed[0].name, "D1.org");
  EXPECT_EQ(result.removed[1].name, "d1.ORG");
  // The place in the file before the removal: 26 bytes of D1.org and 21 of the colour entry come
  // first, so 48. Counted after D1.org was gone it would be 22.
  EXPECT_EQ(result.removed[1].position, 48);
  EXPECT_EQ(result.entriesLeft, 1);
  EXPECT_EQ(result.bytesLeft, 21);
  EXPECT_EQ(dir.readFile("user.mod"), colourEntry("color1.org", "rgb"));
}

TEST(RemoveTask, RefusesWithNothingWritten) {
  WorkingDirectory dir;
  dir.writeFile("user.mod", kLibrary);
  dir.writeFile("notes.mod", "no entry here");
  const auto host = makeWholeFiles();
  authoring::Warnings warnings;
  const struct {
    authoring::RemoveRequest request;
    bool usage;
  } cases[] = {
      {{"user.mod", {"D2.org"}, false}, false},
      {{"user.mod", {"color1.org", "COLOR1.ORG"}, false}, true},  // one tag twice
      {{"notes.mod", {"D1.org"}, false}, false},                  // a Refusal: no library
  };
  for (const auto& c : cases) {
    EXPECT_ANY_THROW(authoring::removeEntries(c.request, *host, warnings)) << c.request.names.front();
  }
  EXPECT_THROW(authoring::removeEntries(cases[1].request, *host, warnings), authoring::UsageError);
  EXPECT_THROW(authoring::removeEntries(cases[2].request, *host, warnings), authoring::Refusal);
  // Compared after all five calls, so a partial write by one of them would show here.
  EXPECT_EQ(dir.readFile("user.mod"), kLibrary);
  EXPECT_EQ(dir.readFile("notes.mod"), "no entry here");
}

}  // namespace
}  // namespace greltix::test
