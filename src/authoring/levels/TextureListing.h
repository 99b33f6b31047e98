// SPDX-License-Identifier: MIT
#pragma once
/// What greltix-lib textures tells about a Tomb Raider 1 level: every
/// object texture with its index, page, pixel rectangle, shape, attribute,
/// the room and mesh faces that name it and whether an animated range holds
/// it; every sprite texture with its page and rectangle; the palette
/// colours coloured mesh faces are drawn in, with how many faces each; and
/// the reader's warnings. As text for people or as one JSON object. With a
/// page, only the textures on that page are listed (coloured faces lie on
/// no page and are listed all the same).

#include <cstdint>
#include <optional>
#include <string>

#include "authoring/levels/TextureAtlas.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

struct TextureListing {
  std::string name;  ///< the level as messages name it
  const Tr1Level* level = nullptr;
  std::optional<std::int64_t> page;
};

/// "opaque", "see-through", or the number.
std::string attributeText(std::uint16_t attribute);

std::string textureListingText(const TextureListing& listing);
/// {"objectTextures", "spriteTextures", "colouredFaces", "warnings"} and a newline.
std::string textureListingJson(const TextureListing& listing);

}  // namespace greltix::authoring
