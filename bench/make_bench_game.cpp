// SPDX-License-Identifier: MIT
// Makes the levels of a folder a game for one library: the texture blocks
// (.org) of DIR/user.mod, cut from the first level's pages, are planted in
// the pages of each other level DIR/LEVELnn.PHD at places of their own, in
// about a third of the levels each, as one wall texture stands in several
// levels of a game wherever their atlases put it. The levels are made
// before by make_bench_level (real-like-tr1, a seed each: bench/run.sh
// --make-game); the texture records keep naming the level's own textures.
//
//   make_bench_game DIR LEVELS

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace {

using namespace greltix;

struct Block {
  int width = 0;
  int height = 0;
  std::string rows;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The texture .org entries of a library as make_bench_level writes it: one entry after another.
std::vector<Block> textureBlocks(const std::string& library) {
  std::vector<Block> blocks;
  for (std::size_t at = 0; at + entryformat::kHeadBytes <= library.size();) {
    const std::string name = library.substr(at + 1, entryformat::kNameBytes);
    const std::int32_t length =
        entryformat::decodeLengthField(std::string_view(library).substr(at + entryformat::kTagBytes));
    const std::string data = library.substr(at + entryformat::kHeadBytes, static_cast<std::size_t>(length));
    at += entryformat::kHeadBytes + static_cast<std::size_t>(length);
    const auto header = entryformat::decodeTextureHeader(data);
    if (name.rfind("color", 0) == 0 || name.find(".org") == std::string::npos || !header) continue;
    const Block block{header->width(), header->rows(), data.substr(entryformat::kTextureHeaderBytes)};
    if (block.width > 0 && block.rows.size() == static_cast<std::size_t>(block.width * block.height)) {
      blocks.push_back(block);
    }
  }
  return blocks;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_bench_game DIR LEVELS\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int levels = std::atoi(argv[2]);
  const std::vector<Block> blocks = textureBlocks(readAll(dir + "/user.mod"));
  if (blocks.empty()) {
    std::fprintf(stderr, "make_bench_game: %s/user.mod holds no texture blocks\n", dir.c_str());
    return 1;
  }
  for (int n = 2; n <= levels; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/LEVEL%02d.PHD", n);
    std::string level = readAll(dir + name);
    if (level.size() < static_cast<std::size_t>(levelformat::kHeaderBytes)) {
      std::fprintf(stderr, "make_bench_game: %s%s is missing\n", dir.c_str(), name);
      return 1;
    }
    const auto byteAt = [&](std::int64_t offset) { return std::size_t{static_cast<unsigned char>(level[offset])}; };
    const std::size_t pages = byteAt(levelformat::kPageCountOffset) | byteAt(levelformat::kPageCountOffset + 1) << 8;
    std::mt19937 random(static_cast<std::mt19937::result_type>(n));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if ((b + static_cast<std::size_t>(n)) % 3 != 0) continue;
      const Block& block = blocks[b];
      const std::size_t page = random() % pages;
      const int x = static_cast<int>(random() % static_cast<unsigned>(levelformat::kRowBytes - block.width + 1));
      const int y = static_cast<int>(random() % static_cast<unsigned>(levelformat::kPageRows - block.height + 1));
      for (int k = 0; k < block.height; ++k) {
        // Positions count from 1.
        const auto at =
            static_cast<std::size_t>(levelformat::pixelPosition({static_cast<std::int64_t>(page), x, y + k}) - 1);
        level.replace(
            at, static_cast<std::size_t>(block.width),
            block.rows.substr(static_cast<std::size_t>(k * block.width), static_cast<std::size_t>(block.width)));
      }
    }
    std::ofstream(dir + name, std::ios::binary) << level;
  }
  return 0;
}
