// SPDX-License-Identifier: MIT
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
/// other record is zeros, unless its contents are given: object and sprite
/// textures, room infos, room vertices, the vertex indices and texture
/// words of room faces and sprites, the static meshes placed in rooms and
/// the static-mesh table, meshes (laid out one after another at the start of
/// the mesh data, one pointer each unless the pointers are given), sprite
/// sequences and animated texture ranges.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

/// An object texture record: attribute, page and four corners of
/// {x fraction, x, y fraction, y}.
struct ObjectTextureRecord {
  std::uint16_t attribute = 0;
  std::uint16_t page = 0;
  std::array<std::array<std::uint8_t, 4>, 4> corners{};
};
/// The rectangle from (x, y), width x height pixels, corners clockwise from
/// the top left, fraction bytes 1 on the near edges and 255 on the far ones.
ObjectTextureRecord rectangleTexture(std::uint16_t page, int x, int y, int width, int height,
                                     std::uint16_t attribute = 0);
/// Three corners; the fourth all zero.
ObjectTextureRecord triangleTexture(std::uint16_t page, std::array<std::array<int, 2>, 3> corners,
                                    std::uint16_t attribute = 0);

/// A sprite texture of width x height pixels at (x, y); sizes are written as pixels x 256 + 255.
struct SpriteTextureRecord {
  std::uint16_t page = 0;
  std::uint8_t x = 0, y = 0;
  int width = 0, height = 0;
};

/// An object shown as `count` sprite textures from `first`; the count is written negated.
struct SpriteSequenceRecord {
  std::int32_t object = 0;
  std::int16_t count = 0;
  std::int16_t first = 0;
};

/// A face's vertex indices; a triangle uses the first three.
using FaceVertices = std::array<std::uint16_t, 4>;

/// A mesh: counts of vertices and normals (negative: that many light
/// values), and the last word of each face of its four lists. Vertices are
/// 0 and vertex indices 0 unless given: `vertexRecords` (x, y, z) sets the
/// vertex count, `faceVertices` gives the first faces' indices, in list
/// order (textured rectangles first).
struct MeshContent {
  std::int16_t vertices = 0;
  std::int16_t normals = 0;
  std::vector<std::uint16_t> texturedRectangles{}, texturedTriangles{}, colouredRectangles{}, colouredTriangles{};
  std::vector<std::array<std::int16_t, 3>> vertexRecords{};
  std::vector<FaceVertices> faceVertices{};
};

/// A room vertex: x, y, z and its light.
struct RoomVertexRecord {
  std::int16_t x = 0, y = 0, z = 0, light = 0;
};

/// A static mesh placed in a room: where in the level, its turn, its light and its id.
struct RoomStaticMeshRecord {
  std::int32_t x = 0, y = 0, z = 0;
  std::uint16_t rotation = 0, intensity = 0, id = 0;
};

/// An entry of the static-mesh table: its id and mesh pointer index (boxes 0).
struct StaticMeshRecord {
  std::uint32_t id = 0;
  std::uint16_t mesh = 0;
  std::uint16_t flags = 0;
};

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
  /// The texture words of the first rectangles, triangles and sprites.
  std::vector<std::uint16_t> rectangleTextures{}, triangleTextures{}, spriteTextures{};
  /// The room info: x, z, yBottom, yTop.
  std::array<std::int32_t, 4> info{};
  /// When given, the vertices (and their count).
  std::vector<RoomVertexRecord> vertexRecords{};
  /// The vertex indices of the first faces, rectangles first, and of the first sprites.
  std::vector<FaceVertices> faceVertices{};
  std::vector<std::uint16_t> spriteVertices{};
  /// When given, the static meshes placed in the room (and their count).
  std::vector<RoomStaticMeshRecord> staticMeshRecords{};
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

  /// Contents; when given, they set their counts. Meshes come first in the
  /// mesh data, then `meshData` more zero words.
  std::vector<ObjectTextureRecord> objectTextureRecords{};
  std::vector<StaticMeshRecord> staticMeshRecords{};
  std::vector<SpriteTextureRecord> spriteTextureRecords{};
  std::vector<SpriteSequenceRecord> spriteSequenceRecords{};
  std::vector<MeshContent> meshes{};
  /// Byte offsets into the mesh data; when empty and meshes are given, one for each mesh.
  std::vector<std::uint32_t> meshPointerValues{};
  std::vector<std::vector<std::uint16_t>> animatedRanges{};
};

struct BuiltLevel {
  ByteString bytes;
  /// The 0-based offset of every field, by the format's own names:
  /// "NumTextiles", "Unused", "room0.NumPortals", "room0.Portals",
  /// "NumFloorData", "Zones", "LightMap", "Palette", "SampleIndices"; "end"
  /// is the file length.
  std::map<std::string, std::size_t> offsets;
  /// The 0-based offsets of records inside the fields: "room0.Vertices",
  /// "room0.Rectangles", "room0.Triangles", "room0.Sprites" (the first of
  /// each list in the room's data), "mesh0", "mesh1" (each mesh given).
  std::map<std::string, std::size_t> records;

  /// The offset of a field or record; a name that is not there fails the test.
  std::size_t at(const std::string& name) const;
  /// Overwrites bytes at a field's offset plus `delta`.
  void put(const std::string& name, std::size_t delta, ByteView replacement);
  /// Overwrites the little-endian number of `width` bytes at a field's offset.
  void putNumber(const std::string& name, std::uint32_t value, int width);
};

BuiltLevel buildTr1Level(const LevelCounts& counts = {});

/// The bytes of one mesh as MeshContent describes it.
ByteString meshBytes(const MeshContent& mesh);

}  // namespace greltix::test
