// SPDX-License-Identifier: MIT
#include "patch/RowSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "patch/TexturePatch.h"

namespace greltix::test {
namespace {

// Rows of a few bytes in short runs, the way texture pages repeat their
// indices, and patterns cut from them or made of the same bytes: every
// probe finds candidates, most of them wrong.
ByteString runs(std::mt19937& random, std::size_t length, int alphabet) {
  ByteString out;
  while (out.size() < length) {
    const char byte = static_cast<char>('A' + random() % static_cast<unsigned>(alphabet));
    out.append(1 + random() % 4, byte);
  }
  out.resize(length);
  return out;
}

struct RandomRows {
  unsigned seed;
  int alphabet;
};

class RowSearchAgrees : public testing::TestWithParam<RandomRows> {};

// find gives what the plain search gives, for every start, and findAfter
// gives what find gives from the column after a place the pattern occurs.
TEST_P(RowSearchAgrees, WithThePlainSearchEverywhere) {
  std::mt19937 random(GetParam().seed);
  const int alphabet = GetParam().alphabet;
  for (int round = 0; round < 400; ++round) {
    // Full rows mostly; now and then the short last row of a level.
    const std::size_t rowLength = random() % 5 == 0 ? random() % 257 : 256;
    const ByteString row = runs(random, rowLength, alphabet);
    // Narrow patterns most often: they repeat within a row.
    const int width = 1 + static_cast<int>(random() % (random() % 2 == 0 ? 6 : 70));
    ByteString pattern;
    if (random() % 3 != 0 && row.size() >= static_cast<std::size_t>(width)) {
      pattern =
          row.substr(random() % (row.size() - static_cast<std::size_t>(width) + 1), static_cast<std::size_t>(width));
    } else {
      pattern = runs(random, static_cast<std::size_t>(width), alphabet);
    }
    // A pattern cut short by the end of the library.
    if (random() % 10 == 0) pattern.resize(random() % pattern.size());
    for (const auto vectors : {RowSearch::Vectors::Widest, RowSearch::Vectors::Sixteen, RowSearch::Vectors::None}) {
      const RowSearch search(pattern, width, vectors);
      for (int start = 1; start <= 258; ++start) {
        const int expected = findInRow(row, pattern, width, start);
        ASSERT_EQ(search.find(row, start), expected)
            << "row " << row << ", pattern " << pattern << " (width " << width << "), start " << start << ", vectors "
            << static_cast<int>(vectors);
        if (expected > 0) {
          ASSERT_EQ(search.findAfter(row, expected), findInRow(row, pattern, width, expected + 1))
              << "row " << row << ", pattern " << pattern << ", after " << expected;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RowSearch, RowSearchAgrees,
                         testing::Values(RandomRows{1, 1}, RandomRows{2, 2}, RandomRows{3, 2}, RandomRows{4, 3},
                                         RandomRows{5, 4}, RandomRows{6, 26}));

// The sweep over whole rows finds the first row and column that the search
// row by row finds.
TEST_P(RowSearchAgrees, OverWholeRowsWithTheSearchRowByRow) {
  std::mt19937 random(GetParam().seed + 100);
  const int alphabet = GetParam().alphabet;
  for (int round = 0; round < 300; ++round) {
    const std::size_t count = 1 + random() % 6;
    const ByteString rows = runs(random, 256 * count, alphabet);
    const int width = 1 + static_cast<int>(random() % (random() % 2 == 0 ? 6 : 256));
    const std::size_t from = random() % (rows.size() - static_cast<std::size_t>(width) + 1);
    ByteString pattern = random() % 4 == 0 ? runs(random, static_cast<std::size_t>(width), alphabet)
                                           : rows.substr(from, static_cast<std::size_t>(width));
    if (random() % 10 == 0) pattern.resize(random() % pattern.size());
    RowSearch::Place expected{count, 0};
    for (std::size_t row = 0; row < count && expected.column == 0; ++row) {
      if (const int column = findInRow(ByteView(rows).substr(256 * row, 256), pattern, width, 1); column > 0) {
        expected = {row, column};
      }
    }
    for (const auto vectors : {RowSearch::Vectors::Widest, RowSearch::Vectors::Sixteen, RowSearch::Vectors::None}) {
      const RowSearch::Place found = RowSearch(pattern, width, vectors).findInRows(rows.data(), count);
      ASSERT_EQ(found.row, expected.row) << "pattern " << pattern << " (width " << width << "), " << count << " rows";
      ASSERT_EQ(found.column, expected.column) << "pattern " << pattern << " (width " << width << ")";
    }
  }
}

struct EdgeCase {
  const char* what;
  ByteString row;
  ByteString pattern;
  int width;
  int start;
};

class RowSearchEdges : public testing::TestWithParam<EdgeCase> {};

// The places where a 16- or 32-wide probe ends: the last place a pattern
// fits, the first place after a start in the middle of a probe.
TEST_P(RowSearchEdges, AgreeWithThePlainSearch) {
  const EdgeCase& c = GetParam();
  for (const auto vectors : {RowSearch::Vectors::Widest, RowSearch::Vectors::Sixteen, RowSearch::Vectors::None}) {
    EXPECT_EQ(RowSearch(c.pattern, c.width, vectors).find(c.row, c.start),
              findInRow(c.row, c.pattern, c.width, c.start))
        << "vectors " << static_cast<int>(vectors);
  }
}

ByteString with(std::size_t length, std::size_t at, ByteView inside) {
  ByteString row(length, '.');
  row.replace(at, inside.size(), inside);
  return row;
}

INSTANTIATE_TEST_SUITE_P(RowSearch, RowSearchEdges,
                         testing::Values(EdgeCase{"AtTheLastPlace", with(256, 252, "WXYZ"), "WXYZ", 4, 1},
                                         EdgeCase{"WideAtTheLastPlace", with(256, 192, ByteString(64, 'Q')),
                                                  ByteString(64, 'Q'), 64, 1},
                                         EdgeCase{"JustBeforeTheStart", with(256, 40, "WXYZ"), "WXYZ", 4, 42},
                                         EdgeCase{"AtTheStart", with(256, 41, "WXYZ"), "WXYZ", 4, 42},
                                         EdgeCase{"InTheLast16Places", with(256, 247, "WXYZ"), "WXYZ", 4, 245},
                                         EdgeCase{"InTheLast32Places", with(256, 230, "WXYZ"), "WXYZ", 4, 226},
                                         EdgeCase{"ShortRow", with(20, 16, "WXYZ"), "WXYZ", 4, 3},
                                         EdgeCase{"RowAsLongAsThePattern", "WXYZ", "WXYZ", 4, 1},
                                         EdgeCase{"OneByte", with(256, 255, "W"), "W", 1, 200},
                                         EdgeCase{"OneRepeatedByte", with(256, 100, "WWWWWWW"), "WWWWW", 5, 102},
                                         EdgeCase{"EmptyPattern", "xyz", "", 0, 2}),
                         [](const testing::TestParamInfo<EdgeCase>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace greltix::test
