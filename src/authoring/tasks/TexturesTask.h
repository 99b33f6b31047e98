// SPDX-License-Identifier: MIT
#pragma once
/// What greltix-lib textures reads of a Tomb Raider 1 level: every object
/// texture with its page, rectangle, shape, attribute, the room and mesh
/// faces that name it and whether an animated range holds it; every sprite
/// texture with its page and rectangle; the palette colours coloured mesh
/// faces are drawn in, with how many faces each; and the reader's warnings.
/// With a page, only the textures on that page are listed (coloured faces
/// lie on no page and are listed all the same). A file that is no TR1
/// level, or a page it lacks, is a ToolError.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/levels/TextureAtlas.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct TexturesRequest {
  std::string level;  ///< as given
  std::optional<std::int64_t> page;
};

struct TexturesResult {
  std::string name;  ///< the level as messages name it
  std::optional<std::int64_t> page;
  std::int64_t objectTextureCount = 0, spriteTextureCount = 0;  ///< in the whole level
  std::vector<ObjectTextureUse> objectTextures;                 ///< those listed, by index
  std::vector<SpriteTextureUse> spriteTextures;                 ///< those listed, by index
  /// The listed object textures that no face names and no animated range holds.
  std::vector<std::int64_t> unused;
  std::vector<ColouredFaceUse> colouredFaces;
  std::vector<std::string> warnings;  ///< the level reader's
};

TexturesResult listTextures(const TexturesRequest& request, WholeFiles& host);

}  // namespace greltix::authoring
