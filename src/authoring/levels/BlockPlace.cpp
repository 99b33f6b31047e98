// SPDX-License-Identifier: MIT
#include "authoring/levels/BlockPlace.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/entries/FirstMatch.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/TextureEntryBlock.h"
#include "level/Tr1Level.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"
#include "patch/TexturePatch.h"

namespace greltix::authoring {

// Finds where a library entry's block stands in a level's texture pages and works out what index 0
// means there. entryPlace matches the block's rows against the level bytes and has blockAreas cut
// the match into one rectangle a page. holesAt and holeChangesAt then walk those rectangles in
// order, with a running row count that leads back to the block's own rows. modLanding bundles
// place, atlas and holes, which holeChangesAt needs before it can judge new rows. The rectangles
// may cover fewer rows than the block has, when it runs past the last page.
std::vector<Tr1PageArea> blockAreas(std::int64_t position, int width, int height, std::int64_t pages) {
  std::vector<Tr1PageArea> areas;
  if (position < levelformat::kFirstRowPosition || width <= 0) return areas;
  const levelformat::PagePlace first = levelformat::pagePlace(position);
  // Each pass takes the rows left on one page. With 256 rows a page, a block of 64 rows starting
  // at y 240 gives 16 rows at top 240, then 48 rows at top 0 of the next page.
  for (int row = 0; row < height;) {
    const std::int64_t y = first.y + row;
    const std::int64_t page = first.page + y / levelformat::kPageRows;
    if (page >= pages) break;
    const int top = static_cast<int>(y % levelformat::kPageRows);
    const int rows = std::min(height - row, levelformat::kPageRows - top);
    areas.push_back({page, static_cast<int>(first.x), top, width, rows});
    row += rows;
  }
  return areas;
}

std::optional<BlockPlace> entryPlace(const ToolFile& library, ByteView name, ByteView level, std::int64_t pages) {
  ByteString goesBy(name);
  if (endsWithFolded(name, ".MOD")) goesBy = textureOrgName(name.substr(0, name.size() - 4));
  std::optional<TextureEntryBlock> block;
  try {
    // Only a ToolError counts as having no place; other exceptions pass through to the caller.
    block = readTextureEntry(library, goesBy);
  } catch (const ToolError&) {
    // No block to find: the entry lands nowhere the tool can tell.
    return std::nullopt;
  }
  const int width = block->header.width(), height = block->header.rows();
  const auto position = firstTextureMatch(level, width, height, block->rows);
  if (!position) return std::nullopt;
  return BlockPlace{
      printable(goesBy), *position, width, height, block->rows, blockAreas(*position, width, height, pages)};
}

TextureAtlas::Holes holesAt(const TextureAtlas& atlas, const BlockPlace& place) {
  TextureAtlas::Holes holes;
  // Rows that no area covers keep this false, so they count as no holes.
  holes.pixels.assign(static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height), false);
  std::size_t row = 0;
  for (const Tr1PageArea& area : place.areas) {
    const TextureAtlas::Holes part = atlas.holesIn(area);
    for (std::size_t i = 0; i < part.pixels.size(); ++i) {
      // The part counts its pixels from its own first row. At width 64, after an area of 16 rows,
      // its pixel 0 is the block's pixel 1024.
      holes.pixels[row * static_cast<std::size_t>(place.width) + i] = part.pixels[i];
    }
    holes.by.insert(holes.by.end(), part.by.begin(), part.by.end());
    row += static_cast<std::size_t>(area.height);
  }
  return holes;
}

std::optional<ModLanding> modLanding(const ToolFile& library, ByteView name, const ToolFile& level) {
  if (!endsWithFolded(name, ".MOD")) return std::nullopt;
  const Tr1Level read = readTr1Level(level.bytes, Tr1Hint{level.shown});
  if (!read.tr1) return std::nullopt;
  // An unknown page count becomes 0: the place is still found, but without areas, and so without
  // holes.
  auto place = entryPlace(library, name, level.bytes, read.texturePages.value_or(0));
  if (!place) return std::nullopt;
  TextureAtlas atlas(read.texturing);
  // Taken before the return statement moves the place and the atlas away, since it reads both.
  TextureAtlas::Holes holes = holesAt(atlas, *place);
  return ModLanding{level.shown, std::move(*place), std::move(atlas), std::move(holes)};
}

HoleChanges holeChangesAt(const ModLanding& landing, ByteView modRows) {
  HoleChanges changes;
  const auto width = static_cast<std::size_t>(landing.place.width);
  std::size_t row = 0;
  for (const Tr1PageArea& area : landing.place.areas) {
    const std::size_t bytes = width * static_cast<std::size_t>(area.height);
    // The clamped start stays within the bytes, so rows that end early give a shorter or empty
    // slice.
    const ByteView before =
        ByteView(landing.place.orgRows).substr(std::min(row * width, landing.place.orgRows.size()), bytes);
    const ByteView after = modRows.substr(std::min(row * width, modRows.size()), bytes);
    addHoleChanges(changes, holeChanges(landing.atlas, area, before, after));
    row += static_cast<std::size_t>(area.height);
  }
  return changes;
}

Rectangle objectTextureRectangle(const ToolFile& level, std::int64_t index) {
  const Tr1Level read = readTr1Level(level.bytes, Tr1Hint{level.shown});
  if (!read.tr1) throw ToolError(level.shown + ": " + read.reason + ", so its object textures are not known");
  const auto count = static_cast<std::int64_t>(read.texturing.objectTextures.size());
  if (index >= count) {
    throw ToolError(level.shown + ": object texture " + std::to_string(index) + " does not exist: the level has " +
                    (count == 0 ? std::string("none") : std::to_string(count) + ", 0 to " + std::to_string(count - 1)));
  }
  const Tr1PageArea area = read.texturing.objectTextures[static_cast<std::size_t>(index)].area();
  // An unknown page count is 0 here too, which refuses every object texture.
  if (area.page >= read.texturePages.value_or(0)) {
    throw ToolError(level.shown + ": object texture " + std::to_string(index) + " lies on texture page " +
                    std::to_string(area.page) + ", which the level does not have");
  }
  return {area.page, area.x, area.y, area.width, area.height};
}

std::string transparentZeroText(const TextureAtlas::Holes& holes) {
  return "index 0 is transparent: " + seeThroughText(holes.by);
}

}  // namespace greltix::authoring
