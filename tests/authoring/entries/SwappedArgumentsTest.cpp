// SPDX-License-Identifier: MIT
// A library and an entry's name given the other way round, told from the
// files that are there.

#include "authoring/entries/SwappedArguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/WorkingDirectory.h"

namespace greltix::authoring {
namespace {

TEST(SwappedArguments, ALibraryNamedAsAnEntryIsRefusedUnlessItIsThere) {
  test::WorkingDirectory dir;
  dir.writeFile("m2.mod", "an author's library");
  const auto host = makeWholeFiles();
  // Every .org is an entry's name; a name a set looks up is one unless such a file is there.
  for (const char* swapped : {"D4.org", "sub/d1.ORG", "D4.mod", "color1.mod"}) {
    EXPECT_THROW(refuseEntryNamedLibrary(swapped, *host), UsageError) << swapped;
  }
  for (const char* library : {"user.mod", "my.mod", "m2.mod"}) {
    EXPECT_NO_THROW(refuseEntryNamedLibrary(library, *host)) << library;
  }
}

// Whether a library named as an entry is there is asked of the file the
// library's lookup finds: a backslash between directories and the stored
// name's case are greltix's, on every host.
TEST(SwappedArguments, ALibraryIsThereWhereTheLookupFindsIt) {
  test::WorkingDirectory dir;
  std::filesystem::create_directory(dir.path() / "data");
  dir.writeFile("data/R1.mod", "an author's library");
  const auto host = makeWholeFiles();
  for (const char* library : {"data\\R1.mod", "data/R1.mod", "DATA\\r1.MOD"}) {
    EXPECT_NO_THROW(refuseEntryNamedLibrary(library, *host)) << library;
  }
  for (const char* swapped : {"data\\R2.mod", "data/R2.mod", "nowhere\\R1.mod"}) {
    EXPECT_THROW(refuseEntryNamedLibrary(swapped, *host), UsageError) << swapped;
  }
}

TEST(SwappedArguments, AnEntryNameThatNamesAFileIsRefused) {
  test::WorkingDirectory dir;
  dir.writeFile("user.mod", "a library");
  const auto host = makeWholeFiles();
  try {
    refuseFileNamedEntry("user.mod", *host);
    ADD_FAILURE() << "taken";
  } catch (const UsageError& error) {
    EXPECT_STREQ(error.what(),
                 "the entry name \"user.mod\" names a file here: the library comes first, then the entry's name");
  }
  EXPECT_NO_THROW(refuseFileNamedEntry("D1.org", *host));
}

}  // namespace
}  // namespace greltix::authoring
