// The least work a Totale run needs: for each patch, read the level file
// once and search it, in memory, for the first row of the block in every
// 256-byte row (or for the colour bytes). No output, no writes.
//
//   floor LEVEL LIBRARY

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

std::int32_t int32At(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

std::size_t dataOf(const std::string& library, std::string name) {
  name.resize(12, ' ');
  const auto at = library.find(">" + name + "<");
  return at == std::string::npos ? std::string::npos : at + 18;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string library = readFile(argv[2]);
  const char* const items[] = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2",
                               "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"};
  std::size_t found = 0;
  for (const char* item : items) {
    const std::size_t data = dataOf(library, std::string(item, 2) + ".org");
    if (data == std::string::npos) continue;
    const std::size_t width = static_cast<std::size_t>(static_cast<std::int16_t>(int32At(library, data) & 0xFFFF) / 8);
    const char* first = library.data() + data + 4;
    const std::string level = readFile(argv[1]);
    for (std::size_t row = 8; row < level.size(); row += 256) {
      const std::size_t length = std::min<std::size_t>(256, level.size() - row);
      if (memmem(level.data() + row, length, first, width) != nullptr) ++found;
    }
  }
  for (const char* colour : {"color1.org", "color2.org"}) {
    const std::size_t data = dataOf(library, colour);
    if (data == std::string::npos) continue;
    const auto count = static_cast<std::size_t>(int32At(library, data - 4) & 0x7FFF);
    const std::string level = readFile(argv[1]);
    if (memmem(level.data(), level.size(), library.data() + data, count) != nullptr) ++found;
  }
  std::printf("%zu\n", found);
  return 0;
}
