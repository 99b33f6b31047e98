// SPDX-License-Identifier: MIT
#include "authoring/rooms/RoomScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <span>
#include <utility>

#include "authoring/images/ColourDepth.h"
#include "authoring/rooms/PlacedMeshes.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

namespace f = tr1format;

constexpr double kUnitsPerMetre = f::kSectorUnits;

/// The level's (x, y, z) in metres, Y up: y and z turn round.
std::array<double, 3> metres(double x, double y, double z) {
  return {x / kUnitsPerMetre, -y / kUnitsPerMetre, -z / kUnitsPerMetre};
}

std::array<float, 3> metresAsFloats(const Tr1Vertex& at) {
  const std::array<double, 3> m = metres(at.x, at.y, at.z);
  return {static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2])};
}

std::array<float, 3> grey(float value) { return {value, value, value}; }

/// An sRGB component, 0 to 1, as a linear one.
float linearComponent(double srgb) {
  const double c = std::clamp(srgb, 0.0, 1.0);
  return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

/// How much of a colour a light value (0 full light, black at 8192) leaves.
double shadeOf(std::int64_t light) { return std::clamp(1.0 - static_cast<double>(light) / f::kLightScale, 0.0, 1.0); }

/// A face's corners, as the mesh being built takes them.
struct Corner {
  Tr1Vertex at;
  std::array<float, 3> colour{};
  std::array<float, 2> uv{};
};

/// The primitives of one mesh as its faces come.
class MeshBuilder {
 public:
  void add(const SceneMaterial& material, std::span<const Corner> corners, std::optional<std::int64_t> texture) {
    ScenePrimitive& primitive = primitives_[material];
    primitive.material = material;
    primitive.faces.push_back({static_cast<std::uint8_t>(corners.size()), texture});
    const auto first = static_cast<std::uint32_t>(primitive.vertices.size());
    for (const Corner& corner : corners) {
      primitive.vertices.push_back({metresAsFloats(corner.at), corner.uv, corner.colour});
    }
    // The level's faces run clockwise seen from their visible side; here
    // they must run counter-clockwise: 0-1-2 becomes 0-2-1, and so on.
    for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) {
      for (const std::uint32_t corner : {0U, k + 1, k}) primitive.indices.push_back(first + corner);
    }
  }

  bool empty() const { return primitives_.empty(); }

  SceneMesh take(std::string name) {
    SceneMesh mesh{std::move(name), {}};
    for (auto& [material, primitive] : primitives_) mesh.primitives.push_back(std::move(primitive));
    return mesh;
  }

 private:
  std::map<SceneMaterial, ScenePrimitive> primitives_;
};

class SceneBuilder {
 public:
  SceneBuilder(const Tr1Level& level, const Tr1Palette& palette) : level_(level), palette_(palette), placed_(level) {}

  RoomScene build(const std::vector<std::int32_t>& rooms) && {
    for (const std::int32_t room : rooms) addRoom(room);
    scene_.pages.assign(pages_.begin(), pages_.end());
    return std::move(scene_);
  }

 private:
  /// Adds a face to `mesh` when the level has all it names; the corners'
  /// colour is `light(vertex)` (times the palette colour for a coloured face).
  template <typename Position, typename Light>
  bool addFace(MeshBuilder& mesh, const Tr1Face& face, std::size_t vertices, Position position, Light light) {
    const int count = face.vertexCount();
    for (int k = 0; k < count; ++k) {
      if (face.vertices[static_cast<std::size_t>(k)] >= vertices) return false;
    }
    std::array<Corner, f::kRectangleVertices> corners{};
    SceneMaterial material{SurfaceKind::Coloured, 0};
    const Tr1ObjectTexture* texture = nullptr;
    if (!face.coloured) {
      const auto index = static_cast<std::size_t>(face.objectTexture());
      if (index >= level_.texturing.objectTextures.size()) return false;
      texture = &level_.texturing.objectTextures[index];
      if (texture->page() >= level_.texturePages.value_or(0)) return false;
      material = {texture->seeThrough() ? SurfaceKind::SeeThrough : SurfaceKind::Opaque, texture->page()};
      pages_.insert(texture->page());
    }
    const Rgb paint = eightBitColour(palette_[static_cast<std::size_t>(face.paletteIndex())]);
    for (int k = 0; k < count; ++k) {
      const std::uint16_t vertex = face.vertices[static_cast<std::size_t>(k)];
      Corner& corner = corners[static_cast<std::size_t>(k)];
      corner.at = position(vertex);
      const double shade = shadeOf(light(vertex));
      if (texture != nullptr) {
        const Tr1Corner& on = texture->corners[static_cast<std::size_t>(k)];
        corner.uv = {static_cast<float>(on.u()), static_cast<float>(on.v())};
        corner.colour = grey(linearComponent(shade));
      } else {
        // The game shades the palette colour as it is shown: the light
        // applies before the colour is made linear.
        for (std::size_t c = 0; c < 3; ++c) corner.colour[c] = linearComponent(paint[c] / 255.0 * shade);
      }
    }
    mesh.add(material, std::span<const Corner>(corners.data(), static_cast<std::size_t>(count)),
             face.coloured ? std::nullopt : std::optional<std::int64_t>(face.objectTexture()));
    return true;
  }

  void addRoom(std::int32_t r) {
    const auto index = static_cast<std::size_t>(r);
    // A complete walk reads both for every room; a room beyond them has nothing to draw.
    static const Tr1RoomSurfaces kNoSurfaces{};
    static const Tr1RoomPlacement kNoPlacement{};
    const Tr1RoomSurfaces& surfaces =
        index < level_.texturing.rooms.size() ? level_.texturing.rooms[index] : kNoSurfaces;
    const Tr1RoomPlacement& placement =
        index < level_.geometry.rooms.size() ? level_.geometry.rooms[index] : kNoPlacement;
    SceneNode node;
    node.name = "room " + std::to_string(r);
    node.room = r;
    node.translation = metres(placement.info.x, 0, placement.info.z);
    SceneRoom facts{r};
    MeshBuilder mesh;
    const auto& vertices = surfaces.vertices;
    for (const Tr1Face& face : surfaces.faces) {
      const bool added = addFace(
          mesh, face, vertices.size(), [&](std::uint16_t v) { return vertices[v].at; },
          [&](std::uint16_t v) { return vertices[v].light; });
      if (!added) {
        ++scene_.roomFacesLeftOut;
        continue;
      }
      ++(face.shape == Tr1FaceShape::Rectangle ? facts.rectangles : facts.triangles);
    }
    if (!mesh.empty()) {
      node.mesh = scene_.meshes.size();
      scene_.meshes.push_back(mesh.take(node.name));
    }
    for (std::size_t m = 0; m < placement.staticMeshes.size(); ++m) {
      const Tr1RoomStaticMesh& placed = placement.staticMeshes[m];
      const auto shown = staticMesh(placed);
      if (!shown) {
        ++scene_.staticMeshesLeftOut;
        continue;
      }
      SceneNode child;
      child.name = node.name + " static mesh " + std::to_string(m) + " (id " + std::to_string(placed.id) + ")";
      child.translation = metres(static_cast<double>(placed.x) - placement.info.x, placed.y,
                                 static_cast<double>(placed.z) - placement.info.z);
      // The level turns a mesh clockwise seen from above (a quarter turn
      // takes its z, north, to x, east); Y up turns counter-clockwise.
      child.turn = -2 * std::numbers::pi * static_cast<double>(placed.rotation) / f::kWholeTurn;
      child.mesh = *shown;
      child.staticMesh = placed.id;
      node.children.push_back(std::move(child));
      ++facts.staticMeshes;
    }
    scene_.nodes.push_back(std::move(node));
    scene_.rooms.push_back(facts);
  }

  /// The scene's mesh for a placed static mesh: one for each mesh and
  /// intensity, shared by every placement of the two.
  std::optional<std::size_t> staticMesh(const Tr1RoomStaticMesh& placed) {
    const auto index = placed_.meshIndex(placed);
    if (!index) return std::nullopt;
    const auto key = std::pair(*index, placed.intensity);
    if (const auto known = staticMeshes_.find(key); known != staticMeshes_.end()) return known->second;
    const Tr1Mesh& source = level_.texturing.meshes[*index];
    const bool first = builtMeshes_.insert(*index).second;
    MeshBuilder mesh;
    const auto& vertices = source.vertices;
    const std::int64_t intensity = placed.intensity;
    for (const Tr1Face& face : source.faces) {
      const bool added = addFace(
          mesh, face, vertices.size(), [&](std::uint16_t v) { return vertices[v]; },
          [&](std::uint16_t) { return intensity; });
      if (!added && first) ++scene_.meshFacesLeftOut;
    }
    const std::size_t made = scene_.meshes.size();
    scene_.meshes.push_back(mesh.take("static mesh " + std::to_string(placed.id)));
    staticMeshes_.emplace(key, made);
    return made;
  }

  const Tr1Level& level_;
  const Tr1Palette& palette_;
  PlacedMeshes placed_;
  RoomScene scene_;
  std::set<std::int64_t> pages_;
  std::map<std::pair<std::size_t, std::uint16_t>, std::size_t> staticMeshes_;
  std::set<std::size_t> builtMeshes_;
};

}  // namespace

RoomScene buildRoomScene(const Tr1Level& level, const Tr1Palette& palette, const std::vector<std::int32_t>& rooms) {
  return SceneBuilder(level, palette).build(rooms);
}

}  // namespace greltix::authoring
