// SPDX-License-Identifier: MIT
#include "authoring/derive/ItemsRun.h"

#include "run/MemoryRun.h"

namespace greltix::authoring {

// The level is read back only after the driver has finished, so it holds the writes of the items
// that ran.
ItemsRun runOnCopy(std::span<const SetItem> items, ByteView level, ByteView library) {
  MemoryRun memory(level, library);
  ItemsRun run;
  run.result = runItems(items, memory.files(), memory.console());
  run.level = memory.level();
  return run;
}

// A position counts only when the patch both reached its last stage and replaced something; any
// other ending gives nullopt.
std::optional<std::int64_t> replacedAt(const PatchOutcome& outcome) {
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    if (texture->stage == PatchStage::Done && texture->result == TextureOutcome::Result::Replaced) {
      return texture->position;
    }
    return std::nullopt;
  }
  const auto& colour = std::get<ColourOutcome>(outcome);
  if (colour.stage == PatchStage::Done && colour.result == ColourOutcome::Result::Replaced) return colour.position;
  return std::nullopt;
}

}  // namespace greltix::authoring
