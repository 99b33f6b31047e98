// SPDX-License-Identifier: MIT
#pragma once
/// The layout of a Tomb Raider 1 PC level file, the one place that spells
/// its numbers: the version word, the texture page count, the pages of 256
/// rows of 256 bytes that follow them. Little-endian, packed.
/// After the pages: an unused 32-bit word, the rooms (a 16-bit count, then
/// each room), the level's counted arrays, the light map, the palette and
/// the sound part. A count is a 32-bit number unless marked 16-bit; each
/// array's length is its count times its record size, read before it.
/// Demo levels (and, by some accounts, Unfinished Business levels) keep
/// the same 768 palette bytes between the sprite sequences and the cameras.

#include <array>
#include <cstdint>

#include "level/Tr1Field.h"

namespace greltix::tr1format {

/// The first 32-bit word of every Tomb Raider 1 PC level.
inline constexpr std::uint32_t kVersion = 0x00000020;
inline constexpr std::int64_t kVersionBytes = 4;
inline constexpr std::int64_t kPageCountBytes = 4;
/// The 0-based offsets of the page count and of the first page.
inline constexpr std::int64_t kPageCountOffset = kVersionBytes;
inline constexpr std::int64_t kPagesOffset = kVersionBytes + kPageCountBytes;
/// A texture page: 256 rows of 256 bytes, each a palette index.
inline constexpr int kPageWidth = 256;
inline constexpr int kPageHeight = 256;
inline constexpr std::int64_t kPageBytes = std::int64_t{kPageWidth} * kPageHeight;

inline constexpr std::int64_t kUnusedBytes = 4;
inline constexpr int kRoomCountBytes = 2;

/// A room: its info, then counted parts and fixed fields. Counts inside a
/// room are 16-bit, but for the data word count.
inline constexpr std::int64_t kRoomInfoBytes = 16;
inline constexpr int kDataWordCountBytes = 4;
inline constexpr std::int64_t kWordBytes = 2;
inline constexpr std::int64_t kPortalBytes = 32;
inline constexpr std::int64_t kSectorBytes = 8;
inline constexpr std::int64_t kAmbientIntensityBytes = 2;
inline constexpr std::int64_t kRoomLightBytes = 18;
inline constexpr std::int64_t kRoomStaticMeshBytes = 18;
inline constexpr std::int64_t kAlternateRoomBytes = 2;
inline constexpr std::int64_t kRoomFlagsBytes = 2;

/// Inside a room's mesh data: four signed 16-bit counts, each followed by
/// its records, of these many words each.
inline constexpr std::int64_t kVertexWords = 4;
inline constexpr std::int64_t kRectangleWords = 5;
inline constexpr std::int64_t kTriangleWords = 4;
inline constexpr std::int64_t kSpriteWords = 2;

/// Records of the level's arrays that the reader reads.
inline constexpr std::int64_t kMeshPointerBytes = 4;
inline constexpr std::int64_t kStaticMeshBytes = 32;
inline constexpr std::int64_t kObjectTextureBytes = 20;
inline constexpr std::int64_t kSpriteTextureBytes = 16;
inline constexpr std::int64_t kSpriteSequenceBytes = 8;
inline constexpr std::int64_t kSampleIndexBytes = 4;
inline constexpr std::int64_t kSoundMapEntryBytes = 2;

inline constexpr std::int64_t kZoneBytesPerBox = 12;  ///< six 16-bit values a box, no count of their own
inline constexpr std::int64_t kLightMapBytes = 32 * 256;
inline constexpr int kPaletteColours = 256;
inline constexpr std::int64_t kColourBytes = 3;  ///< red, green, blue
inline constexpr std::int64_t kPaletteBytes = kColourBytes * kPaletteColours;
inline constexpr int kLargestColourValue = 63;  ///< 6-bit components
inline constexpr int kSoundMapEntries = 256;
inline constexpr std::int64_t kSoundMapBytes = kSoundMapEntryBytes * kSoundMapEntries;

/// Counts are unsigned on disk, but a value the game would take as negative
/// is damage.
inline constexpr std::int64_t kLargestCount32 = (std::int64_t{1} << 31) - 1;
inline constexpr std::int64_t kLargestCount16 = (std::int64_t{1} << 15) - 1;

/// A count of `countBytes` bytes, then that many records.
struct CountedArray {
  Tr1Field count;
  Tr1Field array;
  int countBytes;
  std::int64_t recordBytes;
};

/// From the floor data to the sprite sequences: where the moved palette
/// follows.
inline constexpr auto kFloorDataToSpriteSequences = std::to_array<CountedArray>({
    {Tr1Field::FloorDataCount, Tr1Field::FloorData, 4, 2},
    {Tr1Field::MeshDataCount, Tr1Field::MeshData, 4, 2},
    {Tr1Field::MeshPointerCount, Tr1Field::MeshPointers, 4, kMeshPointerBytes},
    {Tr1Field::AnimationCount, Tr1Field::Animations, 4, 32},
    {Tr1Field::StateChangeCount, Tr1Field::StateChanges, 4, 6},
    {Tr1Field::AnimDispatchCount, Tr1Field::AnimDispatches, 4, 8},
    {Tr1Field::AnimCommandCount, Tr1Field::AnimCommands, 4, 2},
    {Tr1Field::MeshTreeCount, Tr1Field::MeshTrees, 4, 4},
    {Tr1Field::FrameCount, Tr1Field::Frames, 4, 2},
    {Tr1Field::ModelCount, Tr1Field::Models, 4, 18},
    {Tr1Field::StaticMeshCount, Tr1Field::StaticMeshes, 4, kStaticMeshBytes},
    {Tr1Field::ObjectTextureCount, Tr1Field::ObjectTextures, 4, kObjectTextureBytes},
    {Tr1Field::SpriteTextureCount, Tr1Field::SpriteTextures, 4, kSpriteTextureBytes},
    {Tr1Field::SpriteSequenceCount, Tr1Field::SpriteSequences, 4, kSpriteSequenceBytes},
});

/// The last of these is the box count, from which the zones follow.
inline constexpr auto kCamerasToBoxes = std::to_array<CountedArray>({
    {Tr1Field::CameraCount, Tr1Field::Cameras, 4, 16},
    {Tr1Field::SoundSourceCount, Tr1Field::SoundSources, 4, 16},
    {Tr1Field::BoxCount, Tr1Field::Boxes, 4, 20},
});
inline constexpr CountedArray kOverlaps{Tr1Field::OverlapCount, Tr1Field::Overlaps, 4, 2};

/// After the zones, before the light map.
inline constexpr auto kAnimatedTexturesAndEntities = std::to_array<CountedArray>({
    {Tr1Field::AnimatedTextureCount, Tr1Field::AnimatedTextures, 4, 2},
    {Tr1Field::EntityCount, Tr1Field::Entities, 4, 22},
});

/// After the palette (standard layout), before the sound map: 16-bit counts.
inline constexpr auto kCinematicFramesAndDemoData = std::to_array<CountedArray>({
    {Tr1Field::CinematicFrameCount, Tr1Field::CinematicFrames, 2, 16},
    {Tr1Field::DemoDataCount, Tr1Field::DemoData, 2, 1},
});

/// After the sound map, to the end of the file.
inline constexpr auto kSoundDetailsToSampleIndices = std::to_array<CountedArray>({
    {Tr1Field::SoundDetailCount, Tr1Field::SoundDetails, 4, 8},
    {Tr1Field::SampleCount, Tr1Field::Samples, 4, 1},
    {Tr1Field::SampleIndexCount, Tr1Field::SampleIndices, 4, kSampleIndexBytes},
});

/// Record fields that the checks read, as offsets into their record.
inline constexpr std::int64_t kPortalRoomOffset = 0;         ///< u16 adjoining room
inline constexpr std::int64_t kSectorFloorDataOffset = 0;    ///< u16, 0 = none
inline constexpr std::int64_t kSectorBoxOffset = 2;          ///< u16
inline constexpr std::int64_t kSectorRoomBelowOffset = 4;    ///< u8
inline constexpr std::int64_t kSectorRoomAboveOffset = 6;    ///< u8
inline constexpr std::int64_t kObjectTexturePageOffset = 2;  ///< u16, low 15 bits
inline constexpr std::int64_t kSpriteTexturePageOffset = 0;  ///< u16, low 15 bits
inline constexpr std::uint32_t kPageNumberMask = 0x7FFF;
inline constexpr std::uint32_t kNoBox = 0xFFFF;
inline constexpr std::uint32_t kNoRoom = 0xFF;  ///< a sector's room above or below
inline constexpr std::int32_t kNoAlternateRoom = -1;
inline constexpr std::int32_t kNoSoundDetail = -1;  ///< a sound map entry
inline constexpr char kSampleTag[] = "RIFF";        ///< each sample is a RIFF/WAVE file

/// What the game draws from the pages: object textures (a page and four
/// corners), sprite textures (a page and a rectangle), the faces of rooms
/// and meshes that name object textures or palette colours, and ranges of
/// object textures the game cycles through.
///
/// Object texture, 20 bytes: u16 attribute, u16 page (low 15 bits), then
/// four corners of a fraction byte and a pixel byte for x, then for y. A
/// triangle's fourth corner is all zero; its first three are used.
inline constexpr std::int64_t kObjectTextureAttributeOffset = 0;
inline constexpr std::int64_t kObjectTextureCornersOffset = 4;
inline constexpr int kObjectTextureCorners = 4;
inline constexpr int kTriangleCorners = 3;
inline constexpr std::int64_t kCornerBytes = 4;
inline constexpr std::int64_t kCornerXFractionOffset = 0;
inline constexpr std::int64_t kCornerXOffset = 1;
inline constexpr std::int64_t kCornerYFractionOffset = 2;
inline constexpr std::int64_t kCornerYOffset = 3;
/// Attribute 0 draws every index as its colour; 1 leaves index 0 undrawn.
inline constexpr std::uint16_t kOpaqueAttribute = 0;
inline constexpr std::uint16_t kSeeThroughAttribute = 1;
/// The index a see-through texture or any sprite does not draw: a hole.
inline constexpr std::uint8_t kHoleIndex = 0;

/// Sprite texture, 16 bytes: u16 page, u8 x, u8 y, u16 width, u16 height
/// (each stored as pixels x 256 + 255), then four i16 world offsets (left,
/// top, right, bottom).
inline constexpr std::int64_t kSpriteTextureXOffset = 2;
inline constexpr std::int64_t kSpriteTextureYOffset = 3;
inline constexpr std::int64_t kSpriteTextureWidthOffset = 4;
inline constexpr std::int64_t kSpriteTextureHeightOffset = 6;
inline constexpr std::int64_t kSpriteTextureSidesOffset = 8;  ///< then 2 bytes a side
inline constexpr std::uint32_t kSpriteSizeUnit = 256;

/// Sprite sequence, 8 bytes: i32 object, i16 the negated number of sprite
/// textures, i16 the first of them.
inline constexpr std::int64_t kSpriteSequenceObjectOffset = 0;
inline constexpr std::int64_t kSpriteSequenceCountOffset = 4;
inline constexpr std::int64_t kSpriteSequenceFirstOffset = 6;

/// A face: its vertex indices (u16 each), then a u16 that names an object
/// texture (low 15 bits) or, on a coloured mesh face, a palette index (low
/// 8 bits). A room sprite: i16 vertex, i16 sprite texture.
inline constexpr int kRectangleVertices = 4;
inline constexpr int kTriangleVertices = 3;
inline constexpr std::uint32_t kFaceTextureMask = 0x7FFF;
inline constexpr std::uint32_t kFacePaletteIndexMask = 0xFF;
inline constexpr std::int64_t kRoomVertexBytes = kVertexWords * kWordBytes;

/// A mesh in the mesh data, where a mesh pointer (a byte offset into them)
/// says: i16 x 3 centre, i32 collision radius, i16 vertex count and 6 bytes
/// a vertex; i16 normal count, 6 bytes a normal when positive, else 2 bytes
/// a light value for each of its negation; then four face lists, each an
/// i16 count and its faces: textured rectangles, textured triangles,
/// coloured rectangles, coloured triangles.
inline constexpr std::int64_t kMeshCentreBytes = 6;
inline constexpr std::int64_t kMeshRadiusBytes = 4;
inline constexpr int kMeshCountBytes = 2;
inline constexpr std::int64_t kMeshVertexBytes = 6;
inline constexpr std::int64_t kMeshNormalBytes = 6;
inline constexpr std::int64_t kMeshLightBytes = 2;

/// What a view of the rooms reads besides. Room info, 16 bytes: i32 x, z
/// (where the room's vertices are counted from), yBottom, yTop. A room
/// vertex, 8 bytes: i16 x, y, z (x and z relative to the room, y absolute),
/// i16 light. A mesh vertex, 6 bytes: i16 x, y, z, relative to where the
/// mesh stands.
inline constexpr std::int64_t kRoomInfoXOffset = 0;
inline constexpr std::int64_t kRoomInfoZOffset = 4;
inline constexpr std::int64_t kRoomInfoYBottomOffset = 8;
inline constexpr std::int64_t kRoomInfoYTopOffset = 12;
/// Room static mesh, 18 bytes: i32 x, y, z (in the level, not the room),
/// u16 rotation about the vertical, u16 intensity, u16 static-mesh id.
inline constexpr std::int64_t kRoomStaticMeshXOffset = 0;
inline constexpr std::int64_t kRoomStaticMeshYOffset = 4;
inline constexpr std::int64_t kRoomStaticMeshZOffset = 8;
inline constexpr std::int64_t kRoomStaticMeshRotationOffset = 12;
inline constexpr std::int64_t kRoomStaticMeshIntensityOffset = 14;
inline constexpr std::int64_t kRoomStaticMeshIdOffset = 16;
/// Static mesh, 32 bytes: u32 id, u16 mesh (an index into the mesh
/// pointers), two boxes of six i16, u16 flags.
inline constexpr std::int64_t kStaticMeshIdOffset = 0;
inline constexpr std::int64_t kStaticMeshMeshOffset = 4;
inline constexpr std::int64_t kStaticMeshFlagsOffset = 30;

/// The conventions of the level's space: 1024 units a sector, y down; a
/// rotation is a 16-bit fraction of a whole turn; a light value of 0 is
/// full light, and the scale runs to black at 8192 (room vertices, room
/// static meshes' intensity). A texture corner's pixel byte names a pixel;
/// its fraction byte says which edge of it: 1 the near one, 255 the far
/// one (the nearer of the two for any other value).
inline constexpr int kSectorUnits = 1024;
inline constexpr std::int64_t kWholeTurn = 65536;
inline constexpr int kLightScale = 8192;
inline constexpr std::uint8_t kFarEdgeFractionFrom = 128;

/// Animated textures, in words: the number of ranges, then each range as a
/// word holding its length less one and that many object texture indices.
inline constexpr std::int64_t kAnimatedRangeLengthBias = 1;

/// Plausibility: more than this many pages or rooms is unusual.
inline constexpr std::int64_t kUsualLargestPageCount = 32;
inline constexpr std::int64_t kLargestRoomCount = 1024;

}  // namespace greltix::tr1format
