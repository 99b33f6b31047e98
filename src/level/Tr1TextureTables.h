// SPDX-License-Identifier: MIT
#pragma once
/// The level's tables of what the pages show, read record by record from
/// their sections: object textures, sprite textures, sprite sequences and
/// animated texture ranges. Only whole records inside the section are read;
/// a range that the words end inside is left out (the checks say so).

#include <vector>

#include "level/Tr1Section.h"
#include "level/records/Tr1AnimatedRange.h"
#include "level/records/Tr1ObjectTexture.h"
#include "level/records/Tr1SpriteSequence.h"
#include "level/records/Tr1SpriteTexture.h"
#include "platform/Bytes.h"

namespace greltix {

std::vector<Tr1ObjectTexture> readObjectTextures(ByteView file, const Tr1Section& array);
std::vector<Tr1SpriteTexture> readSpriteTextures(ByteView file, const Tr1Section& array);
std::vector<Tr1SpriteSequence> readSpriteSequences(ByteView file, const Tr1Section& array);
std::vector<Tr1AnimatedRange> readAnimatedRanges(ByteView file, const Tr1Section& words);

}  // namespace greltix
