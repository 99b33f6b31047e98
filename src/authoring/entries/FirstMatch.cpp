// SPDX-License-Identifier: MIT
#include "authoring/entries/FirstMatch.h"

#include <cstdint>

#include "library/EntryFormat.h"
#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"
#include "run/Driver.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

// Any name serves: the place depends on the bytes alone.
constexpr ByteView kItem = "ZZ";

// The position the item's patch writes at, when it replaces anything.
std::optional<std::int64_t> placeOf(ByteView level, ByteView library, const SetItem& item) {
  MemoryRun memory(level, library);
  const SetItem items[] = {item};
  const RunResult run = runItems(items, memory.files(), memory.console());
  const PatchOutcome& outcome = run.items.front().outcome;
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    if (texture->result == TextureOutcome::Result::Replaced) return texture->position;
  } else if (const auto& colour = std::get<ColourOutcome>(outcome); colour.result == ColourOutcome::Result::Replaced) {
    return colour.position;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> firstTextureMatch(ByteView level, int width, int height, ByteView rows) {
  const ByteString library = entryformat::encodeTextureEntry(textureOrgName(kItem), width, height, rows) +
                             entryformat::encodeTextureEntry(textureModName(kItem), width, height, rows);
  return placeOf(level, library, {ByteString(kItem), false});
}

std::optional<std::int64_t> firstColourMatch(ByteView level, ByteView bytes) {
  const ByteString library = entryformat::encodeColourEntry(colourOrgName(kItem), bytes) +
                             entryformat::encodeColourEntry(colourModName(kItem), bytes);
  return placeOf(level, library, {ByteString(kItem), true});
}

}  // namespace greltix::authoring
