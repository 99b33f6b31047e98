// SPDX-License-Identifier: MIT
#include "authoring/entries/FirstMatch.h"

#include "library/EntryFormat.h"
#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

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

std::optional<std::int64_t> firstColourMatch(const OverlayFile& level, ByteView bytes) {
  const ByteString library = entryformat::encodeColourEntry(colourOrgName(kItem), bytes) +
                             entryformat::encodeColourEntry(colourModName(kItem), bytes);
  return placeOf(level, library, {ByteString(kItem), true});
}

std::optional<std::int64_t> firstColourMatch(ByteView level, ByteView bytes) {
  return firstColourMatch(OverlayFile(level), bytes);
}

}  // namespace greltix::authoring
