// SPDX-License-Identifier: MIT
// greltix-lib add-texture --from LEVEL --object-texture N: the entry's block
// is exactly the texture's rectangle, a rectangle or a triangle's box; an
// index the level lacks is an error, and --page beside it a usage error.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "authoring/AuthoringRuns.h"
#include "authoring/TexturedLevel.h"
#include "support/PlainSearches.h"

namespace greltix::test {
namespace {

TEST(AddTextureByObjectTexture, CutsExactlyTheTexturesRectangle) {
  TempDir dir;
  dir.writeFile("TEXTURED.PHD", texturedLevelBytes());
  const ByteString level = dir.readFile("TEXTURED.PHD");
  for (const auto& [index, texture] :
       {std::pair{0, kTexturedLevelTextures[0]}, std::pair{2, kTexturedLevelTextures[2]}}) {
    SCOPED_TRACE("object texture " + std::to_string(index));
    // Appended piece by piece: g++ 12 at -O3 takes "T" + a string for an overlapping copy.
    std::string name = "T";
    name += std::to_string(index);
    name += ".org";
    const ProcessResult result = runLib(dir, {"add-texture", "lib.mod", name, "--from", "TEXTURED.PHD",
                                              "--object-texture", std::to_string(index), "--force"});
    ASSERT_EQ(exitOf(result), 0) << result.standardError;
    const ByteString library = dir.readFile("lib.mod");
    const auto block = textureBlock(library, name);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->width, static_cast<std::size_t>(texture.width));
    EXPECT_EQ(block->height, static_cast<std::size_t>(texture.height));
    EXPECT_EQ(ByteString(block->rows),
              rectangleOf(level, static_cast<std::size_t>(texture.page), static_cast<std::size_t>(texture.x),
                          static_cast<std::size_t>(texture.y), static_cast<std::size_t>(texture.width),
                          static_cast<std::size_t>(texture.height)));
  }
  const ProcessResult missing =
      runLib(dir, {"add-texture", "lib.mod", "T9.org", "--from", "TEXTURED.PHD", "--object-texture", "4"});
  EXPECT_EQ(exitOf(missing), 1);
  EXPECT_NE(missing.standardError.find("TEXTURED.PHD: object texture 4 does not exist: the level has 4, 0 to 3"),
            std::string::npos)
      << missing.standardError;
  const ProcessResult both = runLib(
      dir, {"add-texture", "lib.mod", "T9.org", "--from", "TEXTURED.PHD", "--object-texture", "1", "--page", "0"});
  EXPECT_EQ(exitOf(both), 2);
}

}  // namespace
}  // namespace greltix::test
