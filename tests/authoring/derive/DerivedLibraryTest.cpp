// SPDX-License-Identifier: MIT
// A derived library against greltix's own run, in-process: on levels built
// here, greltix's run with it makes the changed level, and a second run on
// that changes nothing more, byte for byte; where that cannot be had, the
// derivation says where the second run writes, as greltix's second run does.

#include "authoring/derive/DerivedLibrary.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "run/CopyRun.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

constexpr std::size_t kPages = 3;

std::size_t offsetOf(std::size_t page, std::size_t x, std::size_t y) { return 8 + 65536 * page + 256 * y + x; }

struct Rect {
  std::size_t page, x, y, width, height;
};

/// Three pages of noise, each with see-through textures: areas of index 0
/// with a few pixels of colour in them, as real see-through textures are.
test::BuiltLevel seeThroughLevel(std::mt19937& random, std::vector<Rect>& holes) {
  test::LevelCounts counts;
  counts.texturePages = kPages;
  holes.clear();
  for (std::size_t page = 0; page < kPages; ++page) {
    const Rect hole{page, 20 + random() % 100, 20 + random() % 100, 40 + random() % 60, 30 + random() % 60};
    holes.push_back(hole);
    counts.objectTextureRecords.push_back(
        test::rectangleTexture(static_cast<std::uint16_t>(page), static_cast<int>(hole.x), static_cast<int>(hole.y),
                               static_cast<int>(hole.width), static_cast<int>(hole.height), 1));
  }
  test::BuiltLevel built = test::buildTr1Level(counts);
  for (std::size_t i = 8; i < 8 + 65536 * kPages; ++i) built.bytes[i] = static_cast<char>(1 + random() % 255);
  for (const Rect& hole : holes) {
    for (std::size_t y = hole.y; y < hole.y + hole.height; ++y) {
      for (std::size_t x = hole.x; x < hole.x + hole.width; ++x) {
        built.bytes[offsetOf(hole.page, x, y)] = random() % 40 == 0 ? static_cast<char>(1 + random() % 3) : '\0';
      }
    }
  }
  return built;
}

void repaint(ByteString& level, const Rect& r, std::mt19937& random) {
  for (std::size_t y = r.y; y < r.y + r.height; ++y) {
    for (std::size_t x = r.x; x < r.x + r.width; ++x) {
      char& byte = level[offsetOf(r.page, x, y)];
      byte = static_cast<char>(static_cast<unsigned char>(byte) ^ (1 + random() % 255));
    }
  }
}

ByteString runWith(ByteView level, ByteView library, ModificationSetId set) {
  return runSetOnCopy(set, level, library).level.bytes();
}

std::int64_t differing(ByteView a, ByteView b, const PageBlock& block) {
  std::int64_t count = 0;
  for (std::int64_t k = 0; k < block.height; ++k) {
    for (std::int64_t i = 0; i < block.width; ++i) {
      const auto at = static_cast<std::size_t>(block.position() - 1 + 256 * k + i);
      count += a[at] != b[at];
    }
  }
  return count;
}

// Blocks of a few pixels and single pixels, many inside the see-through
// areas (whose .org rows are mostly index 0 and stand in many places), and
// blocks of noise: greltix run twice with the library gives the changed
// level both times.
TEST(DerivedLibrary, AppliedTwiceGivesWhatItGivesOnce) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<Rect> holes;
    const test::BuiltLevel built = seeThroughLevel(random, holes);
    ByteString changed = built.bytes;
    for (int i = 0; i < 12; ++i) {
      const Rect& hole = holes[random() % holes.size()];
      const bool pixel = i % 2 == 0;
      const std::size_t width = pixel ? 1 : 1 + random() % 5, height = pixel ? 1 : 1 + random() % 5;
      if (i % 3 == 2) {
        repaint(changed, {random() % kPages, random() % (256 - width), random() % (256 - height), width, height},
                random);
      } else {
        repaint(changed,
                {hole.page, hole.x + random() % (hole.width - width), hole.y + random() % (hole.height - height), width,
                 height},
                random);
      }
    }
    const ModificationSetId set = seed % 2 == 0 ? ModificationSetId::Totale : ModificationSetId::Sotto;
    const Tr1Level read = readTr1Level(built.bytes);
    ASSERT_TRUE(read.tr1);
    const Derivation derived = deriveLibrary(built.bytes, changed, read, set);
    EXPECT_TRUE(derived.makesTheLevel()) << derived.differingBytes;
    EXPECT_TRUE(derived.unexpressed.empty()) << derived.unexpressed.front();
    EXPECT_TRUE(derived.secondRun.empty());
    EXPECT_FALSE(derived.secondRunRan);
    const ByteString once = runWith(built.bytes, derived.library, set);
    EXPECT_TRUE(once == changed);
    EXPECT_TRUE(runWith(once, derived.library, set) == once) << "a second run changes the level again";
    // The cost: every unchanged byte a grown block holds; where an earlier
    // block grew into it, what that one wrote counts as unchanged.
    std::int64_t unchanged = 0;
    for (std::size_t i = 0; i < derived.items.size(); ++i) {
      const DerivedItem& item = derived.items[i];
      if (item.kind != DerivedItem::Kind::Block) continue;
      unchanged += item.unchangedBytes;
      bool alone = true;
      for (std::size_t j = 0; j < i; ++j) {
        alone = alone &&
                !(derived.items[j].kind == DerivedItem::Kind::Block && derived.items[j].block.overlaps(item.block));
      }
      if (alone) {
        EXPECT_EQ(item.unchangedBytes, item.block.area() - differing(built.bytes, changed, item.block));
      }
    }
    EXPECT_EQ(derived.unchangedBytes(), unchanged);
  }
}

// The page's bytes stand again, row for row, in the floor data: however a
// block on the page grows, its .org stands there in the changed level too,
// and greltix's second run writes it there.
TEST(DerivedLibrary, SaysWhereASecondRunWritesWhenNoGrowthAvoidsIt) {
  test::LevelCounts counts;
  counts.texturePages = 1;
  counts.floorData = 40000;
  test::BuiltLevel built = test::buildTr1Level(counts);
  std::mt19937 random(4);
  for (std::size_t i = 8; i < 8 + 65536; ++i) built.bytes[i] = static_cast<char>(random());
  std::size_t copy = built.at("FloorData");
  copy += (256 - (copy - 8) % 256) % 256;
  built.bytes.replace(copy, 65536, built.bytes.substr(8, 65536));
  ByteString changed = built.bytes;
  repaint(changed, {0, 100, 50, 3, 3}, random);

  const Tr1Level read = readTr1Level(built.bytes);
  ASSERT_TRUE(read.tr1);
  const Derivation derived = deriveLibrary(built.bytes, changed, read, ModificationSetId::Parziale);
  EXPECT_TRUE(derived.makesTheLevel());
  EXPECT_TRUE(derived.secondRunRan);
  ASSERT_EQ(derived.secondRun.size(), 1u);
  const DerivedItem& item = derived.items[derived.secondRun.front().item];
  EXPECT_EQ(item.item.name, "D1");
  // Where its block lies, in the copy.
  EXPECT_EQ(derived.secondRun.front().position, static_cast<std::int64_t>(copy) + item.block.position() - 9 + 1);
  const ByteString once = runWith(built.bytes, derived.library, ModificationSetId::Parziale);
  EXPECT_TRUE(once == changed);
  const ByteString twice = runWith(once, derived.library, ModificationSetId::Parziale);
  EXPECT_FALSE(twice == once);
  EXPECT_EQ(twice.substr(static_cast<std::size_t>(derived.secondRun.front().position - 1), 3),
            changed.substr(offsetOf(0, 100, 50), 3));
}

// D1's block on page 0 becomes a copy of D2's on page 1, which changes too:
// once D1 ran, D2's .org stands first at D1's place, and D2 grows until it
// is told apart.
TEST(DerivedLibrary, ABlockCopiedFromAnotherThatChangesStillMakesTheLevel) {
  test::LevelCounts counts;
  counts.texturePages = kPages;
  test::BuiltLevel built = test::buildTr1Level(counts);
  std::mt19937 random(8);
  for (std::size_t i = 8; i < 8 + 65536 * kPages; ++i) built.bytes[i] = static_cast<char>(random());
  ByteString changed = built.bytes;
  for (std::size_t y = 0; y < 8; ++y) {
    changed.replace(offsetOf(0, 40, 40 + y), 8, built.bytes.substr(offsetOf(1, 40, 40 + y), 8));
  }
  repaint(changed, {1, 40, 40, 8, 8}, random);
  const Tr1Level read = readTr1Level(built.bytes);
  const Derivation derived = deriveLibrary(built.bytes, changed, read, ModificationSetId::Parziale);
  EXPECT_TRUE(derived.makesTheLevel());
  EXPECT_TRUE(derived.secondRun.empty());
  ASSERT_EQ(derived.items[1].kind, DerivedItem::Kind::Block);
  EXPECT_TRUE(derived.items[1].grownToBeFirst);
  const ByteString once = runWith(built.bytes, derived.library, ModificationSetId::Parziale);
  EXPECT_TRUE(once == changed);
  EXPECT_TRUE(runWith(once, derived.library, ModificationSetId::Parziale) == once);
}

}  // namespace
}  // namespace greltix::authoring
