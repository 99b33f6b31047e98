// SPDX-License-Identifier: MIT
#pragma once
/// What the studio shows of one level, from the level reader's findings
/// alone: its version and page count, its palette (the 8-bit colours an
/// image shows it with), every object texture with its rectangle, shape,
/// attribute, faces and whether an animated range holds it, every sprite
/// texture, the palette colours coloured faces use, and the reader's
/// warnings. A file that is no Tomb Raider 1 level keeps its page count
/// and the reader's reason; it has no palette and no textures. As a value,
/// and as the JSON of GET /api/level.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/studio/ServedFolder.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

struct LevelOverview {
  std::string name;
  std::int64_t bytes = 0;
  Tr1Level level;
  std::optional<std::int64_t> pages;  ///< the pages the header announces and the file holds
  std::optional<std::vector<Rgb>> palette;
};

LevelOverview levelOverview(const ServedRead& file);
/// The JSON of the overview; the atlas is the level's texturing's.
std::string levelOverviewJson(const LevelOverview& overview);

/// {"page", "x", "y", "width", "height"} of a texture's rectangle, into an open object.
void writeTextureArea(JsonWriter& json, const Tr1PageArea& area);
/// Every field of an object texture the page and its card show, into an open object.
void writeObjectTexture(JsonWriter& json, const ObjectTextureUse& texture);

}  // namespace greltix::authoring
