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

/// Records of the level's arrays that the checks read.
inline constexpr std::int64_t kMeshPointerBytes = 4;
inline constexpr std::int64_t kObjectTextureBytes = 20;
inline constexpr std::int64_t kSpriteTextureBytes = 16;
inline constexpr std::int64_t kSampleIndexBytes = 4;
inline constexpr std::int64_t kSoundMapEntryBytes = 2;

inline constexpr std::int64_t kZoneBytesPerBox = 12;  ///< six 16-bit values a box, no count of their own
inline constexpr std::int64_t kLightMapBytes = 32 * 256;
inline constexpr int kPaletteColours = 256;
inline constexpr std::int64_t kPaletteBytes = 3 * kPaletteColours;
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
    {Tr1Field::StaticMeshCount, Tr1Field::StaticMeshes, 4, 32},
    {Tr1Field::ObjectTextureCount, Tr1Field::ObjectTextures, 4, kObjectTextureBytes},
    {Tr1Field::SpriteTextureCount, Tr1Field::SpriteTextures, 4, kSpriteTextureBytes},
    {Tr1Field::SpriteSequenceCount, Tr1Field::SpriteSequences, 4, 8},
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

/// Plausibility: more than this many pages or rooms is unusual.
inline constexpr std::int64_t kUsualLargestPageCount = 32;
inline constexpr std::int64_t kLargestRoomCount = 1024;

}  // namespace greltix::tr1format
