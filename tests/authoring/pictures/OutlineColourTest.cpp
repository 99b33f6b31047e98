// SPDX-License-Identifier: MIT
// The outline colour: of the candidates, the one farthest from every entry
// of the level's palettes.

#include "authoring/pictures/OutlineColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace greltix::authoring {
namespace {

// Channel differences are taken as int, so a negative one squares correctly; the largest sum is 3
// * 255 * 255 = 195075.
int squaredDistance(const Rgb& a, const Rgb& b) {
  int sum = 0;
  for (std::size_t k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

TEST(OutlineColourTest, TheOutlineIsTheCandidateFarthestFromThePalette) {
  std::vector<Rgb> magentas(256, Rgb{250, 10, 250});
  std::vector<Rgb> ramp(256);
  for (std::size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(i)};
  // With each other candidate in the palette at distance 0, cyan wins as long as it differs from
  // every entry.
  std::vector<Rgb> allButCyan;
  for (const OutlineColour& candidate : outlineCandidates()) {
    if (candidate.name != "cyan") allButCyan.push_back(candidate.colour);
  }
  const std::vector<Rgb> grey = greyPalette();
  struct Case {
    const char* name;
    std::vector<const std::vector<Rgb>*> palettes;
    const char* expected;  // or null: only the farthest
  };
  // The cases hold pointers, so the palettes above must outlive them.
  const Case cases[] = {
      {"a palette of magenta", {&magentas}, nullptr},
      {"every candidate but cyan", {&allButCyan}, "cyan"},
      {"cyan only after the run", {&allButCyan, &magentas}, "cyan"},
      {"a ramp of purples", {&ramp}, nullptr},
      {"grey levels", {&grey}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutlineColour chosen = chooseOutlineColour(c.palettes);
    if (c.expected != nullptr) {
      EXPECT_EQ(chosen.name, c.expected);
    }
    // Recomputes the score independently: the smallest squared distance to an entry of any of the
    // case's palettes, before and after alike.
    const auto nearest = [&](const Rgb& colour) {
      // Starts above any possible distance, so the first entry replaces it.
      int best = 1 << 30;
      for (const auto* palette : c.palettes) {
        for (const Rgb& entry : *palette) best = std::min(best, squaredDistance(colour, entry));
      }
      return best;
    };
    EXPECT_EQ(chosen.nearest, nearest(chosen.colour));
    // Ties pass, so the choice between equally far candidates is left open.
    for (const OutlineColour& candidate : outlineCandidates()) {
      EXPECT_GE(chosen.nearest, nearest(candidate.colour)) << candidate.name << " is farther";
    }
  }
  // Pure magenta (255, 0, 255) would score only 25 + 100 + 25 = 150 here.
  EXPECT_NE(chooseOutlineColour({&magentas}).name, "magenta");
}

}  // namespace
}  // namespace greltix::authoring
