// SPDX-License-Identifier: MIT
// The studio's kept overviews on test-built levels: the same bytes give
// the overview read before, other bytes under the same name a new one, and
// a level pushed out by newer ones is read again.

#include "authoring/studio/LevelOverviews.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using authoring::LevelOverviews;
using authoring::ServedRead;

/// A level of `textures` object textures of 16 x 16 on page 0.
ServedRead levelOf(const std::string& name, int textures) {
  LevelCounts counts;
  counts.texturePages = 1;
  for (int t = 0; t < textures; ++t) counts.objectTextureRecords.push_back(rectangleTexture(0, 16 * t, 0, 16, 16));
  return {name, buildTr1Level(counts).bytes};
}

std::size_t texturesOf(const authoring::LevelOverview& overview) {
  return overview.level.texturing.objectTextures.size();
}

TEST(LevelOverviews, TheSameBytesGiveTheOverviewReadBeforeAndOtherBytesANewOne) {
  LevelOverviews overviews;
  const auto first = overviews.of(levelOf("A.PHD", 2));
  EXPECT_EQ(texturesOf(*first), 2u);
  // Read again, whole: the same bytes.
  EXPECT_EQ(overviews.of(levelOf("A.PHD", 2)), first);
  // The file changed under the same name: it is read anew.
  const auto changed = overviews.of(levelOf("A.PHD", 3));
  EXPECT_NE(changed, first);
  EXPECT_EQ(texturesOf(*changed), 3u);
  // The same bytes under another name are that file's own.
  const auto other = overviews.of(levelOf("B.PHD", 3));
  EXPECT_NE(other, changed);
  EXPECT_EQ(other->name, "B.PHD");
}

TEST(LevelOverviews, ALevelPushedOutByNewerOnesIsReadAgain) {
  LevelOverviews overviews;
  const auto first = overviews.of(levelOf("L0.PHD", 1));
  std::vector<std::shared_ptr<const authoring::LevelOverview>> kept;
  int textures = 2;
  for (const char* name : {"L1.PHD", "L2.PHD", "L3.PHD", "L4.PHD"})
    kept.push_back(overviews.of(levelOf(name, textures++)));
  const auto again = overviews.of(levelOf("L0.PHD", 1));
  EXPECT_NE(again, first);
  EXPECT_EQ(texturesOf(*again), 1u);
  // The newest are still kept.
  EXPECT_EQ(overviews.of(levelOf("L4.PHD", 5)), kept.back());
}

}  // namespace
}  // namespace greltix::test
