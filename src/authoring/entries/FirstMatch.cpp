// SPDX-License-Identifier: MIT
#include "authoring/entries/FirstMatch.h"

#include <algorithm>
#include <array>

#include "library/EntryFormat.h"
#include "patch/ColourPatch.h"
#include "patch/LevelFormat.h"
#include "patch/TexturePatch.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

static_assert(OverlayFile::kChunkBytes % levelformat::kRowBytes == 0, "a chunk starts a row's length before a row");

// Any name serves: the place depends on the bytes alone.
constexpr ByteView kItem = "ZZ";

// The position the item's patch writes at, when it replaces anything.
std::optional<std::int64_t> placeOf(const OverlayFile& level, ByteView library, const SetItem& item) {
  const SetItem items[] = {item};
  return runOnCopy(items, level, library).items.front().replacedAt();
}

}  // namespace

std::optional<std::int64_t> firstTextureMatch(const OverlayFile& level, int width, int height, ByteView rows) {
  const ByteString library = entryformat::encodeTextureEntry(textureOrgName(kItem), width, height, rows) +
                             entryformat::encodeTextureEntry(textureModName(kItem), width, height, rows);
  return placeOf(level, library, {ByteString(kItem), false});
}

std::optional<std::int64_t> firstTextureMatch(ByteView level, int width, int height, ByteView rows) {
  return firstTextureMatch(OverlayFile(level), width, height, rows);
}

TextureMatches textureMatches(ByteView level, int width, int height, ByteView rows, std::size_t most) {
  TextureMatches found;
  std::array<bool, 256> held{};
  for (const char byte : rows) held[static_cast<unsigned char>(byte)] = true;
  const auto spoiler = std::find(held.begin(), held.end(), false);
  OverlayFile copy(level);
  // Every place before the last one found is spoiled, and no other stands
  // before it: the search goes on from the chunk of the copy that holds its row.
  std::size_t chunk = 0;
  for (;;) {
    const auto at = firstTextureMatch(copy.fromChunk(chunk), width, height, rows);
    if (!at) break;
    if (found.places.size() == most) {
      found.more = true;
      break;
    }
    const std::int64_t position = *at + static_cast<std::int64_t>(chunk * OverlayFile::kChunkBytes);
    found.places.push_back(position);
    if (spoiler == held.end()) {
      found.more = true;
      break;
    }
    copy.write(position - 1, ByteString(1, static_cast<char>(spoiler - held.begin())));
    // The chunk that holds the start of the place's row, which may lie in the chunk before the place.
    const std::int64_t row = (position - levelformat::kFirstRowPosition) / levelformat::kRowBytes;
    chunk = static_cast<std::size_t>(row * levelformat::kRowBytes) / OverlayFile::kChunkBytes;
  }
  return found;
}

std::optional<std::int64_t> firstColourMatch(const OverlayFile& level, ByteView bytes) {
  const ByteString library = entryformat::encodeColourEntry(colourOrgName(kItem), bytes) +
                             entryformat::encodeColourEntry(colourModName(kItem), bytes);
  return placeOf(level, library, {ByteString(kItem), true});
}

std::optional<std::int64_t> firstColourMatch(ByteView level, ByteView bytes) {
  return firstColourMatch(OverlayFile(level), bytes);
}

}  // namespace greltix::authoring
