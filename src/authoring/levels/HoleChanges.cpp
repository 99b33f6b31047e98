// SPDX-License-Identifier: MIT
#include "authoring/levels/HoleChanges.h"

#include <algorithm>

#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Compares the pixels of a block before and after it is written over a page rectangle, and counts
// those that turn to or from the hole index where TextureAtlas says that index goes undrawn.
// holeChanges handles one rectangle, addHoleChanges sums several, and holeWarnings puts the sum
// into words. The textures concerned go through addOnce, which keeps one of each kind and index in
// order of first appearance.
void addOnce(std::vector<TouchedTexture>& textures, const TouchedTexture& texture) {
  const auto same = [&](const TouchedTexture& t) { return t.kind == texture.kind && t.index == texture.index; };
  if (std::none_of(textures.begin(), textures.end(), same)) textures.push_back(texture);
}

std::string pixels(std::int64_t n) { return std::to_string(n) + (n == 1 ? " pixel" : " pixels"); }

}  // namespace

HoleChanges holeChanges(const TextureAtlas& atlas, const Tr1PageArea& area, ByteView before, ByteView after) {
  HoleChanges changes;
  const TextureAtlas::Holes holes = atlas.holesIn(area);
  const auto hole = static_cast<char>(tr1format::kHoleIndex);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) + static_cast<std::size_t>(x);
      // A pixel beyond the end of either view is passed over, so a view shorter than the area
      // leaves the rest uncounted instead of being read past its end.
      if (i >= before.size() || i >= after.size() || !holes.pixels[i]) continue;
      const bool made = before[i] != hole && after[i] == hole;
      const bool filled = before[i] == hole && after[i] != hole;
      if (!made && !filled) continue;
      (made ? changes.made : changes.filled) += 1;
      // A pixel counts once but may name several textures: where see-through object texture 40 and
      // sprite 2 overlap, a pixel going from 5 to the hole index adds 1 to made and both textures
      // to madeIn. The overlaps are in page coordinates, hence the area's corner added to x and y.
      for (const TouchedTexture& texture : holes.by) {
        if (texture.overlap.holds(area.page, area.x + x, area.y + y)) {
          addOnce(made ? changes.madeIn : changes.filledIn, texture);
        }
      }
    }
  }
  return changes;
}

void addHoleChanges(HoleChanges& into, const HoleChanges& more) {
  // Counts are plainly summed, so the parts must not share pixels or those would count twice; a
  // texture that spans two parts is still listed once.
  into.made += more.made;
  into.filled += more.filled;
  for (const TouchedTexture& texture : more.madeIn) addOnce(into.madeIn, texture);
  for (const TouchedTexture& texture : more.filledIn) addOnce(into.filledIn, texture);
}

std::vector<std::string> holeWarnings(const HoleChanges& changes, std::string_view entry) {
  std::vector<std::string> warnings;
  const std::string of = " of " + std::string(entry);
  if (changes.made > 0) {
    warnings.push_back(pixels(changes.made) + of + (changes.made == 1 ? " becomes a hole" : " become holes") +
                       " in the game: " + seeThroughText(changes.madeIn) + ", and index " +
                       std::to_string(tr1format::kHoleIndex) + " is not drawn there");
  }
  if (changes.filled > 0) {
    warnings.push_back(pixels(changes.filled) + of + (changes.filled == 1 ? " fills a hole" : " fill holes") +
                       " in the game: " + seeThroughText(changes.filledIn) + ", and the level has index " +
                       std::to_string(tr1format::kHoleIndex) + " there");
  }
  return warnings;
}

}  // namespace greltix::authoring
