// SPDX-License-Identifier: MIT
#pragma once
/// Everything in a Tomb Raider 1 level that names a texture-page pixel or a
/// palette colour: the object textures, the sprite textures, the faces of
/// every room and of every mesh the mesh pointers reach, the rooms' sprites,
/// the sprite sequences and the animated texture ranges. Read from the
/// sections of a complete walk; a section that is missing gives nothing,
/// and nothing is read from outside its section.

#include <vector>

#include "level/Tr1Section.h"
#include "level/records/Tr1AnimatedRange.h"
#include "level/records/Tr1Mesh.h"
#include "level/records/Tr1ObjectTexture.h"
#include "level/records/Tr1RoomSurfaces.h"
#include "level/records/Tr1SpriteSequence.h"
#include "level/records/Tr1SpriteTexture.h"
#include "platform/Bytes.h"

namespace greltix {

struct Tr1Texturing {
  std::vector<Tr1ObjectTexture> objectTextures;
  std::vector<Tr1SpriteTexture> spriteTextures;
  std::vector<Tr1SpriteSequence> spriteSequences;
  std::vector<Tr1RoomSurfaces> rooms;  ///< one a room, in room order
  std::vector<Tr1Mesh> meshes;         ///< each mesh once, in the order of the first pointer to it
  std::vector<Tr1AnimatedRange> animatedRanges;
};

Tr1Texturing readTr1Texturing(ByteView file, const std::vector<Tr1Section>& sections);

}  // namespace greltix
