// SPDX-License-Identifier: MIT
#include "level/Tr1Texturing.h"

#include "level/Tr1MeshReading.h"
#include "level/Tr1RoomReading.h"
#include "level/Tr1TextureTables.h"

namespace greltix {

// Gathers a level's texturing in one pass over its sections, handing each to the reader for its
// field. Rooms are appended, so they follow the order of their sections, while a table is assigned
// whole. Meshes need two sections at once, so the pass only remembers where those are.
Tr1Texturing readTr1Texturing(ByteView file, const std::vector<Tr1Section>& sections) {
  Tr1Texturing texturing;
  const Tr1Section* meshData = nullptr;
  const Tr1Section* meshPointers = nullptr;
  for (const Tr1Section& section : sections) {
    switch (section.field) {
      case Tr1Field::RoomMeshData: texturing.rooms.push_back(readRoomSurfaces(file, section)); break;
      case Tr1Field::MeshData: meshData = &section; break;
      case Tr1Field::MeshPointers: meshPointers = &section; break;
      case Tr1Field::ObjectTextures: texturing.objectTextures = readObjectTextures(file, section); break;
      case Tr1Field::SpriteTextures: texturing.spriteTextures = readSpriteTextures(file, section); break;
      case Tr1Field::SpriteSequences: texturing.spriteSequences = readSpriteSequences(file, section); break;
      case Tr1Field::AnimatedTextures: texturing.animatedRanges = readAnimatedRanges(file, section); break;
      default: break;
    }
  }
  // Done after the loop so that either section may come first; without both, the mesh list stays
  // empty.
  if (meshData != nullptr && meshPointers != nullptr) texturing.meshes = readMeshes(file, *meshData, *meshPointers);
  return texturing;
}

}  // namespace greltix
