// SPDX-License-Identifier: MIT
#pragma once
/// How the export reports say in JSON where index 0 of an image is
/// transparent: "transparentZero" (whether it is) and "transparentBy", the
/// see-through object textures and sprites that make it so, each
/// {"kind": "object" or "sprite", "index"}.

#include <vector>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/levels/TextureAtlas.h"

namespace greltix::authoring {

void writeTransparency(JsonWriter& json, const std::vector<TouchedTexture>& by);

}  // namespace greltix::authoring
