// SPDX-License-Identifier: MIT
// The work of a Totale run done in plain code on a copy of the level in
// memory, as the measure greltix is held against. Every patch looks its two
// entries up, scans the copy as 256-byte rows from position 9 with the same
// passes (a rejected candidate sends the scan back to the same row, one
// column further on), prints the same counter for every pass and the same
// texts, and writes its block into the copy; the colours are searched in
// 1000-byte windows stepped by 800. The texts go to standard output in chunks
// of 256 KiB, as redirected greltix writes them, and come out byte for byte
// the same as greltix's on the bench levels (bench/run.sh checks this).
//
//   floor LEVEL LIBRARY [COPY]      (COPY: where to save the copy afterwards)
//
// Library entries must all be there, as on the bench levels: a missing one
// ends the floor with status 1 instead of greltix's STOP report.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace {

using namespace greltix;

constexpr std::size_t kRowBytes = levelformat::kRowBytes;
constexpr std::size_t kFirstRowOffset = levelformat::kHeaderBytes;
constexpr std::size_t kColourWindow = levelformat::kColourWindow;
constexpr std::size_t kColourStep = levelformat::kColourStep;

const char* const kTotale[] = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2",
                               "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"};
const char* const kColours[] = {"color1", "color2"};

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Standard output, written in chunks of 256 KiB.
class Output {
 public:
  ~Output() { flush(); }
  void text(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kChunk) flush();
    buffer_ += bytes;
  }
  void line(std::string_view bytes) {
    text(bytes);
    text("\r\n");
  }
  // The 8-column number field and the line end.
  void counter(std::int64_t value) {
    char digits[24];
    char* first = digits + sizeof digits;
    const bool negative = value < 0;
    std::uint64_t rest = negative ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    do {
      *--first = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (negative) *--first = '-';
    const auto length = static_cast<std::size_t>(digits + sizeof digits - first);
    if (length <= 8) {
      text(std::string_view("        ", 8 - length));
    } else {
      text("%");
    }
    line(std::string_view(first, length));
  }
  void flush() {
    for (std::size_t done = 0; done < buffer_.size();) {
      const ssize_t n = ::write(STDOUT_FILENO, buffer_.data() + done, buffer_.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 256 * 1024;
  std::string buffer_;
};

std::int32_t int32At(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
    value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

std::int16_t int16At(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                   static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The data of the first entry whose tag names it (letters in either case);
// its length field goes to length. A missing entry ends the floor.
std::size_t entryData(const std::string& foldedLibrary, std::string_view name, std::int32_t& length) {
  const std::size_t at = foldedLibrary.find(entryformat::lookupTag(name));
  if (at == std::string::npos || (length = int32At(foldedLibrary, at + entryformat::kTagBytes)) == 0) {
    std::fprintf(stderr, "floor: %.*s is not in the library\n", static_cast<int>(name.size()), name.data());
    std::exit(1);
  }
  return at + entryformat::kHeadBytes;
}

// count bytes at `at`, fewer where the bytes end (none beyond them).
std::string_view bytesAt(std::string_view bytes, std::size_t at, std::size_t count) {
  return at < bytes.size() ? bytes.substr(at, count) : std::string_view();
}

// Writes bytes into the copy at a 0-based offset; a write past the end makes it longer.
void writeInto(std::string& level, std::size_t offset, std::string_view bytes) {
  if (level.size() < offset + bytes.size()) level.resize(offset + bytes.size(), '\0');
  level.replace(offset, bytes.size(), bytes);
}

void texturePatch(const std::string& item, std::string& level, const std::string& library, const std::string& folded,
                  Output& out) {
  const std::string orgName = item.substr(0, 2) + ".org";
  out.text("Ricerca di ");
  out.text(orgName);
  std::int32_t length = 0;
  const std::size_t org = entryData(folded, orgName, length);
  const std::size_t mod = entryData(folded, item + ".mod", length);
  const entryformat::TextureHeader orgHeader{int16At(library, org), int16At(library, org + 2)};
  const entryformat::TextureHeader modHeader{int16At(library, mod), int16At(library, mod + 2)};
  const int width = orgHeader.width();
  const int rows = orgHeader.rows();
  if (!orgHeader.sameShape(modHeader)) {
    out.line("Intestazione File Sorgente diversi");
    return;
  }
  if (width < 0) {
    std::fprintf(stderr, "floor: %s has a negative width\n", orgName.c_str());
    std::exit(1);
  }
  const auto w = static_cast<std::size_t>(width);
  const std::string_view lib(library);
  const std::string_view first = bytesAt(lib, org + 4, w);

  bool done = false;
  std::size_t offset = kFirstRowOffset;  // of this pass's level row
  std::size_t start = 0;                 // the column the search begins at, 0-based
  for (;;) {
    out.counter(static_cast<std::int64_t>(offset) + 1);
    const std::string_view row = bytesAt(level, offset, kRowBytes);
    std::size_t column = std::string_view::npos;
    if (!row.empty() && first.size() == w) {
      if (w == 0) {
        if (start < row.size()) column = start;
      } else if (start < row.size()) {
        column = row.find(first, start);
      }
    }
    start = 0;
    if (column != std::string_view::npos) {
      bool rejected = false;
      for (int k = 1; k < rows; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        const std::string_view below = bytesAt(level, offset + kRowBytes * kk, kRowBytes);
        const std::string_view patternRow = bytesAt(lib, org + 4 + w * kk, w);
        if (patternRow.size() < w || bytesAt(below, column, w) != patternRow) {
          rejected = true;
          break;
        }
      }
      if (!rejected) {
        for (int k = 0; k < rows; ++k) {
          const auto kk = static_cast<std::size_t>(k);
          writeInto(level, offset + column + kRowBytes * kk, bytesAt(lib, mod + 4 + w * kk, w));
        }
        done = true;
        break;
      }
      start = column + 1;
      continue;  // the same row again
    }
    if (row.size() < kRowBytes) break;
    offset += kRowBytes;
  }
  out.line(done ? "sostituzione eseguita" : "sostituzione NON eseguita");
}

void colourPatch(const std::string& colour, std::string& level, const std::string& library, const std::string& folded,
                 Output& out) {
  out.text("Sostituzione del colore ");
  out.text(colour);
  out.text(" ");
  std::int32_t orgLength = 0;
  std::int32_t modLength = 0;
  const std::size_t org = entryData(folded, colour + ".org", orgLength);
  const std::size_t mod = entryData(folded, colour + ".mod", modLength);
  const std::int16_t count = entryformat::colourCount(orgLength);
  bool done = false;
  if (count > 0) {
    const auto n = static_cast<std::size_t>(count);
    const std::string_view pattern = bytesAt(library, org, n);
    for (std::size_t windowStart = 0; pattern.size() == n; windowStart += kColourStep) {
      const std::string_view window = bytesAt(level, windowStart, kColourWindow);
      if (const std::size_t at = window.find(pattern); at != std::string_view::npos) {
        writeInto(level, windowStart + at, bytesAt(library, mod, n));
        out.line("sostituzione eseguita");
        done = true;
        break;
      }
      if (window.size() < kColourWindow) break;
    }
  }
  if (!done) out.line("sostituzione NON eseguita");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: floor LEVEL LIBRARY [COPY]\n");
    return 2;
  }
  std::string level = readFile(argv[1]);
  const std::string library = readFile(argv[2]);
  const std::string folded = upper(library);
  {
    Output out;
    for (const char* item : kTotale) texturePatch(item, level, library, folded, out);
    for (const char* colour : kColours) colourPatch(colour, level, library, folded, out);
  }
  if (argc == 4) std::ofstream(argv[3], std::ios::binary) << level;
  return 0;
}
