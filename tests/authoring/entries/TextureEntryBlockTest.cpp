// SPDX-License-Identifier: MIT
// A texture entry's header and rows as the lookup finds them, and the
// entries that have no block to give.

#include "authoring/entries/TextureEntryBlock.h"

#include <gtest/gtest.h>

#include "authoring/commandline/CommandErrors.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

ToolFile library(ByteString bytes) {
  ToolFile file;
  file.role = FileRole::Library;
  // The refusals expected below quote this name, so changing it here breaks their exact texts.
  file.shown = "lib.mod";
  file.bytes = std::move(bytes);
  return file;
}

TEST(TextureEntryBlock, GivesTheHeaderAndTheRowsOneAfterTheOther) {
  const TextureEntryBlock block = readTextureEntry(
      library(test::colourEntry("x.org", "a") + test::textureEntry("D1.org", {"abc", "def"})), "d1.ORG");
  // Positions count from 1: the colour entry before it takes 18 head bytes and 1 data byte, so the
  // tag stands at 20, found although the letter case differs.
  EXPECT_EQ(block.tagPosition, 20);
  EXPECT_EQ(block.header.width(), 3);
  EXPECT_EQ(block.header.rows(), 2);
  EXPECT_EQ(block.rows, "abcdef");
}

TEST(TextureEntryBlock, RefusesAnEntryWithoutItsWholeBlock) {
  // The last case keeps 27 bytes: 18 of head, 4 of header and 5 of the 8 row bytes. The second has
  // one byte where the two 16-bit header fields need four.
  const struct {
    ByteString bytes;
    const char* message;
  } cases[] = {
      {test::textureEntry("D2.org", {"ab"}), "D1.org is not in lib.mod"},
      {test::entryHead("D1.org", 4) + "\x10",
       "lib.mod: \"D1.org\" at 1: its header is cut short by the end of the file"},
      {test::rawTextureEntry("D1.org", 16, 0, ""),
       "lib.mod: \"D1.org\" at 1: its header (16, 0) gives no rows to show"},
      {test::textureEntry("D1.org", {"abcd", "efgh"}).substr(0, 27),
       "lib.mod: \"D1.org\" at 1: it holds only 5 of its 4 x 2 = 8 row bytes"},
  };
  for (const auto& c : cases) {
    try {
      readTextureEntry(library(c.bytes), "D1.org");
      // Reached only when nothing was thrown; an exception other than ToolError leaves the loop
      // and fails the test.
      ADD_FAILURE() << "read: " << c.message;
    } catch (const ToolError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace greltix::authoring
