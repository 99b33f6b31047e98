// SPDX-License-Identifier: MIT
#include "authoring/preview/ItemReading.h"

#include "authoring/commandline/MessageText.h"
#include "authoring/entries/FirstMatch.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// The bytes of the library from a 1-based position on, at most count of them.
ByteView bytesFrom(ByteView library, std::int64_t position, std::int64_t count) {
  // Position 1 is index 0. A position below 1 wraps to a huge index here, but the next test
  // returns before it is used. The count must not be negative, as it would turn into a huge
  // length; both callers check theirs first.
  const auto from = static_cast<std::size_t>(position - 1);
  if (position < 1 || from >= library.size()) return {};
  return library.substr(from, static_cast<std::size_t>(count));
}

}  // namespace

// Only an outcome of "not replaced" from a patch that ran to its end goes further; a stopped,
// failed, skipped or replaced item gives nullopt.
std::optional<std::int64_t> appliedAlreadyAt(const PatchOutcome& outcome, ByteView library, const OverlayFile& level) {
  if (stageOf(outcome) != PatchStage::Done) return std::nullopt;
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    if (texture->result != TextureOutcome::Result::NotReplaced) return std::nullopt;
    const int width = texture->orgHeader.width(), rows = texture->orgHeader.rows();
    // Shapes without bytes, or wider than a level row, cannot stand in the level as a block and
    // are not searched for.
    if (width <= 0 || width > levelformat::kRowBytes || rows <= 0) return std::nullopt;
    // The rows the patch would write: the .mod's, of the .org's shape.
    const std::int64_t blockBytes = std::int64_t{width} * rows;
    const ByteView modRows =
        bytesFrom(library, texture->mod.dataPosition + entryformat::kTextureHeaderBytes, blockBytes);
    // substr shortens silently at the library's end. A block cut short is not searched for,
    // because a match of part of it would not show the whole change.
    if (static_cast<std::int64_t>(modRows.size()) < blockBytes) return std::nullopt;
    return firstTextureMatch(level, width, rows, modRows);
  }
  const auto& colour = std::get<ColourOutcome>(outcome);
  if (colour.result != ColourOutcome::Result::NotReplaced || colour.count <= 0) return std::nullopt;
  // As many .mod bytes as the patch writes: the .org's count.
  const ByteView written = bytesFrom(library, colour.mod.dataPosition, colour.count);
  // The same rule as for textures: all the bytes of the count must be there.
  if (static_cast<std::int64_t>(written.size()) < colour.count) return std::nullopt;
  return firstColourMatch(level, written);
}

std::string appliedAlreadyText(const SetItem& item, std::int64_t position) {
  // Only a texture at or after the first row has a place on a page; for the rest the plain
  // position is given.
  const std::string place = item.colour || position < levelformat::kFirstRowPosition
                                ? "position " + std::to_string(position)
                                : pagePlaceText(position);
  return printable(item.modName()) + " stands at " + place + ": this level already holds " + printable(item.name) +
         "'s change";
}

std::string passOverText(const SetItem& item) {
  return "a pass-over pair: greltix never finds " + printable(item.orgName()) + " and goes on";
}

}  // namespace greltix::authoring
