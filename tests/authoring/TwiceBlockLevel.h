// SPDX-License-Identifier: MIT
#pragma once
/// A small built level whose one 4 x 2 block stands twice, on page 0 at
/// (10, 10) and on page 1 at (100, 100), and a Parziale library whose D1
/// replaces it and whose other items pass over: greltix's run writes the
/// first place, a second run the other. For the in-process tests of check.

#include <cstdint>
#include <vector>

#include "authoring/entries/PassOver.h"
#include "run/ModificationSet.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {

inline const std::vector<ByteString> kBlock{ByteString("\x91\x13\xe7\x02"), ByteString("\x5a\xc3\x0f\x77")};

// The 1-based position of a pixel of the built level's texture pages.
inline std::int64_t pixelAt(const BuiltLevel& level, int page, int x, int y) {
  return static_cast<std::int64_t>(level.at("Textiles")) + 65536 * page + 256 * y + x + 1;
}

struct TwiceLevel {
  ByteString bytes;
  std::int64_t first, again;
};

inline TwiceLevel twiceLevel() {
  BuiltLevel level = buildTr1Level({});
  TwiceLevel twice{ByteString(), pixelAt(level, 0, 10, 10), pixelAt(level, 1, 100, 100)};
  for (const std::int64_t at : {twice.first, twice.again}) {
    for (std::size_t row = 0; row < kBlock.size(); ++row) {
      level.bytes.replace(static_cast<std::size_t>(at - 1) + 256 * row, 4, kBlock[row]);
    }
  }
  twice.bytes = level.bytes;
  return twice;
}

// Parziale: D1 replaced by "mmmm" rows, the `first` entries given, every other item passing over.
inline ByteString parzialeLibrary(const ByteString& first) {
  ByteString bytes = first;
  for (const SetItem& item : setItems(ModificationSetId::Parziale)) {
    if (item.name == "D1") continue;
    bytes +=
        authoring::passOverEntry(item.orgName(), item.colour) + authoring::passOverEntry(item.modName(), item.colour);
  }
  return bytes;
}

inline ByteString twiceLibrary() {
  return parzialeLibrary(textureEntry("D1.org", kBlock) + textureEntry("D1.mod", {"mmmm", "mmmm"}));
}

}  // namespace greltix::test
