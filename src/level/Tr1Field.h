// SPDX-License-Identifier: MIT
#pragma once
/// The fields and arrays of a Tomb Raider 1 level file, in file order (the
/// standard layout), each with the name a person reads. Room fields repeat
/// once per room and texture pages once per page; the section that holds
/// them carries the room or page number.

#include <cstdint>
#include <string_view>

namespace greltix {

enum class Tr1Field : std::uint8_t {
  Version,
  TexturePageCount,
  TexturePage,
  Unused,
  RoomCount,
  // One room.
  RoomInfo,
  RoomDataWordCount,
  RoomMeshData,
  RoomPortalCount,
  RoomPortals,
  RoomZSectorCount,
  RoomXSectorCount,
  RoomSectors,
  RoomAmbientIntensity,
  RoomLightCount,
  RoomLights,
  RoomStaticMeshCount,
  RoomStaticMeshes,
  RoomAlternateRoom,
  RoomFlags,
  // The level's arrays.
  FloorDataCount,
  FloorData,
  MeshDataCount,
  MeshData,
  MeshPointerCount,
  MeshPointers,
  AnimationCount,
  Animations,
  StateChangeCount,
  StateChanges,
  AnimDispatchCount,
  AnimDispatches,
  AnimCommandCount,
  AnimCommands,
  MeshTreeCount,
  MeshTrees,
  FrameCount,
  Frames,
  ModelCount,
  Models,
  StaticMeshCount,
  StaticMeshes,
  ObjectTextureCount,
  ObjectTextures,
  SpriteTextureCount,
  SpriteTextures,
  SpriteSequenceCount,
  SpriteSequences,
  CameraCount,
  Cameras,
  SoundSourceCount,
  SoundSources,
  BoxCount,
  Boxes,
  OverlapCount,
  Overlaps,
  Zones,
  AnimatedTextureCount,
  AnimatedTextures,
  EntityCount,
  Entities,
  LightMap,
  Palette,
  CinematicFrameCount,
  CinematicFrames,
  DemoDataCount,
  DemoData,
  SoundMap,
  SoundDetailCount,
  SoundDetails,
  SampleCount,
  Samples,
  SampleIndexCount,
  SampleIndices,
};

/// Whether the field is one of a room's.
constexpr bool isRoomField(Tr1Field field) { return field >= Tr1Field::RoomInfo && field <= Tr1Field::RoomFlags; }

/// The field's name, lower case: "floor data count", "sectors" (a room's
/// fields without the room), "texture page" (without the page number).
std::string_view tr1FieldName(Tr1Field field);

/// Whether the name is a plural ("the sectors run", "the palette runs").
bool tr1FieldNameIsPlural(Tr1Field field);

}  // namespace greltix
