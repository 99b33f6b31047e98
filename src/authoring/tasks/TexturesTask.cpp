// SPDX-License-Identifier: MIT
#include "authoring/tasks/TexturesTask.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/files/ToolFiles.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

namespace {

// Reads one level, refuses it with a ToolError if it is not TR1 or lacks the requested page, then
// copies the texture uses that TextureAtlas worked out into the result. The page filter applies to
// object and sprite textures alike, and a request without a page lets everything through.
bool onPage(const std::optional<std::int64_t>& page, const Tr1PageArea& area) { return !page || area.page == *page; }

}  // namespace

TexturesResult listTextures(const TexturesRequest& request, WholeFiles& host) {
  ToolFiles files(host);
  const ToolFile& levelFile = files.readLevel(request.level);
  const Tr1Level level = readTr1Level(levelFile.bytes, Tr1Hint{levelFile.shown});
  if (!level.tr1) throw ToolError(levelFile.shown + ": " + level.reason);
  // An unknown page count is taken as 0, so page 0 is refused too. With 3 pages, page 3 is refused
  // and the message ends "3, 0 to 2".
  if (request.page && *request.page >= level.texturePages.value_or(0)) {
    const std::int64_t pages = level.texturePages.value_or(0);
    throw ToolError(levelFile.shown + ": texture page " + std::to_string(*request.page) +
                    " does not exist: the level has " +
                    (pages == 0 ? std::string("none") : std::to_string(pages) + ", 0 to " + std::to_string(pages - 1)));
  }
  const TextureAtlas atlas(level.texturing);
  TexturesResult result;
  result.name = levelFile.shown;
  result.page = request.page;
  // Both totals are taken before the page filter, so they can exceed the lengths of the lists.
  result.objectTextureCount = static_cast<std::int64_t>(atlas.objectTextures().size());
  result.spriteTextureCount = static_cast<std::int64_t>(atlas.spriteTextures().size());
  for (const ObjectTextureUse& texture : atlas.objectTextures()) {
    if (!onPage(request.page, texture.area)) continue;
    result.objectTextures.push_back(texture);
    // An animated range draws its textures in turn, faces or not.
    if (texture.faces() == 0 && !texture.animated) result.unused.push_back(texture.index);
  }
  for (const SpriteTextureUse& sprite : atlas.spriteTextures()) {
    if (onPage(request.page, sprite.area)) result.spriteTextures.push_back(sprite);
  }
  result.colouredFaces = atlas.colouredFaces();
  result.warnings = level.warnings;
  return result;
}

}  // namespace greltix::authoring
