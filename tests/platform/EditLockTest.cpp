// SPDX-License-Identifier: MIT
// The lock file's name: one for every spelling greltix folds alike, and
// never a name greltix or the tool takes for a level or a library, by its
// own fold or as a wildcard's match.

#include "platform/EditLock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/DirectoryLookup.h"
#include "platform/FileName.h"

namespace greltix {
namespace {

TEST(EditLockName, IsTheNameInUpperCaseBetweenADotAndLock) {
  EXPECT_EQ(editLockName("user.mod"), ".USER.MOD.lock");
  EXPECT_EQ(editLockName("User.Mod"), ".USER.MOD.lock");
  EXPECT_EQ(editLockName("my_library.mod"), ".MY_LIBRARY.MOD.lock");
  // Only ASCII letters are folded: a name's other bytes stay as they are.
  EXPECT_EQ(editLockName("citt\xC3\xA0.mod"), ".CITT\xC3\xA0.MOD.lock");
}

TEST(EditLockName, IsNoNameGreltixTakesForAFile) {
  for (const char* library : {"user.mod", "LEVEL1.PHD", "x", "a.b"}) {
    const ByteString lock = editLockName(library);
    SCOPED_TRACE(lock);
    EXPECT_EQ(foldLevel(lock, true, Wildcards::Refused), std::nullopt);
    EXPECT_EQ(foldLevel(lock, true, Wildcards::Allowed), std::nullopt);
    // Beside the library in its directory, the lookup of the library's own
    // name, of the lock's 8.3 cut and of the lock's letters finds the library alone.
    const std::vector<HostEntry> entries{{lock, "", "lock"}, {library, "", "library"}};
    for (const char* name : {library, "USER.MOD", "USERMOD.LOC"}) {
      const auto folded = foldLevel(name, true, Wildcards::Refused);
      ASSERT_TRUE(folded.has_value());
      const HostEntry* chosen = chooseEntry(entries, NameLevel{*folded, *foldLevel(name, false, Wildcards::Refused)});
      EXPECT_TRUE(chosen == nullptr || chosen->path == "library") << name;
    }
  }
}

}  // namespace
}  // namespace greltix
