// The bundled sample under sample/ must be exactly what make_sample writes,
// and it must be usable: every entry the built-in sets ask for is in
// user.mod, and every `.org` block sits exactly once in its level, so a run
// replaces each block where it was planted. The searches here are written
// out plainly and share nothing with the program's own code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace greltix::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

const fs::path kSampleDir = fs::path(GRELTIX_SOURCE_DIR) / "sample";
const fs::path kTool = fs::path(GRELTIX_TOOLS_DIR) / "make_sample";
const std::vector<std::string> kSampleFiles{"LEVEL1.PHD", "GYM.PHD", "user.mod"};

Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes readSample(const std::string& name) {
  const Bytes bytes = readFile(kSampleDir / name);
  EXPECT_FALSE(bytes.empty()) << "missing or empty: " << (kSampleDir / name);
  return bytes;
}

/// A fresh directory of its own under the system's temporary directory.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::random_device seed;
    do {
      std::ostringstream name;
      name << "greltix-sample-" << std::hex << seed() << seed();
      path_ = fs::temp_directory_path() / name.str();
    } while (!fs::create_directory(path_));
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string quoted(const fs::path& path) { return std::string("'").append(path.string()).append("'"); }

int int16At(std::string_view bytes, std::size_t at) {
  const auto v = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                            static_cast<unsigned char>(bytes[at + 1]) << 8);
  return static_cast<std::int16_t>(v);
}

std::int64_t int32At(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return static_cast<std::int32_t>(v);
}

Bytes upper(std::string_view text) {
  Bytes out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

/// The library as the lookup sees it: the first tag that matches the name
/// regardless of the case of a to z.
class Library {
 public:
  explicit Library(Bytes bytes) : bytes_(std::move(bytes)), folded_(upper(bytes_)) {}

  /// The length field and what follows it, or nullopt when the tag is absent.
  std::optional<std::pair<std::int64_t, std::string_view>> entry(std::string_view name) const {
    Bytes tag = ">";
    tag += upper(name);
    tag.resize(13, ' ');
    tag += '<';
    const std::size_t at = folded_.find(tag);
    if (at == Bytes::npos || at + 18 > bytes_.size()) return std::nullopt;
    return std::make_pair(int32At(bytes_, at + 14), std::string_view(bytes_).substr(at + 18));
  }

 private:
  Bytes bytes_;
  Bytes folded_;
};

struct Block {
  int width = 0, height = 0;
  Bytes rows;  ///< height rows of width bytes
};

/// A texture entry: 8 x width and height as 16-bit values, then the rows.
std::optional<Block> textureEntry(const Library& library, std::string_view name) {
  const auto found = library.entry(name);
  if (!found || found->first == 0 || found->second.size() < 4) return std::nullopt;
  const std::string_view data = found->second;
  Block block{int16At(data, 0) / 8, int16At(data, 2), {}};
  if (block.width <= 0 || block.height <= 0) return std::nullopt;
  const auto size = static_cast<std::size_t>(block.width * block.height);
  if (data.size() < 4 + size) return std::nullopt;
  block.rows = Bytes(data.substr(4, size));
  return block;
}

/// A colour entry: as many data bytes as the length field says.
std::optional<Bytes> colourEntry(const Library& library, std::string_view name) {
  const auto found = library.entry(name);
  if (!found || found->first <= 0 || static_cast<std::size_t>(found->first) > found->second.size()) {
    return std::nullopt;
  }
  return Bytes(found->second.substr(0, static_cast<std::size_t>(found->first)));
}

/// Level rows are the 256-byte rows from offset 8 on; every row of a block
/// lies inside one level row, 256 bytes below the row above it.
std::vector<std::size_t> firstRowOccurrences(std::string_view level, const Block& block) {
  std::vector<std::size_t> found;
  const std::string_view first =
      std::string_view(block.rows).substr(0, static_cast<std::size_t>(block.width));
  for (std::size_t rowStart = 8; rowStart < level.size(); rowStart += 256) {
    const std::string_view row = level.substr(rowStart, 256);
    for (std::size_t column = row.find(first); column != std::string_view::npos;
         column = row.find(first, column + 1)) {
      found.push_back(rowStart + column);
    }
  }
  return found;
}

/// Where the whole block occurs: its first row, and each row below at the
/// same column of the next level row.
std::vector<std::size_t> blockOccurrences(std::string_view level, const Block& block) {
  std::vector<std::size_t> found;
  const auto w = static_cast<std::size_t>(block.width);
  for (const std::size_t start : firstRowOccurrences(level, block)) {
    bool match = true;
    for (std::size_t k = 1; match && k < static_cast<std::size_t>(block.height); ++k) {
      const std::size_t at = start + 256 * k;
      match = at + w <= level.size() && level.compare(at, w, block.rows, k * w, w) == 0;
    }
    if (match) found.push_back(start);
  }
  return found;
}

Bytes orgName(std::string_view item) { return Bytes(item.substr(0, 2)) + ".org"; }
Bytes modName(std::string_view item) { return Bytes(item) + ".mod"; }

/// The items of the built-in sets, by the level they are meant for.
struct LevelItems {
  std::string level;
  std::vector<std::string_view> textures;
  std::vector<std::string_view> colours;
};

const std::vector<LevelItems>& sampleLevels() {
  static const std::vector<LevelItems> levels{
      {"LEVEL1.PHD",
       {"D1", "D2", "D3", "D4",  "D5",  "D6",  "D7",  "D8", "D9", "R1", "R2", "R3", "R4",
        "R5", "R6", "R7", "R4L", "R5L", "R6L", "R7L", "L0", "L1", "L2", "L3", "L4"},
       {"color1", "color2"}},
      {"GYM.PHD", {"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3"}, {}},
  };
  return levels;
}

TEST(SampleTest, RegeneratedFilesAreByteIdenticalToTheCommittedOnes) {
  ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
  TemporaryDirectory temp;
  const fs::path out = temp.path() / "sample";
  const fs::path summary = temp.path() / "summary.txt";
  const std::string command = quoted(kTool) + " " + quoted(out) + " > " + quoted(summary) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << readFile(summary);
  EXPECT_FALSE(readFile(summary).empty()) << "the tool printed no summary";

  std::set<std::string> written;
  for (const auto& file : fs::directory_iterator(out)) written.insert(file.path().filename().string());
  EXPECT_EQ(written, std::set<std::string>(kSampleFiles.begin(), kSampleFiles.end()));

  for (const std::string& name : kSampleFiles) {
    const Bytes fresh = readFile(out / name);
    const Bytes committed = readSample(name);
    const auto differ = std::mismatch(fresh.begin(), fresh.end(), committed.begin(), committed.end());
    EXPECT_TRUE(fresh == committed) << name << ": " << fresh.size() << " bytes written, " << committed.size()
                                    << " committed, first difference at offset "
                                    << (differ.first - fresh.begin());
  }
}

TEST(SampleTest, LevelsHaveVersionPageCountPagesAndMore) {
  for (const LevelItems& items : sampleLevels()) {
    SCOPED_TRACE(items.level);
    const Bytes level = readSample(items.level);
    ASSERT_GE(level.size(), 8u);
    EXPECT_EQ(int32At(level, 0), 0x20);
    const std::int64_t pages = int32At(level, 4);
    EXPECT_GE(pages, 1);
    // Further data and the 768-byte palette follow the pages.
    EXPECT_GT(static_cast<std::int64_t>(level.size()), 8 + 65536 * pages + 768);
  }
}

TEST(SampleTest, EveryOrgBlockOccursExactlyOnceInItsLevel) {
  const Library library(readSample("user.mod"));
  for (const LevelItems& items : sampleLevels()) {
    const Bytes level = readSample(items.level);
    for (std::string_view item : items.textures) {
      SCOPED_TRACE(items.level + " " + orgName(item));
      const auto org = textureEntry(library, orgName(item));
      ASSERT_TRUE(org) << "no usable texture entry";
      EXPECT_EQ(blockOccurrences(level, *org).size(), 1u);
    }
  }
}

TEST(SampleTest, EveryModEntryHasTheHeaderOfItsOrgEntryAndChangesTheBlock) {
  const Library library(readSample("user.mod"));
  for (const LevelItems& items : sampleLevels()) {
    for (std::string_view item : items.textures) {
      SCOPED_TRACE(modName(item));
      const auto org = textureEntry(library, orgName(item));
      const auto mod = textureEntry(library, modName(item));
      ASSERT_TRUE(org && mod) << "no usable texture entry";
      EXPECT_EQ(mod->width, org->width);
      EXPECT_EQ(mod->height, org->height);
      EXPECT_NE(mod->rows, org->rows);
    }
  }
}

TEST(SampleTest, ColourEntriesOccurOnceAndHoldSixBitValues) {
  const Library library(readSample("user.mod"));
  const auto sixBit = [](const Bytes& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 63; });
  };
  for (const LevelItems& items : sampleLevels()) {
    const Bytes level = readSample(items.level);
    for (std::string_view colour : items.colours) {
      SCOPED_TRACE(std::string(colour));
      const auto org = colourEntry(library, Bytes(colour) + ".org");
      const auto mod = colourEntry(library, Bytes(colour) + ".mod");
      ASSERT_TRUE(org && mod) << "no usable colour entry";
      const std::size_t at = level.find(*org);
      EXPECT_NE(at, Bytes::npos);
      EXPECT_EQ(level.find(*org, at + 1), Bytes::npos) << "occurs more than once";
      // Found wherever it lies, even across the 800-byte steps of the search.
      EXPECT_LE(org->size(), 201u);
      EXPECT_EQ(mod->size(), org->size());
      EXPECT_NE(*mod, *org);
      EXPECT_TRUE(sixBit(*org) && sixBit(*mod));
    }
  }
}

// The demo shows the progress counter repeating, which needs a first row
// that the scan meets, and rejects, before it reaches the real block.
TEST(SampleTest, SomeBlockHasItsFirstRowEarlierInTheLevel) {
  const Library library(readSample("user.mod"));
  std::vector<std::string> withEarlierCandidate;
  for (const LevelItems& items : sampleLevels()) {
    const Bytes level = readSample(items.level);
    for (std::string_view item : items.textures) {
      const auto org = textureEntry(library, orgName(item));
      ASSERT_TRUE(org) << orgName(item);
      const auto blocks = blockOccurrences(level, *org);
      const auto firstRows = firstRowOccurrences(level, *org);
      if (!blocks.empty() && !firstRows.empty() && firstRows.front() < blocks.front()) {
        withEarlierCandidate.push_back(orgName(item));
      }
    }
  }
  EXPECT_FALSE(withEarlierCandidate.empty());
}

}  // namespace
}  // namespace greltix::test
