#pragma once
/// Tomb Raider 1 level files for tests, written from counts alone. The
/// layout is written out here from the format's record sizes and shares
/// nothing with the program's reader, so that a misplaced field there
/// shows as a test failure rather than cancelling out.
///
/// The defaults are the small worked level: two texture pages, one room
/// (4 vertices, one rectangle, one portal, 2 x 2 sectors, one light), every
/// other count 0; 140,822 bytes with the palette at offset 139,526.
///
/// Contents are recognisable: palette byte i is i mod 64, light map bytes
/// are all above 63 (so a reader that takes them for the palette fails),
/// texture pages hold a non-zero pattern, the sound map is all -1, sectors
/// name no box and no room above or below, the alternate room is -1. Every
/// other record is zeros.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

struct RoomCounts {
  std::uint16_t vertices = 4;
  std::uint16_t rectangles = 1;
  std::uint16_t triangles = 0;
  std::uint16_t sprites = 0;
  /// Data words beyond those the four counts need.
  std::uint32_t slackWords = 0;
  std::uint16_t portals = 1;
  std::uint16_t zSectors = 2;
  std::uint16_t xSectors = 2;
  std::uint16_t lights = 1;
  std::uint16_t staticMeshes = 0;
};

struct LevelCounts {
  std::uint32_t version = 0x20;
  std::uint32_t texturePages = 2;
  std::vector<RoomCounts> rooms{RoomCounts{}};
  std::uint32_t floorData = 0;  ///< 16-bit words
  std::uint32_t meshData = 0;   ///< 16-bit words
  std::uint32_t meshPointers = 0;
  std::uint32_t animations = 0;
  std::uint32_t stateChanges = 0;
  std::uint32_t animDispatches = 0;
  std::uint32_t animCommands = 0;
  std::uint32_t meshTrees = 0;  ///< 32-bit values
  std::uint32_t frames = 0;     ///< 16-bit words
  std::uint32_t models = 0;
  std::uint32_t staticMeshes = 0;
  std::uint32_t objectTextures = 0;
  std::uint32_t spriteTextures = 0;
  std::uint32_t spriteSequences = 0;
  std::uint32_t cameras = 0;
  std::uint32_t soundSources = 0;
  std::uint32_t boxes = 0;
  std::uint32_t overlaps = 0;
  std::uint32_t animatedTextures = 0;  ///< 16-bit words
  std::uint32_t entities = 0;
  std::uint16_t cinematicFrames = 0;
  std::uint16_t demoData = 0;  ///< bytes
  std::uint32_t soundDetails = 0;
  std::uint32_t samples = 0;  ///< bytes
  std::uint32_t sampleIndices = 0;
  /// The palette between the sprite sequences and the cameras, as in demo levels.
  bool paletteMoved = false;
};

struct BuiltLevel {
  ByteString bytes;
  /// The 0-based offset of every field, by the format's own names:
  /// "NumTextiles", "Unused", "room0.NumPortals", "room0.Portals",
  /// "NumFloorData", "Zones", "LightMap", "Palette", "SampleIndices"; "end"
  /// is the file length.
  std::map<std::string, std::size_t> offsets;

  /// The offset of a field; a name that is not there fails the test.
  std::size_t at(const std::string& name) const;
  /// Overwrites bytes at a field's offset plus `delta`.
  void put(const std::string& name, std::size_t delta, ByteView replacement);
  /// Overwrites the little-endian number of `width` bytes at a field's offset.
  void putNumber(const std::string& name, std::uint32_t value, int width);
};

BuiltLevel buildTr1Level(const LevelCounts& counts = {});

}  // namespace greltix::test
