// SPDX-License-Identifier: MIT
#pragma once
/// A level's rooms as a scene to draw, built from the level reader's
/// records: one node a room, placed where the room's info says, holding the
/// room's faces, with a child node for each static mesh placed in it. Space
/// is the usual one of 3D files: metres (a sector's 1024 units), Y up,
/// right-handed; the level's (x, y, z) is (x, -y, -z) there, and faces run
/// counter-clockwise seen from their visible side (the level's run
/// clockwise). A face is split into triangles with its own vertices, so
/// that each corner keeps its texture coordinate: a textured face is drawn
/// from its object texture's page, with the texture's corners as its
/// coordinates, opaque or with palette index 0 a hole (see-through); a
/// coloured face in its palette colour. A vertex's colour is its light (0
/// full light, black at 8192), times the face's colour for a coloured face,
/// in linear RGB. A static mesh is lit by its placement's intensity alone,
/// and turned by its rotation clockwise seen from above (a quarter turn
/// takes its north, the level's +z, to east, +x).
/// Each primitive lists its faces in the order they came, each its corner
/// count (its own vertices follow the previous face's) and the object
/// texture it names, so that a view can tell which texture a face shows.
/// Faces that name a texture, a page or a vertex the level lacks are left
/// out and counted, as are placed static meshes whose mesh cannot be read.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/Tr1Level.h"

namespace greltix::authoring {

enum class SurfaceKind : std::uint8_t { Opaque, SeeThrough, Coloured };

struct SceneMaterial {
  SurfaceKind kind = SurfaceKind::Opaque;
  std::int64_t page = 0;  ///< the texture page; 0 for coloured faces
  friend auto operator<=>(const SceneMaterial&, const SceneMaterial&) = default;
};

struct SceneVertex {
  std::array<float, 3> position{};  ///< metres from the node's origin
  std::array<float, 2> uv{};        ///< on the material's page, 0 to 1 from its top left
  std::array<float, 3> colour{};    ///< linear RGB, 0 to 1
};

/// One face of a primitive: its vertices are the next `corners` ones.
struct SceneFace {
  std::uint8_t corners = 0;                   ///< 3 or 4
  std::optional<std::int64_t> objectTexture;  ///< the texture it names; none for a coloured face
  friend bool operator==(const SceneFace&, const SceneFace&) = default;
};

/// The faces of one material in one mesh, as triangles.
struct ScenePrimitive {
  SceneMaterial material;
  std::vector<SceneVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three a triangle
  std::vector<SceneFace> faces;        ///< in the vertices' order
};

struct SceneMesh {
  std::string name;
  std::vector<ScenePrimitive> primitives;  ///< one a material, in the materials' order
};

struct SceneNode {
  std::string name;
  std::array<double, 3> translation{};  ///< metres, from the parent's origin
  double turn = 0;                      ///< radians about Y, counter-clockwise seen from above
  std::optional<std::size_t> mesh;      ///< none for a room without faces
  std::vector<SceneNode> children;
  std::optional<std::int32_t> room;         ///< a room's node: its number
  std::optional<std::uint16_t> staticMesh;  ///< a static mesh's node: its id
};

/// What one room's node holds.
struct SceneRoom {
  std::int32_t room = 0;
  std::int64_t rectangles = 0, triangles = 0;
  std::int64_t staticMeshes = 0;
};

struct RoomScene {
  std::vector<SceneNode> nodes;  ///< one a room, in the order asked for
  std::vector<SceneRoom> rooms;  ///< beside the nodes
  std::vector<SceneMesh> meshes;
  std::vector<std::int64_t> pages;  ///< those the materials draw from, lowest first
  std::int64_t roomFacesLeftOut = 0;
  std::int64_t meshFacesLeftOut = 0;  ///< each mesh's counted once, however often it is placed
  std::int64_t staticMeshesLeftOut = 0;
};

/// The rooms given (each a room the level has), coloured faces in `palette`.
RoomScene buildRoomScene(const Tr1Level& level, const Tr1Palette& palette, const std::vector<std::int32_t>& rooms);

}  // namespace greltix::authoring
