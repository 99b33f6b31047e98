// SPDX-License-Identifier: MIT
// greltix-lib export: --textures writes the page once more with its
// textures outlined, beside the same indexed page; a level whose textures
// are not known has none to draw, and nothing is written.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "authoring/AuthoringRuns.h"
#include "authoring/TexturedLevel.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

TEST(ExportTextures, WritesThePageAndItsTexturesOutlined) {
  TempDir dir;
  dir.writeFile("TEXTURED.PHD", texturedLevelBytes());
  const ProcessResult plain = runLib(dir, {"export", "TEXTURED.PHD", "--page", "0", "plain.png"});
  ASSERT_EQ(exitOf(plain), 0) << plain.standardError;
  const ProcessResult result =
      runLib(dir, {"export", "TEXTURED.PHD", "--page", "0", "page.png", "--textures", "outline.png"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  EXPECT_TRUE(holdsLinesInOrder(
      result.standardOutput,
      {"wrote outline.png: page 0 with its 2 object textures and 0 sprite textures outlined, 512 x 512"}));
  // The indexed page is the same file with or without the outlines.
  EXPECT_EQ(dir.readFile("page.png"), dir.readFile("plain.png"));
  const auto outline = readRgbPng(dir.readFile("outline.png"));
  ASSERT_TRUE(outline.has_value());
  ASSERT_EQ(outline->width, 512);
  // Object texture 0: x 16 to 79, y 32 to 39; its right edge at 2 x.
  EXPECT_EQ(outline->at(2 * 80 - 1, 2 * 36), (std::array<int, 3>{0, 255, 255}));

  TempDir other;
  ByteString cut = buildTr1Level().bytes;
  cut.resize(cut.size() - 2);
  other.writeFile("CUT.PHD", cut);
  const ProcessResult refused = runLib(other, {"export", "CUT.PHD", "--page", "0", "page.png", "--textures", "o.png"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_NE(refused.standardError.find("so its textures are not known and --textures has none to draw"),
            std::string::npos)
      << refused.standardError;
  EXPECT_FALSE(std::filesystem::exists(other.path() / "page.png"));
  EXPECT_FALSE(std::filesystem::exists(other.path() / "o.png"));
}

}  // namespace
}  // namespace greltix::test
