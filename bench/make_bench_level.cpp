// Writes a large synthetic level file and a patch library for every item of
// Totale into a directory, for timing greltix.
//
//   make_bench_level DIR SIZE typical|adversarial     (SIZE: 256K, 4M, ...; whole 64 KiB pages)
//
// typical: texture pages with noise, gradients and uniform squares; half of
// the blocks are planted in the last pages (so their scans run almost to the
// end), the others occur nowhere (their scans run to the end).
// adversarial: the pages are one uniform area; each block's first rows are
// uniform too, so every column of every row is a candidate, and its last
// row differs, so every candidate is rejected after several rows.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

const char* const kTextureItems[] = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2",
                                     "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"};

void putInt(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

Bytes entry(const std::string& name, const Bytes& data) {
  Bytes out = ">" + name;
  out.resize(13, ' ');
  out += '<';
  putInt(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

Bytes texture(const std::vector<Bytes>& rows) {
  Bytes out;
  putInt(out, static_cast<std::uint32_t>(8 * rows.front().size()), 2);
  putInt(out, static_cast<std::uint32_t>(rows.size()), 2);
  for (const Bytes& row : rows) out += row;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_bench_level DIR SIZE(K|M) typical|adversarial\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string size = argv[2];
  const long kib = std::atol(size.c_str()) * (size.back() == 'M' ? 1024 : 1);
  const bool adversarial = std::string(argv[3]) == "adversarial";
  std::mt19937 random(20261222);
  const auto byte = [&] { return static_cast<char>(random() & 0xFF); };

  const std::size_t pages = std::max<std::size_t>(1, static_cast<std::size_t>(kib) / 64);  // 64 KiB each
  Bytes level;
  putInt(level, 0x20, 4);
  putInt(level, static_cast<std::uint32_t>(pages), 4);
  const std::size_t pageStart = level.size();
  for (std::size_t p = 0; p < pages; ++p) {
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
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
  Bytes palette;
  for (int i = 0; i < 768; ++i) palette += static_cast<char>(random() % 64);
  level += Bytes(4096, '\x11') + palette + Bytes(64, '\x22');

  const auto at = [&](std::size_t page, int x, int y) {
    return pageStart + page * 65536 + static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x);
  };

  Bytes library;
  int index = 0;
  for (const char* item : kTextureItems) {
    const int width = 8 + static_cast<int>(random() % 57);
    const int height = 8 + static_cast<int>(random() % 25);
    std::vector<Bytes> org;
    if (adversarial) {
      for (int k = 0; k + 1 < height; ++k) org.emplace_back(static_cast<std::size_t>(width), '\0');
      Bytes last;
      for (int i = 0; i < width; ++i) last += static_cast<char>(1 + random() % 255);
      org.push_back(last);
    } else if (index % 2 == 0) {
      const std::size_t page = pages - 1 - static_cast<std::size_t>(random() % (pages < 4 ? pages : 4));
      const int x = static_cast<int>(random() % static_cast<unsigned>(256 - width));
      const int y = static_cast<int>(random() % static_cast<unsigned>(256 - height));
      for (int k = 0; k < height; ++k) org.push_back(level.substr(at(page, x, y + k), static_cast<std::size_t>(width)));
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
    library += entry(std::string(item, 2) + ".org", texture(org)) + entry(std::string(item) + ".mod", texture(mod));
    ++index;
  }
  library += entry("color1.org", palette.substr(0, 48)) + entry("color1.mod", Bytes(48, '\x3f'));
  library += entry("color2.org", "NOT IN THE LEVEL") + entry("color2.mod", "not in the level");

  std::ofstream(dir + "/LEVEL.PHD", std::ios::binary) << level;
  std::ofstream(dir + "/user.mod", std::ios::binary) << library;
  return 0;
}
