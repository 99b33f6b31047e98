// SPDX-License-Identifier: MIT
// greltix_fuzz_seeds DIRECTORY
//
// Writes the fuzzer's seed corpus into DIRECTORY: one file per run, in the
// layout of FuzzInput.h, built with the tests' library fixtures. Each set
// gets a level with every block of the set planted at a place of its own
// (one of them after a candidate that must be rejected) and its colours,
// and the damaged libraries and levels the tests know follow: missing
// entries, headers that disagree, negative and zero row lengths, headers
// and rows cut short by the end of the library, a colour count of 32768 or
// more, blocks that cross a row boundary or run past the end of the level,
// tags across a lookup window boundary, tiny and empty levels, bad names.

#include <string>
#include <vector>

#include "FuzzInput.h"
#include "SeedFiles.h"
#include "support/LibraryBytes.h"
#include "support/RunOutputGrammar.h"

namespace greltix::fuzz {
namespace {

using test::colourEntry;
using test::entryHead;
using test::int16Bytes;
using test::rawTextureEntry;
using test::textureEntry;

constexpr std::size_t kHeader = 8;
constexpr std::size_t kRow = 256;
constexpr int kRows = 8;

struct Seed {
  std::string name;
  FuzzCase run;
};

ByteString emptyLevel(int rows = kRows) {
  return ByteString("\x20\0\0\0\x01\0\0\0", kHeader) + ByteString(kRow * static_cast<std::size_t>(rows), '.');
}

void put(ByteString& level, int row, int column, ByteView bytes) {
  const std::size_t at = kHeader + kRow * static_cast<std::size_t>(row) + static_cast<std::size_t>(column - 1);
  level.replace(at, std::min(bytes.size(), level.size() - at), bytes.substr(0, level.size() - at));
}

std::vector<ByteString> blockRows(ByteView item, char kind, std::size_t width, int height) {
  std::vector<ByteString> rows;
  for (int k = 0; k < height; ++k) {
    ByteString row = ByteString(item.substr(0, 2)) + kind + static_cast<char>('a' + k);
    row.resize(width, static_cast<char>(0x80 + k));
    rows.push_back(row);
  }
  return rows;
}

std::size_t optionIndex(char set) {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (kOptions[i] == ByteString("/") + set) return i;
  }
  return 1;
}

/// A whole set that finds every block and colour it looks for.
FuzzCase plannedRun(char set) {
  FuzzCase run;
  run.option = optionIndex(set);
  run.level = emptyLevel();
  ByteString orgEntries;
  ByteString modEntries;
  std::size_t index = 0;
  int colourColumn = 10;
  for (const test::SetItem& item : test::setItems(set)) {
    if (item.colour) {
      const ByteString org = item.name + ":org";
      put(run.level, 6, colourColumn, org);
      colourColumn += 40;
      run.library += colourEntry(item.name + ".org", org) + colourEntry(item.name + ".mod", item.name + ":MOD");
      continue;
    }
    const int row = static_cast<int>(index % 4);
    const int column = 1 + 8 * static_cast<int>(index);
    const std::size_t width = 4 + 2 * (index % 2);
    const int height = 1 + static_cast<int>(index % 3);
    const auto org = blockRows(item.name, 'o', width, height);
    for (int k = 0; k < height; ++k) put(run.level, row + k, column, org[static_cast<std::size_t>(k)]);
    if (index == 2) put(run.level, row - 1, 241, org.front());  // a candidate to reject
    orgEntries += textureEntry(item.name.substr(0, 2) + ".org", org);
    modEntries =
        textureEntry(item.name + ".mod", blockRows(item.name.substr(item.name.size() - 2), 'm', width, height)) +
        modEntries;
    ++index;
  }
  run.library = orgEntries + modEntries + run.library;
  return run;
}

/// Parziale with D1 as given and the level as given; every later item is
/// missing, so the run stops there.
FuzzCase firstItem(ByteString level, ByteString library) {
  FuzzCase run;
  run.option = optionIndex('P');
  run.level = std::move(level);
  run.library = std::move(library);
  return run;
}

std::vector<Seed> seeds() {
  std::vector<Seed> all;
  for (const char set : ByteView("TPSLG")) all.push_back({std::string("set-") + set, plannedRun(set)});

  const auto d1 = blockRows("D1", 'o', 4, 2);
  const auto d1Mod = blockRows("D1", 'm', 4, 2);
  ByteString level = emptyLevel();
  put(level, 0, 1, d1[0]);
  put(level, 1, 1, d1[1]);
  const ByteString d1Library = textureEntry("D1.org", d1) + textureEntry("D1.mod", d1Mod);

  all.push_back({"empty-library", firstItem(level, "")});
  FuzzCase noLibrary = firstItem(level, "");
  noLibrary.withoutLibrary = true;
  all.push_back({"no-library", noLibrary});
  all.push_back({"d1-found", firstItem(level, d1Library)});
  all.push_back({"headers-differ",
                 firstItem(level, textureEntry("D1.org", d1) + textureEntry("D1.mod", blockRows("D1", 'm', 4, 3)))});
  all.push_back({"negative-row-length",
                 firstItem(level, rawTextureEntry("D1.org", -8, 2, "") + rawTextureEntry("D1.mod", -8, 2, ""))});
  all.push_back(
      {"zero-row-length", firstItem(level, rawTextureEntry("D1.org", 7, 2, "") + rawTextureEntry("D1.mod", 3, 2, ""))});
  all.push_back({"wide-row", firstItem(level, rawTextureEntry("D1.org", 8 * 300, 1, ByteString(300, '.')) +
                                                  rawTextureEntry("D1.mod", 8 * 300, 1, ByteString(300, 'x')))});
  all.push_back({"header-cut-short", firstItem(level, entryHead("D1.org", 4) + "\x20")});
  all.push_back(
      {"mod-rows-cut-short", firstItem(level, textureEntry("D1.org", d1) + rawTextureEntry("D1.mod", 32, 2, "D1m"))});
  all.push_back({"length-field-cut-short", firstItem(level, ByteString(">D1.org      <") + "\x05")});
  // The tag at positions 90 to 103, across the first lookup window's end.
  all.push_back({"tag-across-windows", firstItem(level, ByteString(89, '#') + d1Library)});

  ByteString crossing = emptyLevel();
  put(crossing, 0, 255, d1[0]);
  put(crossing, 1, 255, d1[1]);
  all.push_back({"block-across-rows", firstItem(crossing, d1Library)});
  ByteString pastEnd = emptyLevel(2);
  put(pastEnd, 1, 20, d1[0]);
  all.push_back({"block-past-the-end", firstItem(pastEnd, d1Library)});
  ByteString twice = emptyLevel();
  for (const int column : {30, 90}) {
    put(twice, 3, column, d1[0]);
    put(twice, 4, column, d1[1]);
  }
  put(twice, 3, 10, d1[0]);
  all.push_back({"two-blocks-and-a-candidate", firstItem(twice, d1Library)});
  // Blocks and colours whose last byte is the level's last byte.
  ByteString lastColumns = emptyLevel(2);
  put(lastColumns, 0, 253, d1[0]);
  put(lastColumns, 1, 253, d1[1]);
  all.push_back({"block-in-the-last-columns", firstItem(lastColumns, d1Library)});
  const std::vector<ByteString> oneRow = {d1[0]};
  ByteString shortLastRow = emptyLevel(2) + "......" + d1[0];
  all.push_back({"block-ending-the-short-last-row",
                 firstItem(shortLastRow, textureEntry("D1.org", oneRow) + textureEntry("D1.mod", {d1Mod[0]}))});
  all.push_back({"tiny-level", firstItem(ByteString("\x20\0\0\0D1", 6), d1Library)});
  all.push_back({"empty-level", firstItem("", d1Library)});

  FuzzCase colours = plannedRun('P');
  colours.library = [] {
    ByteString library;
    for (const test::SetItem& item : test::setItems('P')) {
      if (item.colour) continue;
      library +=
          rawTextureEntry(item.name + ".org", 32, 1, "xxxx") + rawTextureEntry(item.name + ".mod", 32, 2, "yyyyyyyy");
    }
    return library;
  }();
  FuzzCase negativeCount = colours;
  negativeCount.library += entryHead("color1.org", 0x8000) + "abc" + colourEntry("color1.mod", "ABC");
  all.push_back({"colour-count-negative", negativeCount});
  FuzzCase longColour = colours;
  const ByteString pattern(202, 'c');
  longColour.level = emptyLevel(6);
  longColour.level.replace(799, pattern.size(), pattern);
  longColour.library += colourEntry("color1.org", pattern) + colourEntry("color1.mod", "short");
  all.push_back({"colour-across-windows", longColour});
  FuzzCase colourAtTheEnd = colours;
  colourAtTheEnd.level = emptyLevel(3) + "color1:at-the-end";
  colourAtTheEnd.library +=
      colourEntry("color1.org", "color1:at-the-end") + colourEntry("color1.mod", "COLOR1:AT-THE-END");
  all.push_back({"colour-ending-the-level", colourAtTheEnd});
  FuzzCase zeroColour = colours;
  zeroColour.library += entryHead("color1.org", 0) + colourEntry("color1.mod", "x");
  all.push_back({"colour-length-zero", zeroColour});

  const auto named = [&](const std::string& seedName, std::size_t choice, ByteString ownName, std::size_t option) {
    FuzzCase run = firstItem(level, d1Library);
    run.nameChoice = choice;
    run.ownName = std::move(ownName);
    run.option = option;
    all.push_back({seedName, run});
  };
  for (std::size_t choice = 1; choice < kLevelNames.size(); ++choice) {
    named("name-" + std::to_string(choice), choice, "", optionIndex('P'));
  }
  named("usage", 0, "", 6);
  named("bad-character", kOwnName, "A<B.PHD", optionIndex('P'));
  named("control-byte", kOwnName, "LEV\x01.PHD", optionIndex('P'));
  named("parent-directory", kOwnName, "..", optionIndex('P'));
  named("own-level-name", kOwnName, "level.phd", optionIndex('T'));
  named("second-dot", kOwnName, "A.B.C", optionIndex('P'));
  return all;
}

}  // namespace
}  // namespace greltix::fuzz

int main(int argc, char** argv) {
  std::vector<greltix::fuzz::SeedFile> files;
  for (const auto& seed : greltix::fuzz::seeds()) files.push_back({seed.name, greltix::fuzz::encodeFuzzCase(seed.run)});
  return greltix::fuzz::writeSeedFiles(argc, argv, files);
}
