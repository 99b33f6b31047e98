// SPDX-License-Identifier: MIT
#include "authoring/preview/SecondRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "run/CopyRun.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using test::colourEntry;
using test::textureEntry;

constexpr std::int64_t kRow = 256;

// A level of `rows` rows of dots, with blocks of rows at 1-based positions.
ByteString levelWith(std::int64_t rows, const std::vector<std::pair<std::int64_t, std::vector<ByteString>>>& blocks) {
  ByteString bytes(static_cast<std::size_t>(8 + kRow * rows), '.');
  for (const auto& [position, block] : blocks) {
    for (std::size_t k = 0; k < block.size(); ++k) {
      bytes.replace(static_cast<std::size_t>(position - 1 + kRow * static_cast<std::int64_t>(k)), block[k].size(),
                    block[k]);
    }
  }
  return bytes;
}

// The place of a block's first byte: row r (0-based), column c (1-based).
constexpr std::int64_t at(std::int64_t row, std::int64_t column) { return 8 + kRow * row + column; }

// Parziale's items, with the rest passing over: D1 to D5 and L0 to L2, color1.
ByteString parziale(const ByteString& entries) {
  ByteString library = entries;
  for (const char* item : {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"}) {
    const std::string name(item);
    if (entries.find(name + ".org") != ByteString::npos) continue;
    library +=
        textureEntry(name + ".org", {ByteString(257, 'p')}) + textureEntry(name + ".mod", {ByteString(257, 'p')});
  }
  if (entries.find("color1.org") == ByteString::npos) {
    library += colourEntry("color1.org", ByteString(1001, 'p')) + colourEntry("color1.mod", ByteString(1001, 'p'));
  }
  return library;
}

std::vector<std::optional<std::int64_t>> placesOf(ByteView level, ByteView library) {
  return secondRunPlaces(previewSet(ModificationSetId::Parziale, level, library), library);
}

std::optional<std::int64_t> none() { return std::nullopt; }

// The places a second run writes again, on levels made for each way it can.
struct SecondRunCase {
  const char* name;
  ByteString level;
  ByteString library;
  std::vector<std::optional<std::int64_t>> places;  ///< of D1, D2 and D3
};

void PrintTo(const SecondRunCase& c, std::ostream* out) { *out << c.name; }

class SecondRunPlaces : public testing::TestWithParam<SecondRunCase> {};

TEST_P(SecondRunPlaces, AreWhereTheSecondRunWritesAndChangesTheLevel) {
  const SecondRunCase& c = GetParam();
  const auto places = placesOf(c.level, c.library);
  ASSERT_EQ(places.size(), setItems(ModificationSetId::Parziale).size());
  for (std::size_t i = 0; i < c.places.size(); ++i) EXPECT_EQ(places[i], c.places[i]) << "item " << i;
  for (std::size_t i = c.places.size(); i < places.size(); ++i) EXPECT_EQ(places[i], none()) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SecondRunPlaces,
    testing::Values(
        // The block once: the second run finds it nowhere.
        SecondRunCase{"Once",
                      levelWith(8, {{at(2, 5), {"ab", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"})),
                      {none()}},
        // Twice: the second run writes the later one, below or to the right in the same row.
        SecondRunCase{"AgainBelow",
                      levelWith(8, {{at(1, 5), {"ab", "cd"}}, {at(5, 200), {"ab", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"})),
                      {at(5, 200)}},
        SecondRunCase{"AgainInTheSameRow",
                      levelWith(8, {{at(3, 5), {"ab", "cd"}}, {at(3, 9), {"ab", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"})),
                      {at(3, 9)}},
        // The .mod block puts the .org's first row over its second: with the row below, a match in its own write.
        SecondRunCase{"InItsOwnWrite",
                      levelWith(8, {{at(2, 5), {"ab", "cd", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"..", "ab"})),
                      {at(3, 5)}},
        // A later item writes D1's block before the place where D1 was found: the second run writes it there.
        SecondRunCase{"MadeByALaterItem",
                      levelWith(8, {{at(6, 5), {"ab", "cd"}}, {at(1, 9), {"QR", "ST"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"}) +
                               textureEntry("D2.org", {"QR", "ST"}) + textureEntry("D2.mod", {"ab", "cd"})),
                      {at(1, 9), none()}},
        // D1 not found at all, until D2 writes it; D2 then finds its own .org where D1 wrote it again.
        SecondRunCase{"NotFoundFirst",
                      levelWith(8, {{at(4, 100), {"QR", "ST"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"QR", "ST"}) +
                               textureEntry("D2.org", {"QR", "ST"}) + textureEntry("D2.mod", {"ab", "cd"})),
                      {at(4, 100), at(4, 100)}},
        // A match that takes in the last row of a write and the row below it.
        SecondRunCase{"ThroughTheEdgeOfAWrite",
                      levelWith(8, {{at(6, 5), {"ab", "cd"}}, {at(2, 40), {"QR", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"}) +
                               textureEntry("D2.org", {"QR"}) + textureEntry("D2.mod", {"ab"})),
                      {at(2, 40), none()}},
        // The copy holds a level in chunks of a mebibyte (4096 rows): past one, and across its end.
        SecondRunCase{"InALaterChunk",
                      levelWith(4300, {{at(100, 5), {"ab", "cd"}}, {at(4250, 7), {"ab", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"})),
                      {at(4250, 7)}},
        SecondRunCase{"AcrossTheEndOfAChunk",
                      levelWith(4300, {{at(100, 5), {"ab", "cd"}}, {at(4095, 250), {"ab", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"})),
                      {at(4095, 250)}},
        SecondRunCase{"FoundInALaterChunk",
                      levelWith(4300, {{at(4100, 5), {"ab", "cd"}}, {at(4200, 1), {"ab", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"xy", "zw"})),
                      {at(4200, 1)}},
        // Written again with the very same bytes: no change, so no place.
        SecondRunCase{"SameBytes",
                      levelWith(8, {{at(1, 5), {"ab", "cd"}}, {at(5, 5), {"ab", "cd"}}}),
                      parziale(textureEntry("D1.org", {"ab", "cd"}) + textureEntry("D1.mod", {"ab", "cd"})),
                      {none()}},
        // A run that stops: nothing at or past the item it stops at is written again.
        SecondRunCase{"AfterAStop",
                      levelWith(8, {{at(1, 5), {"ab"}}, {at(5, 5), {"ab"}}}),
                      textureEntry("D1.org", {"ab"}) + textureEntry("D1.mod", {"xy"}) + textureEntry("D2.org", {"QQ"}) +
                          textureEntry("D2.mod", {"zz"}),
                      {at(5, 5), none(), none()}}),
    [](const testing::TestParamInfo<SecondRunCase>& param) { return std::string(param.param.name); });

// A colour's bytes found again, once the first run changed them elsewhere.
TEST(SecondRunPlaces, AColourIsFoundAgainWhereItStandsAgain) {
  ByteString level = levelWith(8, {});
  level.replace(100, 3, "RGB");
  level.replace(1500, 3, "RGB");
  const ByteString library = parziale(colourEntry("color1.org", "RGB") + colourEntry("color1.mod", "rgb"));
  const auto places = placesOf(level, library);
  EXPECT_EQ(places.back(), 1501);
  EXPECT_EQ(std::count(places.begin(), places.end(), none()), static_cast<std::ptrdiff_t>(places.size()) - 1);
}

// The second run as it is: the whole set run again by the program on the
// copy the first run left, without any of the shortcuts.
std::vector<std::optional<std::int64_t>> wholeSecondRun(const PreviewRun& first, ByteView library) {
  std::vector<std::optional<std::int64_t>> places(first.items.size());
  std::vector<SetItem> items;
  for (const ItemPreview& item : first.items) {
    if (!item.outcome || item.endedRun) break;
    items.push_back(item.item);
  }
  const CopyRun second = runOnCopy(items, first.level, library);
  for (std::size_t i = 0; i < second.items.size(); ++i) {
    const ItemOnCopy& item = second.items[i];
    const bool changes =
        std::any_of(item.rows.begin(), item.rows.end(), [](const RowWrite& row) { return row.written != row.before; });
    if (item.replacedAt() && changes) places[i] = item.replacedAt();
  }
  return places;
}

// On random levels of a few bytes' values, with blocks planted again and
// again (across the chunks the level is held in, too), and .mod blocks
// that hold other items' .org blocks: the places are those of the whole
// second run.
TEST(SecondRunPlaces, AreThoseOfTheWholeSecondRunOnRandomLevels) {
  std::mt19937 random(31);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int writtenAgain = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const int values = 2 + below(4);
    // Now and then longer than a chunk of the copy, so that the search goes on past one.
    const std::int64_t rows = round % 10 == 9 ? 4200 + below(300) : 20 + below(40);
    ByteString level(static_cast<std::size_t>(8 + kRow * rows + below(200)), 'a');
    for (char& byte : level) byte = static_cast<char>('a' + below(values));
    std::vector<std::vector<ByteString>> orgs;
    ByteString entries;
    for (const char* item : {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"}) {
      const int width = 1 + below(4), height = 1 + below(3);
      std::vector<ByteString> org, mod;
      for (int k = 0; k < height; ++k) {
        ByteString row, modRow;
        for (int x = 0; x < width; ++x) {
          row += static_cast<char>('a' + below(values + 1));
          modRow += static_cast<char>('a' + below(values + 1));
        }
        org.push_back(row);
        mod.push_back(modRow);
      }
      // An earlier item's .org as this .mod, where the shapes agree.
      for (const auto& earlier : orgs) {
        if (below(3) == 0 && earlier.size() == org.size() && earlier.front().size() == org.front().size())
          mod = earlier;
      }
      // The block planted at a few places, some of them just before the end of a chunk.
      for (int copies = below(4); copies > 0; --copies) {
        std::int64_t position = 9 + kRow * below(static_cast<int>(rows - height)) + below(256 - width);
        if (rows > 4096 && below(2) == 0) position = 9 + kRow * (4096 - below(3)) + below(256 - width);
        for (int k = 0; k < height; ++k) {
          level.replace(static_cast<std::size_t>(position - 1 + kRow * k), static_cast<std::size_t>(width),
                        org[static_cast<std::size_t>(k)]);
        }
      }
      orgs.push_back(org);
      entries += textureEntry(std::string(item, 2) + ".org", org) + textureEntry(std::string(item) + ".mod", mod);
    }
    const ByteString colour = level.substr(static_cast<std::size_t>(below(static_cast<int>(level.size() - 3))), 3);
    entries += colourEntry("color1.org", colour) + colourEntry("color1.mod", "abc");
    const PreviewRun first = previewSet(ModificationSetId::Parziale, level, entries);
    const auto places = secondRunPlaces(first, entries);
    EXPECT_EQ(places, wholeSecondRun(first, entries));
    writtenAgain += static_cast<int>(std::count_if(places.begin(), places.end(), [](const auto& p) { return p; }));
  }
  // The levels are made so that second runs write again, often.
  EXPECT_GT(writtenAgain, 60);
}

}  // namespace
}  // namespace greltix::authoring
