// SPDX-License-Identifier: MIT
#include "RealLikePages.h"

#include <algorithm>
#include <array>

#include "patch/LevelFormat.h"

namespace greltix::bench {

namespace {

constexpr int kSide = levelformat::kRowBytes;
// The palette as ramps of shades, dark to light: 17 ramps of 14 indices
// from index 1 on, all below kRealLikeUnusedIndex.
constexpr int kRamps = 17;
constexpr int kShades = 14;
static_assert(1 + kRamps * kShades <= kRealLikeUnusedIndex);
// The colours of the frames that many textures share.
constexpr std::array<int, 4> kFrameColours = {15, 43, 99, 141};
// A pixel repeats its left neighbour this often (in percent), so runs of one
// index come out about 2.5 bytes long.
constexpr unsigned kRepeatPercent = 36;

int rampIndex(int ramp, int shade) { return 1 + ramp * kShades + std::clamp(shade, 0, kShades - 1); }

class PagePainter {
 public:
  PagePainter(std::string& page, std::mt19937& random) : page_(page), random_(random) {}

  void set(int x, int y, int value) { page_[static_cast<std::size_t>(y * kSide + x)] = static_cast<char>(value); }
  int get(int x, int y) const { return static_cast<unsigned char>(page_[static_cast<std::size_t>(y * kSide + x)]); }
  unsigned draw(unsigned below) { return static_cast<unsigned>(random_() % below); }

  // Two neighbouring ramps (a few dozen indices), a gentle gradient with
  // noise of a shade or two, blotches of the second ramp, short runs.
  void paint(const PlacedTexture& t) {
    const int rampA = static_cast<int>(draw(kRamps));
    const int rampB = (rampA + 1 + static_cast<int>(draw(3))) % kRamps;
    const int baseShade = 2 + static_cast<int>(draw(8));
    const int gx = static_cast<int>(draw(5)) - 2;
    const int gy = static_cast<int>(draw(5)) - 2;
    const unsigned blotchSeed = draw(1u << 30);
    const bool masked = t.firstRow == FirstRow::SeeThrough || draw(5) == 0;
    const int darkRows = t.firstRow == FirstRow::Dark ? 1 + static_cast<int>(draw(2)) : 0;
    const int frame = kFrameColours[draw(kFrameColours.size())];
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        int value = 0;
        if (x > 0 && draw(100) < kRepeatPercent) {
          value = get(t.x + x - 1, t.y + y);
        } else if (y < darkRows) {
          value = rampIndex(rampA, static_cast<int>(draw(3)));
        } else {
          const unsigned cell =
              (static_cast<unsigned>(x / 8) * 7919u + static_cast<unsigned>(y / 8) * 104729u) ^ blotchSeed;
          const int ramp = (cell * 2654435761u >> 28) < 5 ? rampB : rampA;
          const int shade = baseShade + (gx * x) / 16 + (gy * y) / 16 + static_cast<int>(draw(3)) - 1;
          value = rampIndex(ramp, shade);
        }
        if (y == 0 && t.firstRow == FirstRow::Uniform) value = frame;
        if (masked && outsideShape(t, x, y)) value = 0;
        set(t.x + x, t.y + y, value);
      }
    }
  }

 private:
  // Outside an ellipse that touches the top and bottom edges: the corners
  // of a see-through texture show nothing.
  static bool outsideShape(const PlacedTexture& t, int x, int y) {
    const double dx = (x + 0.5 - t.width / 2.0) / (t.width / 2.0);
    const double dy = (y + 0.5 - t.height / 2.0) / (t.height / 2.0);
    return dx * dx + dy * dy > 1.0;
  }

  std::string& page_;
  std::mt19937& random_;
};

// The width of the next texture on a shelf of the given height.
int textureWidth(int height, std::mt19937& random) {
  if (height == 16) return random() % 2 == 0 ? 16 : 64;
  return height == 24 ? 16 : 64;
}

int shelfHeight(std::mt19937& random) {
  const unsigned pick = random() % 100;
  if (pick < 40) return 16;
  if (pick < 75) return 64;
  if (pick < 85) return 24;
  return 32;
}

FirstRow firstRowKind(std::mt19937& random) {
  const unsigned pick = random() % 100;
  if (pick < 12) return FirstRow::Dark;
  if (pick < 20) return FirstRow::Uniform;
  if (pick < 24) return FirstRow::SeeThrough;
  return FirstRow::Plain;
}

}  // namespace

RealLikePages makeRealLikePages(std::size_t pages, std::mt19937& random) {
  RealLikePages out;
  for (std::size_t p = 0; p < pages; ++p) {
    std::string page(static_cast<std::size_t>(kSide * kSide), '\0');
    PagePainter painter(page, random);
    // The last page or two are filled only in part: the atlas space below is left unused.
    const int limit = p + 2 < pages ? kSide : kSide / 2;
    for (int y = 0; y < limit;) {
      int height = shelfHeight(random);
      while (y + height > limit && height > 16) height = height == 64 ? 32 : height == 32 ? 24 : 16;
      if (y + height > limit) break;
      // A shelf often ends short of the page's right edge.
      const int shelfEnd = random() % 100 < 40 ? kSide - 16 * static_cast<int>(1 + random() % 6) : kSide;
      for (int x = 0; x < shelfEnd;) {
        const int width = std::min(textureWidth(height, random), shelfEnd - x);
        if (width < 16 || (width < 64 && height != 16 && height != 24)) break;
        // Now and then a slot stays empty.
        if (random() % 100 >= 8) {
          const PlacedTexture texture{p, x, y, width, height, firstRowKind(random)};
          painter.paint(texture);
          out.textures.push_back(texture);
        }
        x += width;
      }
      y += height;
    }
    out.bytes += page;
  }
  return out;
}

}  // namespace greltix::bench
