// SPDX-License-Identifier: MIT
#include "authoring/preview/PreviewRun.h"

#include <gtest/gtest.h>

#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::textureEntry;

// Rows of digits with ABCD over EFGH at row 1, column 0.
ByteString level() {
  ByteString bytes(8 + 256 * 4, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('0' + i % 7);
  bytes.replace(8 + 256, 4, "ABCD");
  bytes.replace(8 + 512, 4, "EFGH");
  return bytes;
}

constexpr std::int64_t kBlock = 9 + 256;

// Parziale's first items: D1 writes its block, keeping half of each row;
// D2 is not found, but its change stands where D1 left it; D3 stops the run.
ByteString library() {
  return textureEntry("D1.org", {"ABCD", "EFGH"}) + textureEntry("D1.mod", {"ABcd", "efGH"}) +
         textureEntry("D2.org", {"QQQQ", "RRRR"}) + textureEntry("D2.mod", {"ABcd", "efGH"}) +
         textureEntry("D3.org", {"ZZ"});
}

TEST(PreviewRun, SaysWhatEachItemWroteAndChanged) {
  const ByteString given = level();
  const PreviewRun run = previewSet(ModificationSetId::Parziale, given, library());
  EXPECT_EQ(run.end.failureCode, failure::kStop);
  ASSERT_EQ(run.items.size(), setItems(ModificationSetId::Parziale).size());

  const ItemPreview& d1 = run.items[0];
  ASSERT_EQ(d1.writes.size(), 2u);
  EXPECT_EQ(d1.writes[0].offset, kBlock - 1);
  EXPECT_EQ(d1.writes[1].offset, kBlock - 1 + 256);
  EXPECT_EQ(d1.writes[1].count, 4u);
  EXPECT_EQ(d1.overwritten, (std::vector<ByteString>{"ABCD", "EFGH"}));
  EXPECT_EQ(d1.written, (std::vector<ByteString>{"ABcd", "efGH"}));
  EXPECT_EQ(d1.changedBytes, 4);  // of the 8 written
  EXPECT_EQ(d1.result(run.end), ItemPreview::Result::Replaced);

  const ItemPreview& d2 = run.items[1];
  EXPECT_TRUE(d2.writes.empty());
  EXPECT_EQ(d2.changedBytes, 0);
  EXPECT_EQ(d2.appliedAt, kBlock);
  EXPECT_EQ(d2.result(run.end), ItemPreview::Result::AppliedAlready);

  EXPECT_TRUE(run.items[2].endedRun);
  EXPECT_EQ(run.items[2].result(run.end), ItemPreview::Result::Stopped);
  for (std::size_t i = 3; i < run.items.size(); ++i) {
    EXPECT_EQ(run.items[i].result(run.end), ItemPreview::Result::NotReached) << i;
  }
  EXPECT_EQ(run.level.bytes(kBlock - 1, 4), "ABcd");
  EXPECT_EQ(given, level());
}

// Writing the bytes that stand there already is a replacement that changes nothing.
TEST(PreviewRun, AWriteOfTheSameBytesChangesNothing) {
  const ByteString entries = textureEntry("D1.org", {"ABCD", "EFGH"}) + textureEntry("D1.mod", {"ABCD", "EFGH"});
  const ByteString given = level();
  const PreviewRun run = previewSet(ModificationSetId::Parziale, given, entries);
  const ItemPreview& d1 = run.items[0];
  EXPECT_EQ(d1.writes.size(), 2u);
  EXPECT_EQ(d1.changedBytes, 0);
  EXPECT_EQ(d1.result(run.end), ItemPreview::Result::Replaced);
}

}  // namespace
}  // namespace greltix::authoring
