// SPDX-License-Identifier: MIT
// Which files named as a library are none, and what is said of them.

#include "authoring/entries/NotALibrary.h"

#include <gtest/gtest.h>

#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

std::optional<std::string> judged(const ByteString& file) { return notALibrary(file, listLibrary(file), "f.mod"); }

TEST(NotALibrary, TellsAnImageALevelAndAFileWithoutAnEntry) {
  EXPECT_EQ(judged("\x89PNG\r\n\x1a\n and the rest"),
            "f.mod is not a patch library: it starts like a PNG image, with the PNG signature");
  EXPECT_EQ(judged(test::buildTr1Level().bytes),
            "f.mod is not a patch library: it starts like a Tomb Raider level, with the version word 0x00000020");
  EXPECT_EQ(judged("notes, but no tag"),
            "f.mod is not a patch library: none of its 17 bytes holds an entry tag (\">\", a name of up to 12 bytes "
            "padded with blanks, \"<\")");
}

// An empty file is a library not yet written; a tag that the end cuts short is one begun.
TEST(NotALibrary, TakesAnEmptyFileAnEntryOrATagCutShortForALibrary) {
  EXPECT_EQ(judged(""), std::nullopt);
  EXPECT_EQ(judged("notes " + test::colourEntry("color1.org", "rgb")), std::nullopt);
  EXPECT_EQ(judged("notes >D1.o"), std::nullopt);
}

}  // namespace
}  // namespace greltix::authoring
