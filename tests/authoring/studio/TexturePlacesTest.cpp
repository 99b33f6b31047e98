// SPDX-License-Identifier: MIT
// Where an object texture's bytes stand, by greltix's own search: every
// place in its own level in the order the search finds them, the first
// place in each other level of the folder, and at most as many places as
// are told; held against the tests' plain block search.

#include "authoring/studio/TexturePlaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "authoring/studio/StudioRefusal.h"
#include "platform/ToolProcess.h"
#include "support/PlainSearches.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

constexpr std::size_t kPage1 = 65536;
const ByteString kBlock = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10";

// A level of noise on its pages, with the 4 x 4 block written at each of the places.
BuiltLevel levelWith(const std::vector<std::pair<std::size_t, std::size_t>>& places, std::uint32_t seed,
                     std::vector<ObjectTextureRecord> textures = {}) {
  LevelCounts counts;
  counts.objectTextureRecords = std::move(textures);
  BuiltLevel level = buildTr1Level(counts);
  std::mt19937 random(seed);
  ByteString noise(2 * 65536, '\0');
  for (char& byte : noise) byte = static_cast<char>(0x40 + random() % 64);
  level.put("Textiles", 0, noise);
  for (const auto& [offset, unused] : places) {
    for (std::size_t k = 0; k < 4; ++k) level.put("Textiles", offset + 256 * k, kBlock.substr(4 * k, 4));
  }
  return level;
}

class TexturePlacesTest : public testing::Test {
 protected:
  authoring::TexturePlaces placesOf(const std::string& name, std::int64_t index) {
    const authoring::ServedFolder folder(dir.path().string(), "the folder", *host);
    const authoring::ServedRead read = folder.read(name, authoring::ServedKind::Level);
    return authoring::texturePlaces(authoring::levelOverview(read), read.bytes, index, folder);
  }

  WorkingDirectory dir;
  std::unique_ptr<WholeFiles> host = makeWholeFiles();
};

TEST_F(TexturePlacesTest, GivesEveryPlaceInItsLevelAndTheFirstInEachOther) {
  // The texture (page 1 x 100 y 50) has its bytes at page 1 x 40 y 10 first, and at x 200 y 200 after it.
  const std::size_t first = kPage1 + 256 * 10 + 40, itself = kPage1 + 256 * 50 + 100, last = kPage1 + 256 * 200 + 200;
  const BuiltLevel level = levelWith({{first, 0}, {itself, 0}, {last, 0}}, 1, {rectangleTexture(1, 100, 50, 4, 4)});
  dir.writeFile("A.PHD", level.bytes);
  dir.writeFile("B.PHD", levelWith({{256 * 10 + 10, 0}, {kPage1, 0}}, 2).bytes);
  dir.writeFile("C.PHD", levelWith({}, 3).bytes);
  dir.writeFile("D.PHD", "too short for a level");

  const authoring::TexturePlaces places = placesOf("A.PHD", 0);
  EXPECT_EQ(places.area, (Tr1PageArea{1, 100, 50, 4, 4}));
  const auto& own = places.own.places;
  ASSERT_EQ(own.size(), 3u);
  const TextureBlock block{4, 4, kBlock};
  const std::vector<std::size_t> plain = blockOccurrences(level.bytes, block);
  ASSERT_EQ(plain.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(own[i].position, static_cast<std::int64_t>(plain[i]) + 1) << i;
  }
  EXPECT_EQ(own[0].areas, (std::vector<Tr1PageArea>{{1, 40, 10, 4, 4}}));
  EXPECT_TRUE(own[0].touches.empty());
  ASSERT_EQ(own[1].touches.size(), 1u);
  EXPECT_EQ(own[1].touches[0].index, 0);
  EXPECT_FALSE(places.own.more);

  ASSERT_EQ(places.others.size(), 3u);
  EXPECT_EQ(places.others[0].level, "B.PHD");
  ASSERT_EQ(places.others[0].places.size(), 1u);
  EXPECT_EQ(places.others[0].places[0].areas, (std::vector<Tr1PageArea>{{0, 10, 10, 4, 4}}));
  EXPECT_EQ(places.others[1].level, "C.PHD");
  EXPECT_TRUE(places.others[1].places.empty());
  EXPECT_EQ(places.others[2].level, "D.PHD");
  EXPECT_TRUE(places.others[2].places.empty());
  EXPECT_THROW(placesOf("A.PHD", 1), authoring::StudioRefusal);
}

TEST_F(TexturePlacesTest, TellsAtMostSoManyPlacesAndSaysThereAreMore) {
  // A block of one colour inside a larger patch of it stands at many places.
  BuiltLevel level = levelWith({}, 4, {rectangleTexture(0, 0, 0, 4, 4)});
  for (std::size_t y = 0; y < 8; ++y) level.put("Textiles", 256 * y, ByteString(8, '\x07'));
  dir.writeFile("A.PHD", level.bytes);
  const authoring::TexturePlaces places = placesOf("A.PHD", 0);
  EXPECT_EQ(places.own.places.size(), authoring::kMostPlaces);
  EXPECT_TRUE(places.own.more);
  EXPECT_EQ(places.own.places[0].position, 9);
  EXPECT_EQ(places.own.places[1].position, 10);
}

}  // namespace
}  // namespace greltix::test
