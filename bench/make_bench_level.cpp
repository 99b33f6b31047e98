// SPDX-License-Identifier: MIT
// Writes a large synthetic level file and a patch library for every item of
// Totale into a directory, for timing greltix.
//
//   make_bench_level DIR SIZE typical|adversarial|tiled|real-like [SEED]  (SIZE: 256K, 4M, ...; whole 64 KiB pages)
//
// typical: texture pages with noise, gradients and uniform squares; half of
// the blocks are planted in the last pages (so their scans run almost to the
// end), the others occur nowhere (their scans run to the end).
// adversarial: the pages are one uniform area; each block's first rows are
// uniform too, so every column of every row is a candidate, and its last
// row differs, so every candidate is rejected after several rows.
// tiled: pages as real ones look, built from a handful of 64 x 64 tiles
// (smooth gradients with noise over a few dozen palette indices) placed again
// and again, some mirrored, with a few uniform areas; the blocks are cut from
// those pages, so their first rows stand in many places and candidates are
// often rejected. A third of them have their last row altered to bytes no
// page holds, so their scans run to the end.
// real-like: pages as real Tomb Raider 1 levels' are measured to be
// (RealLikePages.h): textures of a few dozen indices with short runs between
// areas of index 0; the blocks are whole textures cut from them, many of them
// starting on a dark, uniform or see-through row, and a third of them with
// their last row altered, so that their scans run to the end.
// real-like-tr1: the same pages and blocks in a Tomb Raider 1 level of the
// standard layout (one room whose faces name an object texture for each
// texture on the pages, the light map, the palette), so that the companion
// tool reads it as a TR1 level; and beside it CHANGED.PHD, the level with 20
// of those textures repainted, spread over the pages, for derive.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "RealLikePages.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace {

using namespace greltix;
using Bytes = std::string;

const char* const kTextureItems[] = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2",
                                     "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"};

constexpr int kPageSide = levelformat::kRowBytes;
static_assert(levelformat::kPageRows == kPageSide, "the pages are square");
constexpr int kTileSide = 64;
constexpr int kTileKinds = 6;
// Tile pixels stay below this; an altered last row uses the bytes from it up.
constexpr int kFirstUnusedIndex = 240;

void putInt(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct Texture {
  std::vector<Bytes> rows;  // all of one width
};
struct Colour {
  Bytes bytes;
};

// An entry of the library, by the program's own encoders.
Bytes encodeEntry(const std::string& name, const std::variant<Texture, Colour>& content) {
  if (const auto* texture = std::get_if<Texture>(&content)) {
    Bytes rows;
    for (const Bytes& row : texture->rows) rows += row;
    return entryformat::encodeTextureEntry(name, static_cast<int>(texture->rows.front().size()),
                                           static_cast<int>(texture->rows.size()), rows);
  }
  return entryformat::encodeColourEntry(name, std::get<Colour>(content).bytes);
}

using Tile = std::array<unsigned char, kTileSide * kTileSide>;

// A smooth gradient over a few dozen palette indices, with noise of one
// index here and there. Across the tile (the rows differ only by the noise),
// down it (each row nearly one value) or diagonal, by the tile's number.
Tile makeTile(int number, std::mt19937& random) {
  const int base = 16 + static_cast<int>(random() % 160);
  const int span = 24 + static_cast<int>(random() % 25);
  int gx = 0;
  int gy = 0;
  while (gx == 0 && gy == 0) {
    gx = number % 3 == 1 ? 0 : static_cast<int>(random() % 5) - 2;
    gy = number % 3 == 0 ? 0 : static_cast<int>(random() % 5) - 2;
  }
  const int low = std::min(0, gx) * (kTileSide - 1) + std::min(0, gy) * (kTileSide - 1);
  const int high = std::max(0, gx) * (kTileSide - 1) + std::max(0, gy) * (kTileSide - 1);
  Tile tile{};
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      int value = base + (gx * x + gy * y - low) * (span - 1) / (high - low);
      const unsigned noise = random() % 32;
      if (noise == 0) value -= 1;
      if (noise == 1) value += 1;
      tile[static_cast<std::size_t>(y * kTileSide + x)] =
          static_cast<unsigned char>(std::clamp(value, base, base + span - 1));
    }
  }
  return tile;
}

// One page of 4 x 4 slots: a tile (as it is or mirrored either way) or, now
// and then, a uniform area.
void appendTiledPage(Bytes& level, const std::vector<Tile>& tiles, std::mt19937& random) {
  constexpr int kSlots = kPageSide / kTileSide;
  Bytes page(static_cast<std::size_t>(kPageSide * kPageSide), '\0');
  for (int sy = 0; sy < kSlots; ++sy) {
    for (int sx = 0; sx < kSlots; ++sx) {
      const bool uniform = random() % 8 == 0;
      const auto fill = static_cast<unsigned char>(16 + random() % 200);
      const Tile& tile = tiles[random() % tiles.size()];
      const unsigned mirror = random() % 4;  // bit 0: left to right, bit 1: top to bottom
      for (int y = 0; y < kTileSide; ++y) {
        for (int x = 0; x < kTileSide; ++x) {
          const int tx = (mirror & 1) ? kTileSide - 1 - x : x;
          const int ty = (mirror & 2) ? kTileSide - 1 - y : y;
          const unsigned char value = uniform ? fill : tile[static_cast<std::size_t>(ty * kTileSide + tx)];
          page[static_cast<std::size_t>((sy * kTileSide + y) * kPageSide + sx * kTileSide + x)] =
              static_cast<char>(value);
        }
      }
    }
  }
  level += page;
}

// What follows the pages in a TR1 level of the standard layout, with an
// object texture for each of the pages' textures and a room face that names
// it, and nothing else the game would need: every other count is 0.
Bytes tr1Sections(const std::vector<bench::PlacedTexture>& textures, const Bytes& palette) {
  // A room's face count is a signed 16-bit value, and a face names its texture in 15 bits.
  const auto faces = static_cast<std::uint32_t>(std::min<std::size_t>(textures.size(), 0x7FFF));
  Bytes out;
  putInt(out, 0, 4);       // unused
  putInt(out, 1, 2);       // rooms
  out += Bytes(16, '\0');  // room info
  constexpr std::uint32_t kVertices = 4;
  putInt(out, 4 + 4 * kVertices + 5 * faces, 4);  // data words: four counts, vertices, rectangles
  putInt(out, kVertices, 2);
  out += Bytes(8 * kVertices, '\0');
  putInt(out, faces, 2);
  for (std::uint32_t face = 0; face < faces; ++face) {
    out += Bytes(8, '\0');  // its vertices
    putInt(out, face, 2);   // its object texture
  }
  putInt(out, 0, 2);                            // triangles
  putInt(out, 0, 2);                            // sprites
  putInt(out, 0, 2);                            // portals
  putInt(out, 1, 2);                            // sectors along z
  putInt(out, 1, 2);                            // and along x
  out += Bytes("\0\0\xFF\xFF\xFF\0\xFF\0", 8);  // no floor data, box, room below or above
  putInt(out, 0, 2);                            // ambient intensity
  putInt(out, 0, 2);                            // lights
  putInt(out, 0, 2);                            // static meshes
  putInt(out, 0xFFFF, 2);                       // no alternate room
  putInt(out, 0, 2);                            // flags
  // Floor data, mesh data, mesh pointers, animations, state changes,
  // dispatches, commands, mesh trees, frames, models, static meshes.
  for (int empty = 0; empty < 11; ++empty) putInt(out, 0, 4);
  putInt(out, static_cast<std::uint32_t>(textures.size()), 4);
  for (const bench::PlacedTexture& t : textures) {
    putInt(out, 0, 2);  // opaque
    putInt(out, static_cast<std::uint32_t>(t.page), 2);
    const int right = t.x + t.width - 1, bottom = t.y + t.height - 1;
    for (const auto& [x, y, farX, farY] :
         {std::tuple{t.x, t.y, false, false}, std::tuple{right, t.y, true, false},
          std::tuple{right, bottom, true, true}, std::tuple{t.x, bottom, false, true}}) {
      putInt(out, farX ? 255 : 1, 1);
      putInt(out, static_cast<std::uint32_t>(x), 1);
      putInt(out, farY ? 255 : 1, 1);
      putInt(out, static_cast<std::uint32_t>(y), 1);
    }
  }
  // Sprite textures and sequences, cameras, sound sources, boxes, overlaps
  // (no zones without boxes), animated textures, entities.
  for (int empty = 0; empty < 8; ++empty) putInt(out, 0, 4);
  for (int i = 0; i < 32 * 256; ++i) out += static_cast<char>(64 + i % 192);  // the light map, above any colour
  out += palette;
  putInt(out, 0, 2);                                          // cinematic frames
  putInt(out, 0, 2);                                          // demo data
  out += Bytes(2 * 256, '\xFF');                              // the sound map: no sound
  for (int empty = 0; empty < 3; ++empty) putInt(out, 0, 4);  // sound details, samples, sample indices
  return out;
}

// 20 of the textures, spread over the pages, repainted: every pixel another index.
Bytes repainted(Bytes level, std::size_t pageStart, const std::vector<bench::PlacedTexture>& textures) {
  constexpr std::size_t kChanged = 20;
  for (std::size_t i = 0; i < kChanged && i < textures.size(); ++i) {
    const bench::PlacedTexture& t = textures[i * textures.size() / kChanged];
    for (int y = t.y; y < t.y + t.height; ++y) {
      for (int x = t.x; x < t.x + t.width; ++x) {
        char& pixel = level[pageStart + t.page * levelformat::kPageBytes + static_cast<std::size_t>(y * kPageSide + x)];
        pixel = static_cast<char>((static_cast<unsigned char>(pixel) + 97) % bench::kRealLikeUnusedIndex);
      }
    }
  }
  return level;
}

// The texture a real-like block is cut from: of every seven blocks, two
// start on a dark row, one on a uniform row, one on a see-through row.
const bench::PlacedTexture& realLikeBlock(const std::vector<bench::PlacedTexture>& textures, int index,
                                          std::mt19937& random) {
  constexpr std::array<bench::FirstRow, 7> kCycle = {
      bench::FirstRow::Dark, bench::FirstRow::Plain,      bench::FirstRow::Uniform, bench::FirstRow::Plain,
      bench::FirstRow::Dark, bench::FirstRow::SeeThrough, bench::FirstRow::Plain};
  const bench::FirstRow wanted = kCycle[static_cast<std::size_t>(index) % kCycle.size()];
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    if (textures[i].firstRow == wanted) candidates.push_back(i);
  }
  if (candidates.empty()) return textures[random() % textures.size()];
  return textures[candidates[random() % candidates.size()]];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr,
                 "usage: make_bench_level DIR SIZE(K|M) typical|adversarial|tiled|real-like|real-like-tr1 [SEED]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string size = argv[2];
  const long kib = std::atol(size.c_str()) * (size.back() == 'M' ? 1024 : 1);
  const std::string kind = argv[3];
  if (kind != "typical" && kind != "adversarial" && kind != "tiled" && kind != "real-like" && kind != "real-like-tr1") {
    std::fprintf(stderr, "make_bench_level: unknown kind %s\n", kind.c_str());
    return 2;
  }
  const bool adversarial = kind == "adversarial";
  const bool tiled = kind == "tiled";
  const bool tr1 = kind == "real-like-tr1";
  const bool realLike = kind == "real-like" || tr1;
  // Another seed, another level of the same kind: the levels of a game.
  std::mt19937 random(argc == 5 ? static_cast<std::mt19937::result_type>(std::strtoul(argv[4], nullptr, 10))
                                : 20261222);
  const auto byte = [&] { return static_cast<char>(random() & 0xFF); };

  const std::size_t pages = std::max<std::size_t>(1, static_cast<std::size_t>(kib) / 64);  // 64 KiB each
  Bytes level;
  putInt(level, 0x20, 4);
  putInt(level, static_cast<std::uint32_t>(pages), 4);
  const std::size_t pageStart = level.size();
  bench::RealLikePages realPages;
  if (realLike) {
    realPages = bench::makeRealLikePages(pages, random);
    level += realPages.bytes;
  } else if (tiled) {
    std::vector<Tile> tiles;
    for (int t = 0; t < kTileKinds; ++t) tiles.push_back(makeTile(t, random));
    for (std::size_t p = 0; p < pages; ++p) appendTiledPage(level, tiles, random);
  } else {
    for (std::size_t p = 0; p < pages; ++p) {
      for (int y = 0; y < kPageSide; ++y) {
        for (int x = 0; x < kPageSide; ++x) {
          char value = 0;
          if (!adversarial) {
            const bool uniform = ((x / 32) + (y / 32) + static_cast<int>(p)) % 5 == 0;
            const bool gradient = ((x / 64) + (y / 64)) % 3 == 0;
            value = uniform ? 0 : gradient ? static_cast<char>(x + y + p) : byte();
          }
          level += value;
        }
      }
    }
  }
  Bytes palette;
  for (int i = 0; i < 768; ++i) palette += static_cast<char>(random() % 64);
  if (tr1) {
    level += tr1Sections(realPages.textures, palette);
  } else {
    level += Bytes(4096, '\x11') + palette + Bytes(64, '\x22');
  }

  const auto at = [&](std::size_t page, int x, int y) {
    return pageStart + page * levelformat::kPageBytes + static_cast<std::size_t>(y) * kPageSide +
           static_cast<std::size_t>(x);
  };
  const auto cut = [&](std::size_t page, int x, int y, int width, int height) {
    std::vector<Bytes> rows;
    for (int k = 0; k < height; ++k) rows.push_back(level.substr(at(page, x, y + k), static_cast<std::size_t>(width)));
    return rows;
  };

  Bytes library;
  int index = 0;
  for (const char* item : kTextureItems) {
    const int width = 8 + static_cast<int>(random() % 57);
    const int height = 8 + static_cast<int>(random() % 25);
    std::vector<Bytes> org;
    if (realLike) {
      const bench::PlacedTexture& texture = realLikeBlock(realPages.textures, index, random);
      org = cut(texture.page, texture.x, texture.y, texture.width, texture.height);
      if (index % 3 == 2) {
        for (int i = 0; i < texture.width; ++i) {
          org.back()[static_cast<std::size_t>(i)] = static_cast<char>(bench::kRealLikeUnusedIndex + i % 16);
        }
      }
    } else if (adversarial) {
      for (int k = 0; k + 1 < height; ++k) org.emplace_back(static_cast<std::size_t>(width), '\0');
      Bytes last;
      for (int i = 0; i < width; ++i) last += static_cast<char>(1 + random() % 255);
      org.push_back(last);
    } else if (tiled) {
      const std::size_t page = random() % pages;
      const int x = static_cast<int>(random() % static_cast<unsigned>(kPageSide - width + 1));
      const int y = static_cast<int>(random() % static_cast<unsigned>(kPageSide - height + 1));
      org = cut(page, x, y, width, height);
      if (index % 3 == 2) {
        for (int i = 0; i < width; ++i) {
          org.back()[static_cast<std::size_t>(i)] = static_cast<char>(kFirstUnusedIndex + i % 16);
        }
      }
    } else if (index % 2 == 0) {
      const std::size_t page = pages - 1 - static_cast<std::size_t>(random() % (pages < 4 ? pages : 4));
      const int x = static_cast<int>(random() % static_cast<unsigned>(kPageSide - width));
      const int y = static_cast<int>(random() % static_cast<unsigned>(kPageSide - height));
      org = cut(page, x, y, width, height);
    } else {
      for (int k = 0; k < height; ++k) {
        Bytes row;
        for (int i = 0; i < width; ++i) row += byte();
        org.push_back(row);
      }
    }
    std::vector<Bytes> mod = org;
    for (Bytes& row : mod) {
      for (char& c : row) c = static_cast<char>(~c);
    }
    library += encodeEntry(std::string(item, 2) + ".org", Texture{org}) +
               encodeEntry(std::string(item) + ".mod", Texture{mod});
    ++index;
  }
  library +=
      encodeEntry("color1.org", Colour{palette.substr(0, 48)}) + encodeEntry("color1.mod", Colour{Bytes(48, '\x3f')});
  library +=
      encodeEntry("color2.org", Colour{"NOT IN THE LEVEL"}) + encodeEntry("color2.mod", Colour{"not in the level"});

  std::ofstream(dir + "/LEVEL.PHD", std::ios::binary) << level;
  std::ofstream(dir + "/user.mod", std::ios::binary) << library;
  if (tr1) std::ofstream(dir + "/CHANGED.PHD", std::ios::binary) << repainted(level, pageStart, realPages.textures);
  return 0;
}
