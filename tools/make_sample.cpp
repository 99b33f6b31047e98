// SPDX-License-Identifier: MIT
// make_sample DIRECTORY
//
// Writes the bundled sample into DIRECTORY: two synthetic Tomb Raider 1
// levels (LEVEL1.PHD and GYM.PHD), laid out as the game's are: version word,
// page count, 256 x 256 8-bit texture pages, then every section after them
// in the standard layout (a few small rooms whose faces name object
// textures, two small meshes, object textures that frame the planted blocks
// and a few more, opaque and see-through, a triangle among them, a sprite
// texture, boxes, Lara, a light map, the 6-bit palette after it, a little
// demo data and an empty sound part), and a patch library user.mod
// with a `.org` and a `.mod` entry for every item of the built-in
// modification sets. All content comes from fixed seeds, so every run writes
// the same bytes; the committed sample is checked against a fresh run. A
// summary of what was planted where goes to the standard output.
//
// Before anything is written the tool checks its own work: every `.org` block
// occurs exactly once in its level, applying each set in order lands every
// patch on the block planted for it, and the level reader finds each level a
// Tomb Raider 1 level in the standard layout with no warning, its palette
// where it was written, every block and colour inside the pages and the
// palette, and the textures, sprites and meshes as planned. A sample that
// fails this is not written.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/Tr1Format.h"
#include "level/Tr1Level.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace {

using namespace greltix;
using Bytes = std::string;

constexpr int kPageSide = levelformat::kRowBytes;
static_assert(levelformat::kPageRows == kPageSide, "the pages are square");
constexpr std::size_t kPageBytes = levelformat::kPageBytes;
constexpr std::size_t kPagesOffset = levelformat::kHeaderBytes;  // after the version word and the page count
constexpr std::size_t kPaletteBytes = tr1format::kPaletteBytes;

/// splitmix64: small, fast and the same on every compiler, unlike the
/// standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  /// 0 to bound - 1.
  int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

 private:
  std::uint64_t state_;
};

char byteOf(int value) { return static_cast<char>(static_cast<unsigned char>(value & 0xFF)); }
int valueOf(char byte) { return static_cast<unsigned char>(byte); }

void appendLe(Bytes& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += byteOf(static_cast<int>(value >> (8 * i)));
}

// ---------------------------------------------------------------------------
// Plans: what goes where. Rectangles are in page pixels, 0-based.

enum class Motif { Stone, Planks, Tiles, Metal, Moss, Water };
enum class Change { Shift, Invert, Redraw };

struct ModPlan {
  std::string_view item;  ///< the item whose `.mod` entry this is
  Change change;
  Motif redrawAs;  ///< used by Change::Redraw only
};

struct BlockPlan {
  std::string_view item;  ///< the item whose first two bytes name the `.org` entry
  int page, x, y, width, height;
  Motif motif;
  std::vector<ModPlan> mods;
};

/// A copy of the first rows of a block elsewhere, so that the scan meets
/// a candidate it has to reject before it reaches the real block.
struct DecoyPlan {
  std::string_view item;
  int page, x, y;
  int rowsCopied;  ///< fewer than the block's height
};

struct ColourPlan {
  std::string_view name;
  int firstColour, colourCount;
};

/// A room of Z x X sectors of 1024 x 1024 units; the rooms of a level stand
/// side by side along x, each joined to the next by a portal.
struct RoomPlan {
  int zSectors, xSectors;
};

/// An object texture besides those that frame the blocks: a rectangle, or a
/// triangle with its right angle at (x, y) and legs width and height long.
struct TexturePlan {
  int page, x, y, width, height;
  bool seeThrough;
  bool triangle;
};

/// A sprite texture, and a sprite sequence that shows it.
struct SpritePlan {
  int page, x, y, width, height;
};

/// A small mesh: its vertices, normals or light values, and the object
/// textures (or, for coloured faces, palette indices) its faces name.
struct MeshPlan {
  int vertices;
  bool lights;
  std::vector<int> texturedRectangles, texturedTriangles, colouredRectangles, colouredTriangles;
};

struct LevelPlan {
  std::string_view fileName;
  std::uint64_t seed;
  int pageCount;
  std::vector<RoomPlan> rooms;
  std::size_t meshDataBytes;
  std::size_t demoDataBytes;
  std::vector<BlockPlan> blocks;
  std::vector<DecoyPlan> decoys;
  std::vector<ColourPlan> colours;
  /// The modification sets meant for this level, each in its order; colour
  /// names stand for colour patches, every other name is a texture item.
  std::vector<std::vector<std::string_view>> sets;
  /// Object textures after the blocks' own, by index from there on.
  std::vector<TexturePlan> textures = {};
  std::vector<SpritePlan> sprites = {};
  /// The object texture every room's triangle names; -1: room r's names texture r.
  int triangleTexture = -1;
  /// Rectangles added to room 0, each naming one object texture.
  std::vector<int> wallTextures = {};
  /// Sprites standing in rooms: (room, sprite texture).
  std::vector<std::pair<std::size_t, int>> roomSprites = {};
  std::vector<std::vector<int>> animatedRanges = {};
  /// The meshes at the start of the mesh data, and the mesh each pointer names.
  std::vector<MeshPlan> meshes = {};
  std::vector<std::size_t> meshPointers = {};
};

std::vector<LevelPlan> samplePlans() {
  using M = Motif;
  using C = Change;
  LevelPlan level1{
      .fileName = "LEVEL1.PHD",
      .seed = 0x4C4556454C31ULL,
      .pageCount = 8,
      .rooms = {{4, 5}, {3, 3}, {5, 4}},
      .meshDataBytes = 6000,
      .demoDataBytes = 6,
      .blocks =
          {
              // item, page, x, y, width, height, motif, the `.mod` entries
              {"D1", 0, 0, 0, 32, 32, M::Stone, {{"D1", C::Shift, M::Stone}}},
              {"D2", 0, 120, 40, 16, 16, M::Tiles, {{"D2", C::Redraw, M::Moss}}},
              {"D3", 0, 200, 100, 24, 8, M::Planks, {{"D3", C::Shift, M::Planks}}},
              {"D9", 1, 8, 8, 64, 32, M::Metal, {{"D9", C::Redraw, M::Stone}}},
              {"D4", 1, 100, 120, 8, 8, M::Moss, {{"D4", C::Invert, M::Moss}}},
              {"D5", 1, 208, 200, 48, 16, M::Water, {{"D5", C::Redraw, M::Tiles}}},
              {"D6", 2, 32, 64, 32, 24, M::Stone, {{"D6", C::Redraw, M::Water}}},
              {"D7", 2, 160, 16, 16, 32, M::Planks, {{"D7", C::Shift, M::Planks}}},
              {"D8", 3, 64, 128, 64, 16, M::Tiles, {{"D8", C::Invert, M::Tiles}}},
              {"R1", 3, 10, 10, 40, 24, M::Metal, {{"R1", C::Shift, M::Metal}}},
              {"R2", 4, 128, 96, 32, 32, M::Moss, {{"R2", C::Redraw, M::Planks}}},
              {"R3", 4, 16, 180, 24, 24, M::Water, {{"R3", C::Shift, M::Water}}},
              {"R4", 5, 0, 32, 64, 16, M::Stone, {{"R4", C::Shift, M::Stone}, {"R4L", C::Redraw, M::Tiles}}},
              {"R5", 5, 96, 128, 32, 16, M::Planks, {{"R5", C::Redraw, M::Metal}, {"R5L", C::Invert, M::Planks}}},
              {"R6", 6, 40, 40, 48, 32, M::Tiles, {{"R6", C::Shift, M::Tiles}, {"R6L", C::Redraw, M::Metal}}},
              {"R7", 6, 180, 150, 16, 8, M::Metal, {{"R7", C::Redraw, M::Water}, {"R7L", C::Shift, M::Metal}}},
              {"L0", 7, 0, 0, 64, 8, M::Water, {{"L0", C::Redraw, M::Stone}}},
              {"L1", 7, 100, 60, 24, 16, M::Moss, {{"L1", C::Shift, M::Moss}}},
              {"L2", 2, 200, 180, 56, 20, M::Stone, {{"L2", C::Invert, M::Stone}}},
              {"L3", 3, 140, 20, 8, 24, M::Planks, {{"L3", C::Redraw, M::Moss}}},
              {"L4", 7, 192, 224, 64, 32, M::Metal, {{"L4", C::Shift, M::Metal}}},
          },
      .decoys =
          {
              {"D3", 0, 40, 100, 1},   // same level row, left of the block
              {"R2", 3, 180, 200, 2},  // an earlier level row, two rows alike
              {"L1", 7, 20, 60, 1},    // two candidates in the block's own level row
              {"L1", 7, 60, 60, 1},
          },
      .colours = {{"color1", 32, 16}, {"color2", 200, 8}},
      .sets =
          {
              {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1",     "R2",    "R3",
               "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4", "color1", "color2"},
              {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2", "color1"},
              {"D1", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L3", "L4", "color2"},
              {"R4L", "R5L", "R6L", "R7L"},
          },
      // 21: see-through, around R1; 22: the rows below D1; 23: a triangle;
      // 24: named by no face.
      .textures = {{3, 4, 4, 52, 36, true, false},
                   {0, 0, 24, 32, 16, false, false},
                   {2, 100, 100, 41, 31, false, true},
                   {4, 200, 200, 32, 32, false, false}},
      .sprites = {{5, 96, 128, 16, 16}},
      .triangleTexture = 23,
      .wallTextures = {21, 22},
      .roomSprites = {{1, 0}},
      .animatedRanges = {{5, 6}},
      .meshes = {{4, false, {12, 21}, {23}, {40, 44}, {203}}, {3, true, {13}, {23}, {}, {40}}},
      .meshPointers = {0, 1, 0, 1},
  };
  LevelPlan gym{
      .fileName = "GYM.PHD",
      .seed = 0x47594DULL,
      .pageCount = 4,
      .rooms = {{6, 6}, {3, 4}},
      .meshDataBytes = 3500,
      .demoDataBytes = 4,
      .blocks =
          {
              {"G0", 0, 16, 16, 32, 16, M::Tiles, {{"G0", C::Shift, M::Tiles}}},
              {"G1", 0, 128, 64, 24, 24, M::Stone, {{"G1", C::Redraw, M::Planks}}},
              {"G2", 0, 40, 200, 16, 8, M::Metal, {{"G2", C::Invert, M::Metal}}},
              {"G3", 1, 0, 100, 64, 32, M::Planks, {{"G3", C::Shift, M::Planks}}},
              {"Y1", 1, 160, 20, 40, 16, M::Water, {{"Y1", C::Redraw, M::Metal}}},
              {"Y2", 2, 8, 8, 8, 8, M::Moss, {{"Y2", C::Invert, M::Moss}}},
              {"Y3", 2, 100, 150, 48, 24, M::Stone, {{"Y3", C::Shift, M::Stone}}},
              {"M0", 3, 200, 0, 56, 16, M::Tiles, {{"M0", C::Redraw, M::Water}}},
              {"M1", 3, 64, 64, 32, 32, M::Metal, {{"M1", C::Shift, M::Metal}}},
              {"M2", 3, 8, 180, 16, 16, M::Water, {{"M2", C::Invert, M::Water}}},
              {"M3", 1, 120, 220, 24, 24, M::Moss, {{"M3", C::Redraw, M::Stone}}},
          },
      .decoys =
          {
              {"Y3", 2, 20, 150, 3},  // three rows alike before the fourth differs
          },
      .colours = {},
      .sets =
          {
              {"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3"},
          },
      .meshes = {{4, false, {0}, {1}, {40}, {}}, {3, true, {}, {2}, {}, {17}}},
      .meshPointers = {0, 1, 1, 0},
  };
  return {level1, gym};
}

Bytes orgName(std::string_view item) { return Bytes(item.substr(0, 2)) + ".org"; }
Bytes modName(std::string_view item) { return Bytes(item) + ".mod"; }

std::size_t pixelOffset(int page, int x, int y) {
  return kPagesOffset + kPageBytes * static_cast<std::size_t>(page) + static_cast<std::size_t>(kPageSide * y + x);
}

// ---------------------------------------------------------------------------
// Drawing.

/// A w x h image of palette indices, row by row.
struct Image {
  int width = 0, height = 0;
  Bytes pixels;

  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), '\0') {}
  void set(int x, int y, int value) { pixels[static_cast<std::size_t>(y * width + x)] = byteOf(value); }
  int at(int x, int y) const { return valueOf(pixels[static_cast<std::size_t>(y * width + x)]); }
};

int clampByte(int v) { return std::clamp(v, 0, 255); }

/// The background of one page: a pattern picked by the page number, light
/// noise over it, then a few flat shapes.
Image drawBackground(int style, Random& random) {
  Image page(kPageSide, kPageSide);
  std::array<int, 17 * 17> cloud{};
  for (int& v : cloud) v = random.below(96);
  for (int y = 0; y < kPageSide; ++y) {
    for (int x = 0; x < kPageSide; ++x) {
      int v = 0;
      switch (style % 8) {
        case 0:  // horizontal ramp
          v = x / 2;
          break;
        case 1:  // vertical bands
          v = 64 + (y % 64);
          break;
        case 2: {  // rings from the centre
          const int dx = x - 128, dy = y - 128;
          v = 128 + ((dx * dx + dy * dy) >> 8) % 64;
          break;
        }
        case 3:  // checkerboard
          v = ((x / 16 + y / 16) % 2) ? 40 : 90;
          break;
        case 4:  // diagonal stripes
          v = ((x + y) / 12 % 2) ? 150 : 170;
          break;
        case 5:  // interference
          v = 16 + (((x * x + 3 * y * y) >> 7) & 63);
          break;
        case 6: {  // brick wall
          const int course = y / 16;
          const bool mortar = y % 16 == 0 || (x + (course % 2) * 16) % 32 == 0;
          v = mortar ? 20 : 100 + course % 3 * 6;
          break;
        }
        default: {  // soft clouds
          const int gx = x / 16, gy = y / 16, fx = x % 16, fy = y % 16;
          const auto c = [&](int i, int j) { return cloud[static_cast<std::size_t>(j * 17 + i)]; };
          const int top = c(gx, gy) * (16 - fx) + c(gx + 1, gy) * fx;
          const int bottom = c(gx, gy + 1) * (16 - fx) + c(gx + 1, gy + 1) * fx;
          v = 60 + (top * (16 - fy) + bottom * fy) / 256;
          break;
        }
      }
      page.set(x, y, clampByte(v + random.below(5)));
    }
  }
  const int shapes = 3 + random.below(4);
  for (int s = 0; s < shapes; ++s) {
    const int cx = random.below(kPageSide), cy = random.below(kPageSide);
    const int size = 6 + random.below(20);
    const int colour = random.below(256);
    const bool circle = random.below(2) == 0;
    for (int y = std::max(0, cy - size); y <= std::min(kPageSide - 1, cy + size); ++y) {
      for (int x = std::max(0, cx - size); x <= std::min(kPageSide - 1, cx + size); ++x) {
        const int dx = x - cx, dy = y - cy;
        if (!circle || dx * dx + dy * dy <= size * size) page.set(x, y, colour);
      }
    }
  }
  return page;
}

/// A small texture in the style of the motif. The noise in every motif keeps
/// each drawn block unlike any other place in the level.
Image drawMotif(Motif motif, int w, int h, Random& random) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int v = 0;
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      switch (motif) {
        case Motif::Stone: v = edge ? 0x22 + random.below(4) : 0x30 + random.below(16); break;
        case Motif::Planks: {
          const int plank = y / 8;
          v = y % 8 == 0 ? 0x58 + random.below(4) : 0x62 + (x + plank * 7) % 11 + random.below(4);
          break;
        }
        case Motif::Tiles: {
          const bool grout = x % 8 == 0 || y % 8 == 0;
          v = grout ? 0x18 + random.below(4) : 0xA0 + ((x / 8 + y / 8) % 2) * 16 + random.below(8);
          break;
        }
        case Motif::Metal: {
          const bool rivet = (x == 2 || x == w - 3) && (y == 2 || y == h - 3);
          v = rivet ? 0xFE : 0xC0 + (x + y) % 16 + random.below(3);
          break;
        }
        case Motif::Moss: v = 0x50 + random.below(24) + ((x * y) % 7 == 0 ? 8 : 0); break;
        case Motif::Water: v = 0x80 + (x * 3 + (y % 6) * 5) % 20 + random.below(4); break;
      }
      image.set(x, y, v);
    }
  }
  return image;
}

/// The replacement block: the original recoloured, or a new drawing. Every
/// pixel differs from the original, so the changed bytes form the rectangle.
Image makeReplacement(const Image& original, const ModPlan& plan, Random& random) {
  Image out(original.width, original.height);
  const Image redrawn = plan.change == Change::Redraw
                            ? drawMotif(plan.redrawAs, original.width, original.height, random)
                            : Image(original.width, original.height);
  for (int y = 0; y < original.height; ++y) {
    for (int x = 0; x < original.width; ++x) {
      const int old = original.at(x, y);
      int v = 0;
      switch (plan.change) {
        case Change::Shift: v = (old + 0x48) & 0xFF; break;
        case Change::Invert: v = 0xFF - old; break;
        case Change::Redraw: v = redrawn.at(x, y); break;
      }
      if (v == old) v ^= 0x01;
      out.set(x, y, v);
    }
  }
  return out;
}

/// What fills the mesh data after the meshes: bytes no mesh pointer reaches.
Bytes drawMeshData(std::size_t length, Random& random) {
  Bytes data;
  // Vertex-like records: a count, then 16-bit coordinates on a random walk.
  const int vertices = static_cast<int>(length / 24);
  appendLe(data, static_cast<std::uint32_t>(vertices), 4);
  std::array<int, 3> p{0, -512, 1024};
  for (int i = 0; i < vertices; ++i) {
    for (int& c : p) {
      c += random.below(129) - 64;
      appendLe(data, static_cast<std::uint32_t>(static_cast<std::uint16_t>(c)), 2);
    }
  }
  // An index table, then zero padding, then bytes of every value.
  for (int i = 0; data.size() + 2 <= length * 3 / 4; ++i) {
    appendLe(data, static_cast<std::uint32_t>(i * 3 + random.below(3)), 2);
  }
  data.append(std::min<std::size_t>(64, length - data.size()), '\0');
  while (data.size() < length) data += byteOf(random.below(256));
  return data;
}

/// One mesh as the level holds it: centre and radius, vertices on a small
/// cube, unit normals along y or a light value a vertex, then its four face
/// lists, each face over the mesh's first vertices.
Bytes drawMesh(const MeshPlan& mesh) {
  Bytes out;
  for (const int c : {0, -256, 0}) appendLe(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(c)), 2);
  appendLe(out, 512, 4);
  appendLe(out, static_cast<std::uint32_t>(mesh.vertices), 2);
  for (int v = 0; v < mesh.vertices; ++v) {
    for (const int c : {(v & 1) ? 256 : -256, (v & 2) ? -512 : 0, (v & 4) ? 256 : -256}) {
      appendLe(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(c)), 2);
    }
  }
  appendLe(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(mesh.lights ? -mesh.vertices : mesh.vertices)),
           2);
  for (int v = 0; v < mesh.vertices; ++v) {
    if (mesh.lights) {
      appendLe(out, 0x1000, 2);
    } else {
      for (const int c : {0, -16384, 0}) appendLe(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(c)), 2);
    }
  }
  const std::pair<const std::vector<int>*, int> lists[] = {{&mesh.texturedRectangles, 4},
                                                           {&mesh.texturedTriangles, 3},
                                                           {&mesh.colouredRectangles, 4},
                                                           {&mesh.colouredTriangles, 3}};
  for (const auto& [faces, corners] : lists) {
    appendLe(out, static_cast<std::uint32_t>(faces->size()), 2);
    for (const int named : *faces) {
      for (int c = 0; c < corners; ++c) appendLe(out, static_cast<std::uint32_t>(c % mesh.vertices), 2);
      appendLe(out, static_cast<std::uint32_t>(named), 2);
    }
  }
  return out;
}

/// 256 colours of three 6-bit components: black, then ramps of 16 colours
/// in varied hues, each step a little jittered.
Bytes drawPalette(Random& random) {
  Bytes palette;
  for (int colour = 0; colour < 256; ++colour) {
    const int group = colour / 16, step = colour % 16;
    const std::array<int, 3> hue{(group * 37) % 64, (group * 23 + 20) % 64, (group * 53 + 40) % 64};
    for (int c = 0; c < 3; ++c) {
      const int v =
          colour == 0 ? 0 : std::min(63, (hue[static_cast<std::size_t>(c)] + 16) * (step + 1) / 20 + random.below(2));
      palette += byteOf(v);
    }
  }
  return palette;
}

/// The replacement colours: the same ramp warmed up (red raised, green
/// nudged, blue halved); every byte differs from the original and stays
/// within 0..63.
Bytes recolour(std::string_view original) {
  Bytes out;
  for (std::size_t i = 0; i < original.size(); ++i) {
    const int old = valueOf(original[i]);
    int v = 0;
    switch (i % 3) {
      case 0: v = std::min(63, old + 12); break;
      case 1: v = old; break;
      default: v = old / 2; break;
    }
    if (v == old) v = old >= 32 ? old - 5 : old + 5;
    out += byteOf(v);
  }
  return out;
}

// ---------------------------------------------------------------------------
// The sections after the pages, in the standard layout. They are drawn from
// no random stream, so that the level's own stream draws exactly the pages,
// the blocks, the mesh data, the palette, the demo data and the replacement
// blocks, in that order, whatever the structure around them.

constexpr int kSectorUnits = 1024;
constexpr int kRoomHeight = 4 * kSectorUnits;

void appendSigned(Bytes& out, int value, int width) { appendLe(out, static_cast<std::uint32_t>(value), width); }

/// x of the room's near wall: the rooms stand side by side along x.
int roomX(const LevelPlan& plan, std::size_t room) {
  int x = 0;
  for (std::size_t r = 0; r < room; ++r) x += plan.rooms[r].xSectors * kSectorUnits;
  return x;
}

/// A portal in the wall at room-relative x = wallX, `depth` units deep,
/// facing into the room along `normalX`.
void appendPortal(Bytes& out, std::size_t toRoom, int wallX, int depth, int normalX) {
  appendLe(out, static_cast<std::uint32_t>(toRoom), 2);
  for (const int n : {normalX, 0, 0}) appendSigned(out, n, 2);
  for (const auto& [y, z] :
       {std::pair{0, 0}, std::pair{0, depth}, std::pair{-kRoomHeight, depth}, std::pair{-kRoomHeight, 0}}) {
    for (const int c : {wallX, y, z}) appendSigned(out, c, 2);
  }
}

/// One room: a flat floor of one rectangle a sector, textured with the
/// object textures in turn, and one triangle; portals to its neighbours;
/// every sector in the room's own box; one light.
void appendRoom(Bytes& out, const LevelPlan& plan, std::size_t r, int objectTextures) {
  const bool first = r == 0;
  const RoomPlan& room = plan.rooms[r];
  const int zs = room.zSectors, xs = room.xSectors;
  for (const int v : {roomX(plan, r), 0, 0, -kRoomHeight}) appendSigned(out, v, 4);  // x, z, yBottom, yTop

  Bytes data;
  const int vertices = (xs + 1) * (zs + 1);
  appendLe(data, static_cast<std::uint32_t>(vertices), 2);
  for (int j = 0; j <= zs; ++j) {
    for (int i = 0; i <= xs; ++i) {
      for (const int c : {i * kSectorUnits, 0, j * kSectorUnits, 0x1000 + 0x100 * ((i + j) % 4)}) {
        appendSigned(data, c, 2);
      }
    }
  }
  const auto vertex = [&](int i, int j) { return static_cast<std::uint32_t>(j * (xs + 1) + i); };
  appendLe(data, static_cast<std::uint32_t>(xs * zs + (first ? plan.wallTextures.size() : 0)), 2);
  for (int j = 0; j < zs; ++j) {
    for (int i = 0; i < xs; ++i) {
      for (const std::uint32_t v : {vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)}) {
        appendLe(data, v, 2);
      }
      appendLe(data, static_cast<std::uint32_t>((static_cast<int>(r) * 7 + i + j) % objectTextures), 2);
    }
  }
  for (std::size_t w = 0; first && w < plan.wallTextures.size(); ++w) {  // walls over the first sectors' edge
    for (const std::uint32_t v : {vertex(static_cast<int>(w), 0), vertex(static_cast<int>(w) + 1, 0),
                                  vertex(static_cast<int>(w) + 1, 0), vertex(static_cast<int>(w), 0)}) {
      appendLe(data, v, 2);
    }
    appendLe(data, static_cast<std::uint32_t>(plan.wallTextures[w]), 2);
  }
  appendLe(data, 1, 2);  // one triangle over the first sector
  for (const std::uint32_t v : {vertex(0, 0), vertex(1, 0), vertex(0, 1)}) appendLe(data, v, 2);
  const std::size_t triangleTexture = plan.triangleTexture >= 0 ? static_cast<std::size_t>(plan.triangleTexture)
                                                                : r % static_cast<std::size_t>(objectTextures);
  appendLe(data, static_cast<std::uint32_t>(triangleTexture), 2);
  std::vector<int> sprites;
  for (const auto& [inRoom, sprite] : plan.roomSprites) {
    if (inRoom == r) sprites.push_back(sprite);
  }
  appendLe(data, static_cast<std::uint32_t>(sprites.size()), 2);
  for (const int sprite : sprites) {
    appendLe(data, 0, 2);  // on the room's first vertex
    appendLe(data, static_cast<std::uint32_t>(sprite), 2);
  }
  appendLe(out, static_cast<std::uint32_t>(data.size() / 2), 4);
  out += data;

  const bool before = r > 0, after = r + 1 < plan.rooms.size();
  appendLe(out, static_cast<std::uint32_t>(before + after), 2);
  if (before) {
    appendPortal(out, r - 1, 0, std::min(zs, plan.rooms[r - 1].zSectors) * kSectorUnits, 1);
  }
  if (after) {
    appendPortal(out, r + 1, xs * kSectorUnits, std::min(zs, plan.rooms[r + 1].zSectors) * kSectorUnits, -1);
  }

  appendLe(out, static_cast<std::uint32_t>(zs), 2);
  appendLe(out, static_cast<std::uint32_t>(xs), 2);
  for (int sector = 0; sector < zs * xs; ++sector) {
    appendLe(out, 0, 2);                              // no floor data
    appendLe(out, static_cast<std::uint32_t>(r), 2);  // the room's box
    out += byteOf(0xFF);                              // no room below
    out += byteOf(0);                                 // floor at 0
    out += byteOf(0xFF);                              // no room above
    out += byteOf(-kRoomHeight / 256);                // ceiling
  }
  appendSigned(out, 0x0C00 + 0x200 * static_cast<int>(r), 2);  // ambient intensity
  appendLe(out, 1, 2);                                         // one light, in the middle
  for (const int c : {xs * kSectorUnits / 2, -kRoomHeight / 2, zs * kSectorUnits / 2}) appendSigned(out, c, 4);
  appendLe(out, 0x1800, 2);  // intensity
  appendLe(out, 0x1000, 4);  // fade
  appendLe(out, 0, 2);       // no static meshes
  appendSigned(out, tr1format::kNoAlternateRoom, 2);
  appendLe(out, 0, 2);  // flags: dry
}

/// One object texture framing a planted block: its page and four corners,
/// each a fraction byte (1 on the near edges, 255 on the far ones) and a pixel.
void appendObjectTexture(Bytes& out, const BlockPlan& block) {
  appendLe(out, 0, 2);  // opaque
  appendLe(out, static_cast<std::uint32_t>(block.page), 2);
  const int right = block.x + block.width - 1, bottom = block.y + block.height - 1;
  for (const auto& [x, y] :
       {std::pair{block.x, block.y}, std::pair{right, block.y}, std::pair{right, bottom}, std::pair{block.x, bottom}}) {
    out += byteOf(x == block.x ? 1 : 255);
    out += byteOf(x);
    out += byteOf(y == block.y ? 1 : 255);
    out += byteOf(y);
  }
}

/// One of the other object textures: a rectangle's corners clockwise from
/// the top left, or a triangle's three with the fourth all zero.
void appendObjectTexture(Bytes& out, const TexturePlan& texture) {
  appendLe(out, texture.seeThrough ? tr1format::kSeeThroughAttribute : tr1format::kOpaqueAttribute, 2);
  appendLe(out, static_cast<std::uint32_t>(texture.page), 2);
  const int right = texture.x + texture.width - 1, bottom = texture.y + texture.height - 1;
  std::vector<std::pair<int, int>> corners{{texture.x, texture.y}, {right, texture.y}};
  if (!texture.triangle) corners.emplace_back(right, bottom);
  corners.emplace_back(texture.x, bottom);
  for (const auto& [x, y] : corners) {
    out += byteOf(x == texture.x ? 1 : 255);
    out += byteOf(x);
    out += byteOf(y == texture.y ? 1 : 255);
    out += byteOf(y);
  }
  if (texture.triangle) out.append(static_cast<std::size_t>(tr1format::kCornerBytes), '\0');
}

/// A sprite texture: page, x, y, width and height as pixels x 256 + 255, and
/// the sides a quarter of a sector out from its centre.
void appendSpriteTexture(Bytes& out, const SpritePlan& sprite) {
  appendLe(out, static_cast<std::uint32_t>(sprite.page), 2);
  out += byteOf(sprite.x);
  out += byteOf(sprite.y);
  // The pixels, and the fraction of a pixel that the value's low byte always holds.
  const std::uint32_t fraction = tr1format::kSpriteSizeUnit - 1;
  appendLe(out, static_cast<std::uint32_t>(sprite.width) * tr1format::kSpriteSizeUnit + fraction, 2);
  appendLe(out, static_cast<std::uint32_t>(sprite.height) * tr1format::kSpriteSizeUnit + fraction, 2);
  for (const int side : {-256, -512, 256, 0}) appendSigned(out, side, 2);
}

/// The bytes the texturing adds before the palette, beyond what the sample
/// held before it had any: the mesh data give them up, so that the palette
/// and everything after it keep their places.
std::size_t addedTexturingBytes(const LevelPlan& plan) {
  std::size_t added =
      plan.textures.size() * static_cast<std::size_t>(tr1format::kObjectTextureBytes) +
      plan.sprites.size() * static_cast<std::size_t>(tr1format::kSpriteTextureBytes + tr1format::kSpriteSequenceBytes) +
      plan.wallTextures.size() * static_cast<std::size_t>(tr1format::kRectangleWords * 2) +
      plan.roomSprites.size() * static_cast<std::size_t>(tr1format::kSpriteWords * 2);
  for (const auto& range : plan.animatedRanges) added += 2 * (range.size() + 1);
  return added;
}

/// One box a room, its floor in the room's extent; overlaps join each box
/// to its neighbours; all boxes in one zone.
void appendBoxes(Bytes& out, const LevelPlan& plan) {
  const std::size_t rooms = plan.rooms.size();
  std::vector<std::uint32_t> overlaps;
  std::vector<std::size_t> firstOverlap;
  for (std::size_t r = 0; r < rooms; ++r) {
    firstOverlap.push_back(overlaps.size());
    std::vector<std::uint32_t> neighbours;
    if (r > 0) neighbours.push_back(static_cast<std::uint32_t>(r - 1));
    if (r + 1 < rooms) neighbours.push_back(static_cast<std::uint32_t>(r + 1));
    if (!neighbours.empty()) neighbours.back() |= 0x8000;  // the end of the box's list
    overlaps.insert(overlaps.end(), neighbours.begin(), neighbours.end());
  }
  appendLe(out, static_cast<std::uint32_t>(rooms), 4);
  for (std::size_t r = 0; r < rooms; ++r) {
    const int x = roomX(plan, r);
    for (const int v : {0, plan.rooms[r].zSectors * kSectorUnits, x, x + plan.rooms[r].xSectors * kSectorUnits}) {
      appendSigned(out, v, 4);
    }
    appendSigned(out, 0, 2);  // floor height
    appendLe(out, static_cast<std::uint32_t>(firstOverlap[r]), 2);
  }
  appendLe(out, static_cast<std::uint32_t>(overlaps.size()), 4);
  for (const std::uint32_t o : overlaps) appendLe(out, o, 2);
  out.append(static_cast<std::size_t>(tr1format::kZoneBytesPerBox) * rooms, '\0');
}

/// 32 shade tables: table t darkens each colour by t/32 along its ramp of
/// 16 (the palette's colours come in ramps, darkest first).
Bytes drawLightMap() {
  Bytes map;
  for (int t = 0; t < 32; ++t) {
    for (int colour = 0; colour < 256; ++colour) {
      const int step = colour % 16;
      map += byteOf(colour - step + step * (32 - t) / 32);
    }
  }
  return map;
}

// ---------------------------------------------------------------------------
// A level and its blocks.

struct PlantedBlock {
  const BlockPlan* plan;
  std::size_t offset;                         ///< 0-based file offset of the block's first row
  Bytes orgRows;                              ///< width * height bytes, row by row
  std::vector<std::pair<Bytes, Bytes>> mods;  ///< (`.mod` name, rows)
};

struct PlantedColour {
  const ColourPlan* plan;
  std::size_t offset;
  Bytes org, mod;
};

struct Level {
  const LevelPlan* plan = nullptr;
  Bytes bytes;
  /// 0-based offsets of the sections the summary names.
  std::size_t roomsOffset = 0, meshDataOffset = 0, lightMapOffset = 0, paletteOffset = 0, demoDataOffset = 0,
              soundOffset = 0;
  std::size_t meshDataBytes = 0;
  std::vector<PlantedBlock> blocks;
  std::vector<PlantedColour> colours;
};

void blit(Bytes& level, int page, int x, int y, const Image& image) {
  for (int row = 0; row < image.height; ++row) {
    level.replace(pixelOffset(page, x, y + row), static_cast<std::size_t>(image.width), image.pixels,
                  static_cast<std::size_t>(row * image.width), static_cast<std::size_t>(image.width));
  }
}

Image readBlock(const Bytes& level, std::size_t offset, int w, int h) {
  Image image(w, h);
  for (int row = 0; row < h; ++row) {
    image.pixels.replace(static_cast<std::size_t>(row * w), static_cast<std::size_t>(w), level,
                         offset + static_cast<std::size_t>(kPageSide * row), static_cast<std::size_t>(w));
  }
  return image;
}

Level buildLevel(const LevelPlan& plan) {
  Random random(plan.seed);
  Level level;
  level.plan = &plan;
  Bytes& bytes = level.bytes;
  appendLe(bytes, tr1format::kVersion, 4);
  appendLe(bytes, static_cast<std::uint32_t>(plan.pageCount), 4);
  for (int page = 0; page < plan.pageCount; ++page) {
    bytes += drawBackground(page + static_cast<int>(plan.seed % 8), random).pixels;
  }
  for (const BlockPlan& block : plan.blocks) {
    blit(bytes, block.page, block.x, block.y, drawMotif(block.motif, block.width, block.height, random));
  }
  for (const DecoyPlan& decoy : plan.decoys) {
    const auto block =
        std::find_if(plan.blocks.begin(), plan.blocks.end(), [&](const BlockPlan& b) { return b.item == decoy.item; });
    const Image rows = readBlock(bytes, pixelOffset(block->page, block->x, block->y), block->width, decoy.rowsCopied);
    blit(bytes, decoy.page, decoy.x, decoy.y, rows);
  }

  appendLe(bytes, 0, 4);  // unused
  const int objectTextures = static_cast<int>(plan.blocks.size());
  level.roomsOffset = bytes.size();
  appendLe(bytes, static_cast<std::uint32_t>(plan.rooms.size()), 2);
  for (std::size_t r = 0; r < plan.rooms.size(); ++r) appendRoom(bytes, plan, r, objectTextures);
  appendLe(bytes, 1, 4);  // floor data: the dummy word 0 alone
  appendLe(bytes, 0, 2);
  // The meshes, then the drawn filler, cut so that the texturing's own
  // bytes and the meshes together take no more room than the filler did.
  Bytes meshes;
  std::vector<std::uint32_t> meshOffsets;
  for (const MeshPlan& mesh : plan.meshes) {
    meshOffsets.push_back(static_cast<std::uint32_t>(meshes.size()));
    meshes += drawMesh(mesh);
  }
  const Bytes filler = drawMeshData(plan.meshDataBytes, random);
  const Bytes meshData = meshes + filler.substr(0, plan.meshDataBytes - meshes.size() - addedTexturingBytes(plan));
  appendLe(bytes, static_cast<std::uint32_t>(meshData.size() / 2), 4);
  level.meshDataOffset = bytes.size();
  level.meshDataBytes = meshData.size();
  bytes += meshData;
  appendLe(bytes, static_cast<std::uint32_t>(plan.meshPointers.size()), 4);
  for (const std::size_t mesh : plan.meshPointers) appendLe(bytes, meshOffsets[mesh], 4);
  for (int empty = 0; empty < 8; ++empty) appendLe(bytes, 0, 4);  // animations to static meshes
  appendLe(bytes, static_cast<std::uint32_t>(objectTextures + static_cast<int>(plan.textures.size())), 4);
  for (const BlockPlan& block : plan.blocks) appendObjectTexture(bytes, block);
  for (const TexturePlan& texture : plan.textures) appendObjectTexture(bytes, texture);
  appendLe(bytes, static_cast<std::uint32_t>(plan.sprites.size()), 4);
  for (const SpritePlan& sprite : plan.sprites) appendSpriteTexture(bytes, sprite);
  appendLe(bytes, static_cast<std::uint32_t>(plan.sprites.size()), 4);  // a sequence of one sprite each
  for (std::size_t i = 0; i < plan.sprites.size(); ++i) {
    appendLe(bytes, static_cast<std::uint32_t>(164 + i), 4);  // the object it shows
    appendSigned(bytes, -1, 2);
    appendLe(bytes, static_cast<std::uint32_t>(i), 2);
  }
  appendLe(bytes, 0, 4);  // cameras
  appendLe(bytes, 0, 4);  // sound sources
  appendBoxes(bytes, plan);
  if (plan.animatedRanges.empty()) {
    appendLe(bytes, 1, 4);  // animated textures: one word, no ranges
    appendLe(bytes, 0, 2);
  } else {
    std::size_t words = 1;
    for (const auto& range : plan.animatedRanges) words += range.size() + 1;
    appendLe(bytes, static_cast<std::uint32_t>(words), 4);
    appendLe(bytes, static_cast<std::uint32_t>(plan.animatedRanges.size()), 2);
    for (const auto& range : plan.animatedRanges) {
      appendLe(bytes, static_cast<std::uint32_t>(range.size() - 1), 2);
      for (const int texture : range) appendLe(bytes, static_cast<std::uint32_t>(texture), 2);
    }
  }
  appendLe(bytes, 1, 4);                                 // one entity: Lara, in the middle of room 0
  for (const int v : {0, 0}) appendSigned(bytes, v, 2);  // type, room
  for (const int v : {plan.rooms[0].xSectors * kSectorUnits / 2, 0, plan.rooms[0].zSectors * kSectorUnits / 2}) {
    appendSigned(bytes, v, 4);
  }
  for (const int v : {0, -1, 0}) appendSigned(bytes, v, 2);  // angle, intensity, flags
  level.lightMapOffset = bytes.size();
  bytes += drawLightMap();
  level.paletteOffset = bytes.size();
  bytes += drawPalette(random);
  appendLe(bytes, 0, 2);  // cinematic frames
  appendLe(bytes, static_cast<std::uint32_t>(plan.demoDataBytes), 2);
  level.demoDataOffset = bytes.size();
  for (std::size_t i = 0; i < plan.demoDataBytes; ++i) bytes += byteOf(random.below(256));
  level.soundOffset = bytes.size();
  for (int entry = 0; entry < tr1format::kSoundMapEntries; ++entry) appendSigned(bytes, tr1format::kNoSoundDetail, 2);
  for (int empty = 0; empty < 3; ++empty) appendLe(bytes, 0, 4);  // sound details, samples, sample indices

  for (const BlockPlan& block : plan.blocks) {
    const std::size_t offset = pixelOffset(block.page, block.x, block.y);
    const Image org = readBlock(bytes, offset, block.width, block.height);
    PlantedBlock planted{&block, offset, org.pixels, {}};
    for (const ModPlan& mod : block.mods) {
      planted.mods.emplace_back(modName(mod.item), makeReplacement(org, mod, random).pixels);
    }
    level.blocks.push_back(std::move(planted));
  }
  for (const ColourPlan& colour : plan.colours) {
    const std::size_t offset = level.paletteOffset + static_cast<std::size_t>(3 * colour.firstColour);
    const Bytes org = bytes.substr(offset, static_cast<std::size_t>(3 * colour.colourCount));
    level.colours.push_back({&colour, offset, org, recolour(org)});
  }
  return level;
}

// ---------------------------------------------------------------------------
// Self-checks, done the plain way: level rows of 256 bytes from offset 8,
// each block row inside one level row, the first full match in file order.

/// Offsets of every full match of the block, in scan order.
std::vector<std::size_t> blockMatches(std::string_view level, std::string_view rows, int w, int h) {
  std::vector<std::size_t> found;
  const auto width = static_cast<std::size_t>(w);
  const std::string_view first = rows.substr(0, width);
  for (std::size_t rowStart = kPagesOffset; rowStart < level.size(); rowStart += kPageSide) {
    const std::string_view row = level.substr(rowStart, kPageSide);
    for (std::size_t c = row.find(first); c != std::string_view::npos; c = row.find(first, c + 1)) {
      bool whole = true;
      for (int k = 1; k < h && whole; ++k) {
        const std::size_t below = rowStart + static_cast<std::size_t>(kPageSide * k);
        const std::string_view lower = below < level.size() ? level.substr(below, kPageSide) : std::string_view();
        whole = c + width <= lower.size() &&
                lower.substr(c, width) == rows.substr(width * static_cast<std::size_t>(k), width);
      }
      if (whole) found.push_back(rowStart + c);
    }
  }
  return found;
}

struct Rect {
  int page, x, y, w, h;
  bool overlaps(const Rect& o) const {
    return page == o.page && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

/// The level reader's view: a Tomb Raider 1 level in the standard layout
/// with nothing to warn about, the palette where it was written, every block
/// row in the pages and every colour run in the palette.
std::optional<Bytes> checkLayout(const Level& level) {
  const std::string name(level.plan->fileName);
  const Tr1Level read = readTr1Level(level.bytes, {.fileName = level.plan->fileName});
  if (!read.tr1) return name + ": the level reader refuses it: " + read.reason;
  if (read.layout != Tr1Layout::Standard) return name + ": the level reader finds the palette moved";
  if (!read.warnings.empty()) return name + ": the level reader warns: " + read.warnings.front();
  if (read.palettePosition != static_cast<std::int64_t>(level.paletteOffset) + 1) {
    return name + ": the level reader finds the palette at " + std::to_string(read.palettePosition.value_or(0));
  }
  for (const PlantedBlock& b : level.blocks) {
    for (int k = 0; k < b.plan->height; ++k) {
      const auto row = static_cast<std::int64_t>(b.offset) + 1 + std::int64_t{kPageSide} * k;
      if (!read.inTexturePages(row, b.plan->width)) return name + ": " + orgName(b.plan->item) + " leaves the pages";
    }
  }
  for (const PlantedColour& c : level.colours) {
    if (!read.inPalette(static_cast<std::int64_t>(c.offset) + 1, static_cast<std::int64_t>(c.org.size()))) {
      return name + ": " + std::string(c.plan->name) + " leaves the palette";
    }
  }
  const Tr1Texturing& texturing = read.texturing;
  if (texturing.objectTextures.size() != level.plan->blocks.size() + level.plan->textures.size() ||
      texturing.spriteTextures.size() != level.plan->sprites.size() ||
      texturing.meshes.size() != level.plan->meshes.size()) {
    return name + ": the level reader finds other textures, sprites or meshes than planned";
  }
  for (std::size_t i = 0; i < level.plan->textures.size(); ++i) {
    const TexturePlan& plan = level.plan->textures[i];
    const Tr1ObjectTexture& texture = texturing.objectTextures[level.plan->blocks.size() + i];
    if (texture.area() != Tr1PageArea{plan.page, plan.x, plan.y, plan.width, plan.height} ||
        texture.triangle() != plan.triangle || texture.seeThrough() != plan.seeThrough) {
      return name + ": object texture " + std::to_string(level.plan->blocks.size() + i) + " is not as planned";
    }
  }
  return std::nullopt;
}

std::optional<Bytes> checkLevel(const Level& level) {
  const LevelPlan& plan = *level.plan;
  const std::string name(plan.fileName);
  std::vector<std::pair<std::string, Rect>> rects;
  for (const BlockPlan& b : plan.blocks) {
    if (b.x < 0 || b.y < 0 || b.x + b.width > kPageSide || b.y + b.height > kPageSide || b.page >= plan.pageCount) {
      return name + ": block " + std::string(b.item) + " leaves its page";
    }
    rects.push_back({std::string(b.item), {b.page, b.x, b.y, b.width, b.height}});
  }
  for (const DecoyPlan& d : plan.decoys) {
    const auto b =
        std::find_if(plan.blocks.begin(), plan.blocks.end(), [&](const BlockPlan& x) { return x.item == d.item; });
    if (b == plan.blocks.end() || d.rowsCopied >= b->height) return name + ": bad decoy for " + std::string(d.item);
    rects.push_back({std::string("decoy of ").append(d.item), {d.page, d.x, d.y, b->width, d.rowsCopied + 1}});
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      if (rects[i].second.overlaps(rects[j].second))
        return name + ": " + rects[i].first + " overlaps " + rects[j].first;
    }
  }
  for (const PlantedBlock& b : level.blocks) {
    const auto found = blockMatches(level.bytes, b.orgRows, b.plan->width, b.plan->height);
    if (found.size() != 1) {
      return name + ": " + orgName(b.plan->item) + " occurs " + std::to_string(found.size()) + " times";
    }
  }
  for (const PlantedColour& c : level.colours) {
    if (c.org.size() > static_cast<std::size_t>(levelformat::kColourAlwaysFound))
      return name + ": " + std::string(c.plan->name) + " is too long to be found everywhere";
    if (level.bytes.find(c.org) != c.offset || level.bytes.find(c.org, c.offset + 1) != Bytes::npos) {
      return name + ": " + std::string(c.plan->name) + ".org is not unique";
    }
  }
  // Each set in order, on a fresh copy: every patch must land on its own block.
  for (const auto& set : plan.sets) {
    Bytes copy = level.bytes;
    for (std::string_view item : set) {
      const auto colour = std::find_if(level.colours.begin(), level.colours.end(),
                                       [&](const PlantedColour& c) { return c.plan->name == item; });
      if (colour != level.colours.end()) {
        if (copy.find(colour->org) != colour->offset) return name + ": " + std::string(item) + " misses in a set";
        copy.replace(colour->offset, colour->mod.size(), colour->mod);
        continue;
      }
      const auto block = std::find_if(level.blocks.begin(), level.blocks.end(),
                                      [&](const PlantedBlock& b) { return b.plan->item == item.substr(0, 2); });
      if (block == level.blocks.end()) return name + ": no block for " + std::string(item);
      const auto mod =
          std::find_if(block->mods.begin(), block->mods.end(), [&](const auto& m) { return m.first == modName(item); });
      if (mod == block->mods.end()) return name + ": no " + modName(item);
      const int w = block->plan->width, h = block->plan->height;
      const auto found = blockMatches(copy, block->orgRows, w, h);
      if (found.empty() || found.front() != block->offset) return name + ": " + std::string(item) + " misses in a set";
      for (int k = 0; k < h; ++k) {
        copy.replace(block->offset + static_cast<std::size_t>(kPageSide * k), static_cast<std::size_t>(w), mod->second,
                     static_cast<std::size_t>(k * w), static_cast<std::size_t>(w));
      }
    }
  }
  return checkLayout(level);
}

// ---------------------------------------------------------------------------
// The patch library.

struct LibraryEntry {
  Bytes name;  ///< as written in the tag, letter case varied
  Bytes data;
  std::size_t position = 0;  ///< 1-based position of the tag
};

Bytes textureData(int w, int h, std::string_view rows) {
  return entryformat::encodeTextureData({entryformat::TextureHeader::firstValueFor(w), static_cast<std::int16_t>(h)},
                                        rows);
}

/// Lookup folds a to z, so the tags may be written in any case; a few are.
Bytes varyCase(std::string_view name, int variant) {
  Bytes out(name);
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; };
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; };
  const std::size_t dot = out.find('.');
  switch (variant % 6) {
    case 1: std::transform(out.begin(), out.end(), out.begin(), upper); break;
    case 3: std::transform(out.begin(), out.end(), out.begin(), lower); break;
    case 5:  // the part before the dot lower, the extension upper: "d1.ORG"
      std::transform(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(dot), out.begin(), lower);
      std::transform(out.begin() + static_cast<std::ptrdiff_t>(dot), out.end(),
                     out.begin() + static_cast<std::ptrdiff_t>(dot), upper);
      break;
    default: break;
  }
  return out;
}

/// Bytes between entries, which the lookup passes over.
Bytes gapBytes(Random& random) {
  static constexpr std::array<std::string_view, 2> kNotes{"\r\n; --\r\n", "\r\n; next entries\r\n"};
  switch (random.below(6)) {
    case 0: return Bytes(static_cast<std::size_t>(1 + random.below(16)), '\0');
    case 1: return Bytes(kNotes[static_cast<std::size_t>(random.below(2))]);
    case 2: {
      Bytes noise;
      for (int i = 1 + random.below(24); i > 0; --i) noise += byteOf(random.below(256));
      return noise;
    }
    default: return {};
  }
}

Bytes buildLibrary(const std::vector<Level>& levels, std::vector<LibraryEntry>& entries) {
  for (const Level& level : levels) {
    for (const PlantedBlock& b : level.blocks) {
      const int w = b.plan->width, h = b.plan->height;
      entries.push_back({orgName(b.plan->item), textureData(w, h, b.orgRows)});
      for (const auto& [name, rows] : b.mods) entries.push_back({name, textureData(w, h, rows)});
    }
    for (const PlantedColour& c : level.colours) {
      entries.push_back({Bytes(c.plan->name) + ".org", c.org});
      entries.push_back({Bytes(c.plan->name) + ".mod", c.mod});
    }
  }
  Random random(0x5553455200ULL);
  for (std::size_t i = entries.size(); i > 1; --i) {
    std::swap(entries[i - 1], entries[static_cast<std::size_t>(random.below(static_cast<int>(i)))]);
  }
  Bytes library = "sample patch library written by make_sample\r\n\x1A";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    LibraryEntry& e = entries[i];
    e.name = varyCase(e.name, static_cast<int>(i));
    library += gapBytes(random);
    e.position = library.size() + 1;
    library += entryformat::encodeHead(e.name, static_cast<std::int32_t>(e.data.size())) + e.data;
  }
  library += "\r\n; end\r\n";
  return library;
}

/// The first folded tag in the library must be the entry's own.
std::optional<Bytes> checkLibrary(const Bytes& library, const std::vector<LibraryEntry>& entries) {
  const Bytes folded = foldLetters(library);
  for (const LibraryEntry& e : entries) {
    if (folded.find(entryformat::lookupTag(e.name)) + 1 != e.position) return "user.mod: " + e.name + " is shadowed";
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Output.

void printSummary(const std::vector<Level>& levels, const Bytes& library, const std::vector<LibraryEntry>& entries) {
  std::printf("Positions are 1-based file positions, as the program counts them.\n");
  for (const Level& level : levels) {
    const LevelPlan& plan = *level.plan;
    std::printf("\n%s: %zu bytes, a Tomb Raider 1 level in the standard layout; version 0x%X,\n",
                std::string(plan.fileName).c_str(), level.bytes.size(), static_cast<unsigned>(tr1format::kVersion));
    std::printf("  %d pages of %d x %d from position %d to %zu, %zu rooms from %zu, mesh data at %zu (%zu bytes),\n",
                plan.pageCount, kPageSide, kPageSide, levelformat::kFirstRowPosition,
                kPagesOffset + kPageBytes * static_cast<std::size_t>(plan.pageCount), plan.rooms.size(),
                level.roomsOffset + 1, level.meshDataOffset + 1, level.meshDataBytes);
    std::printf("  light map at %zu, palette at %zu (%zu bytes), demo data at %zu (%zu bytes), sound from %zu\n",
                level.lightMapOffset + 1, level.paletteOffset + 1, kPaletteBytes, level.demoDataOffset + 1,
                plan.demoDataBytes, level.soundOffset + 1);
    for (const PlantedBlock& b : level.blocks) {
      const BlockPlan& p = *b.plan;
      std::printf("  %-10s page %d x %3d y %3d  %2dx%-2d  first row at %7zu  ->", orgName(p.item).c_str(), p.page, p.x,
                  p.y, p.width, p.height, b.offset + 1);
      for (const ModPlan& m : p.mods) {
        const char* how = m.change == Change::Shift ? "shifted" : m.change == Change::Invert ? "inverted" : "redrawn";
        std::printf(" %s (%s)", modName(m.item).c_str(), how);
      }
      std::printf("\n");
    }
    for (const DecoyPlan& d : plan.decoys) {
      std::printf("  decoy: first %d row(s) of %s again at page %d x %3d y %3d (position %zu)\n", d.rowsCopied,
                  orgName(d.item).c_str(), d.page, d.x, d.y, pixelOffset(d.page, d.x, d.y) + 1);
    }
    std::printf("  object textures 0 to %zu frame the blocks, in their order\n", plan.blocks.size() - 1);
    for (std::size_t i = 0; i < plan.textures.size(); ++i) {
      const TexturePlan& t = plan.textures[i];
      std::printf("  object texture %zu: page %d x %3d y %3d  %2dx%-2d  %s%s\n", plan.blocks.size() + i, t.page, t.x,
                  t.y, t.width, t.height, t.seeThrough ? "see-through" : "opaque", t.triangle ? ", a triangle" : "");
    }
    for (std::size_t i = 0; i < plan.sprites.size(); ++i) {
      const SpritePlan& sprite = plan.sprites[i];
      std::printf("  sprite texture %zu: page %d x %3d y %3d  %2dx%-2d\n", i, sprite.page, sprite.x, sprite.y,
                  sprite.width, sprite.height);
    }
    std::printf("  %zu meshes at the start of the mesh data, named by %zu mesh pointers\n", plan.meshes.size(),
                plan.meshPointers.size());
    for (const PlantedColour& c : level.colours) {
      std::printf("  %s  colours %d..%d of the palette: %zu bytes at %zu -> %s.mod (warmed)\n",
                  (std::string(c.plan->name) + ".org").c_str(), c.plan->firstColour,
                  c.plan->firstColour + c.plan->colourCount - 1, c.org.size(), c.offset + 1,
                  std::string(c.plan->name).c_str());
    }
  }
  std::printf("\nuser.mod: %zu bytes, %zu entries (position of the tag, name as stored):\n", library.size(),
              entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::printf("%s%6zu %-12s", i % 4 == 0 ? "  " : "   ", entries[i].position, entries[i].name.c_str());
    if (i % 4 == 3 || i + 1 == entries.size()) std::printf("\n");
  }
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample DIRECTORY\n");
    return 2;
  }
  const std::vector<LevelPlan> plans = samplePlans();
  std::vector<Level> levels;
  for (const LevelPlan& plan : plans) levels.push_back(buildLevel(plan));
  for (const Level& level : levels) {
    if (const auto problem = checkLevel(level)) {
      std::fprintf(stderr, "make_sample: %s\n", problem->c_str());
      return 1;
    }
  }
  std::vector<LibraryEntry> entries;
  const Bytes library = buildLibrary(levels, entries);
  if (const auto problem = checkLibrary(library, entries)) {
    std::fprintf(stderr, "make_sample: %s\n", problem->c_str());
    return 1;
  }

  const std::filesystem::path directory(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  bool written = !error;
  for (const Level& level : levels) {
    written = written && writeFile(directory / std::string(level.plan->fileName), level.bytes);
  }
  written = written && writeFile(directory / "user.mod", library);
  if (!written) {
    std::fprintf(stderr, "make_sample: cannot write into %s\n", argv[1]);
    return 1;
  }
  printSummary(levels, library, entries);
  return 0;
}
