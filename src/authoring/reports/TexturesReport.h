// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib textures' report: the object textures, the sprite textures
/// and the coloured faces a level's texture pages and palette serve, in
/// aligned columns with the object textures nothing uses named after them,
/// and the reader's warnings; or one JSON object.

#include <cstdint>
#include <string>

#include "authoring/tasks/TexturesTask.h"

namespace greltix::authoring {

/// "opaque", "see-through", or the number.
std::string attributeText(std::uint16_t attribute);

std::string texturesText(const TexturesResult& result);
/// {"objectTextures", "spriteTextures", "colouredFaces", "warnings"} and a newline.
std::string texturesJson(const TexturesResult& result);
/// Always 0: a level that cannot be listed is refused before.
int exitStatus(const TexturesResult& result);

}  // namespace greltix::authoring
