// SPDX-License-Identifier: MIT
#include "authoring/rooms/GltfDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/rooms/DataUri.h"
#include "authoring/rooms/LittleEndianBytes.h"

namespace greltix::authoring {

namespace {

// The numbers glTF takes from OpenGL.
constexpr std::int64_t kFloat = 5126;
// The size of one component in bytes, from which the strides are made: 3 * 4 = 12 for a VEC3 and 2
// * 4 = 8 for a VEC2.
constexpr std::int64_t kFloatBytes = 4;
// Has to match the std::uint32_t that Block::add appends for an index.
constexpr std::int64_t kUnsignedInt = 5125;
constexpr std::int64_t kArrayBuffer = 34962;
constexpr std::int64_t kElementArrayBuffer = 34963;
// Takes the nearest texel without blending, so neighbouring textures on a page do not mix at their
// edges.
constexpr std::int64_t kNearest = 9728;
constexpr std::int64_t kClampToEdge = 33071;
// Named both in extensionsUsed and in each material; glTF wants every extension in use to be
// listed at the top.
constexpr std::string_view kUnlit = "KHR_materials_unlit";
/// See-through pixels are wholly transparent or wholly opaque.
constexpr double kAlphaCutoff = 0.5;

/// One array of the buffer: values of one kind for every primitive, one
/// after another, each primitive's part an accessor.
struct Block {
  ByteString bytes;
  std::int64_t stride = 0;  ///< 0 for indices, which may have none
  std::int64_t target = 0;
  std::optional<std::size_t> view;  ///< its buffer view, once written

  // Both overloads append 4 bytes. The block's size before a primitive is added is therefore an
  // aligned offset for its accessor.
  void add(std::uint32_t value) { appendLittleEndian(bytes, value); }
  void add(float value) { appendLittleEndian(bytes, value); }
};

// One primitive's run of values in one block. byteOffset counts from the start of that block, not
// of the whole buffer, so it stays right wherever the block ends up.
struct Accessor {
  std::size_t block = 0;
  std::int64_t byteOffset = 0;
  std::int64_t count = 0;
  std::int64_t componentType = kFloat;
  // A view, not a copy: it is given string literals such as "VEC3", and a temporary string would
  // leave it dangling.
  std::string_view type;
  std::vector<double> min{}, max{};
};

// The order here is the order of the blocks in the buffer. kBlocks is their number and sizes the
// array, so it has to stay last.
enum BlockId : std::size_t { kPositions, kUvs, kColours, kIndices, kBlocks };

// Works in two stages: first it numbers the materials and packs all vertices and indices into
// blocks_, then it writes the JSON, which refers to everything by index. It keeps references to
// the scene and the images, so both must outlive it. write is for one call only, as a second would
// append all the geometry again.
class Writer {
 public:
  Writer(const RoomScene& scene, const std::vector<PageImage>& images) : scene_(scene), images_(images) {
    // Vertex data for several accessors in one view: each view's stride is its element's size.
    blocks_[kPositions] = {{}, 3 * kFloatBytes, kArrayBuffer, std::nullopt};
    blocks_[kUvs] = {{}, 2 * kFloatBytes, kArrayBuffer, std::nullopt};
    blocks_[kColours] = {{}, 3 * kFloatBytes, kArrayBuffer, std::nullopt};
    blocks_[kIndices] = {{}, 0, kElementArrayBuffer, std::nullopt};
  }

  // Materials are collected first, so a missing page image fails before any geometry is packed.
  // The primitives are added mesh by mesh, in the order writeMeshes later reads them back.
  ByteString write(std::string_view generator) {
    collectMaterials();
    for (const SceneMesh& mesh : scene_.meshes) {
      for (const ScenePrimitive& primitive : mesh.primitives) addPrimitive(primitive);
    }
    JsonWriter json;
    json.beginObject();
    json.key("asset");
    json.beginObject();
    json.key("version");
    json.string("2.0");
    json.key("generator");
    json.string(generator);
    json.endObject();
    // glTF allows no empty arrays, so this key, like the other top-level lists, is left out when
    // there is nothing to put in it.
    if (!materials_.empty()) {
      json.key("extensionsUsed");
      json.strings({std::string(kUnlit)});
    }
    json.key("scene");
    json.number(0);
    writeScenesAndNodes(json);
    writeMeshes(json);
    writeMaterials(json);
    writeTextures(json);
    writeBuffer(json);
    json.endObject();
    return ByteString(json.text());
  }

 private:
  // Fills each map first and numbers it afterwards, because an index is final only once all keys
  // are known. The numbers follow key order, so pages met as 5, 2, 5 give page 2 index 0 and page
  // 5 index 1, the order in which the write methods walk the map.
  void collectMaterials() {
    for (const SceneMesh& mesh : scene_.meshes) {
      for (const ScenePrimitive& primitive : mesh.primitives) materials_.try_emplace(primitive.material, 0);
    }
    std::size_t next = 0;
    for (auto& [material, index] : materials_) {
      index = next++;
      // Coloured faces use no page. The plain and the see-through material of one page share a
      // single texture.
      if (material.kind != SurfaceKind::Coloured) textures_.try_emplace(material.page, 0);
    }
    next = 0;
    for (auto& [page, index] : textures_) {
      index = next++;
      // Checking here is what lets writeTextures use its search result without a test. The page is
      // captured by an initialiser because a structured binding cannot be captured by name in
      // C++17.
      const bool imaged =
          std::any_of(images_.begin(), images_.end(), [page = page](const PageImage& i) { return i.page == page; });
      if (!imaged) throw ToolError("no image of texture page " + std::to_string(page) + " for the scene");
    }
  }

  // Gives back an index and not a reference, since the next push_back may move the accessors.
  std::size_t accessor(std::size_t block, std::int64_t byteOffset, std::int64_t count, std::string_view type,
                       std::int64_t componentType = kFloat) {
    accessors_.push_back({block, byteOffset, count, componentType, type});
    return accessors_.size() - 1;
  }

  /// The accessors of one primitive: POSITION, TEXCOORD_0 (when textured), COLOR_0, indices.
  struct PrimitiveAccessors {
    std::size_t position = 0;
    std::optional<std::size_t> uv;
    std::size_t colour = 0;
    std::size_t indices = 0;
  };

  // Appends the primitive's values to the shared blocks and notes where they begin. The indices go
  // in unchanged: each accessor starts at the primitive's own first vertex, so index 0 means that
  // vertex.
  void addPrimitive(const ScenePrimitive& primitive) {
    const auto count = static_cast<std::int64_t>(primitive.vertices.size());
    const bool textured = primitive.material.kind != SurfaceKind::Coloured;
    PrimitiveAccessors made;
    // The offsets are read from the blocks' sizes, so the accessors must be made before the loops
    // below add any bytes. After a first textured primitive of 4 vertices, the next one starts at
    // byte 48 for positions and at 32 for texture coordinates.
    made.position = accessor(kPositions, static_cast<std::int64_t>(blocks_[kPositions].bytes.size()), count, "VEC3");
    if (textured) made.uv = accessor(kUvs, static_cast<std::int64_t>(blocks_[kUvs].bytes.size()), count, "VEC2");
    made.colour = accessor(kColours, static_cast<std::int64_t>(blocks_[kColours].bytes.size()), count, "VEC3");
    made.indices = accessor(kIndices, static_cast<std::int64_t>(blocks_[kIndices].bytes.size()),
                            static_cast<std::int64_t>(primitive.indices.size()), "SCALAR", kUnsignedInt);
    // glTF requires the bounds of POSITION. They are found in float, the type that is stored, and
    // widening them to double later does not change them.
    std::array<float, 3> low{}, high{};
    low.fill(std::numeric_limits<float>::max());
    // lowest() and not min(), which for a float is the smallest positive normal value and would be
    // wrong for negative coordinates.
    high.fill(std::numeric_limits<float>::lowest());
    for (const SceneVertex& vertex : primitive.vertices) {
      for (std::size_t c = 0; c < 3; ++c) {
        low[c] = std::min(low[c], vertex.position[c]);
        high[c] = std::max(high[c], vertex.position[c]);
        blocks_[kPositions].add(vertex.position[c]);
        blocks_[kColours].add(vertex.colour[c]);
      }
      // Coloured primitives add nothing to this block, so its offsets do not keep step with those
      // of the positions.
      if (textured) {
        for (const float coordinate : vertex.uv) blocks_[kUvs].add(coordinate);
      }
    }
    for (const std::uint32_t index : primitive.indices) blocks_[kIndices].add(index);
    // Taken only after the last call to accessor for this primitive, as an earlier reference could
    // be left dangling when the vector grows.
    Accessor& position = accessors_[made.position];
    position.min.assign(low.begin(), low.end());
    position.max.assign(high.begin(), high.end());
    primitives_.push_back(made);
  }

  /// The nodes in the order they are written: each room, then its children.
  void flatten(const SceneNode& node, std::vector<const SceneNode*>& out) const {
    // Parent first, then each child with all that is below it. The pointers lead into the scene
    // and are not owned.
    out.push_back(&node);
    for (const SceneNode& child : node.children) flatten(child, out);
  }

  void writeScenesAndNodes(JsonWriter& json) const {
    std::vector<const SceneNode*> nodes;
    std::vector<std::size_t> roots;
    for (const SceneNode& room : scene_.nodes) {
      // The size before flattening is the index the room itself will get. A first room with two
      // childless children takes 0 to 2, so the second room is 3.
      roots.push_back(nodes.size());
      flatten(room, nodes);
    }
    json.key("scenes");
    json.beginArray();
    json.beginObject();
    if (!roots.empty()) {
      json.key("nodes");
      json.beginArray();
      for (const std::size_t root : roots) json.number(static_cast<std::int64_t>(root));
      json.endArray();
    }
    json.endObject();
    json.endArray();
    // The scene itself is still written when there are no nodes, because the document names scene
    // 0.
    if (nodes.empty()) return;
    json.key("nodes");
    json.beginArray();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const SceneNode& node = *nodes[i];
      json.beginObject();
      json.key("name");
      json.string(node.name);
      if (node.mesh) {
        json.key("mesh");
        json.number(static_cast<std::int64_t>(*node.mesh));
      }
      if (!node.children.empty()) {
        // A child's index: after its parent and the whole of each child before it.
        json.key("children");
        json.beginArray();
        // A node at index 4 whose first child brings 3 nodes in all, itself included, has its
        // children at 5 and 8.
        std::size_t at = i + 1;
        for (const SceneNode& child : node.children) {
          json.number(static_cast<std::int64_t>(at));
          std::vector<const SceneNode*> below;
          // The flattened list is only needed for its length, the number of places this child
          // takes up.
          flatten(child, below);
          at += below.size();
        }
        json.endArray();
      }
      // Left out when all three are zero, which is glTF's default for a node.
      if (node.translation != std::array<double, 3>{}) {
        json.key("translation");
        json.beginArray();
        for (const double value : node.translation) json.real(value);
        json.endArray();
      }
      if (node.turn != 0) {
        json.key("rotation");
        json.beginArray();
        // A quaternion in the order x, y, z, w for a turn in radians about the y axis, hence the
        // half angle. A quarter turn gives about 0, 0.707, 0, 0.707.
        for (const double value : {0.0, std::sin(node.turn / 2), 0.0, std::cos(node.turn / 2)}) json.real(value);
        json.endArray();
      }
      json.key("extras");
      json.beginObject();
      if (node.room) {
        json.key("room");
        json.number(*node.room);
      }
      if (node.staticMesh) {
        json.key("staticMesh");
        json.number(*node.staticMesh);
      }
      json.endObject();
      json.endObject();
    }
    json.endArray();
  }

  void writeMeshes(JsonWriter& json) const {
    if (scene_.meshes.empty()) return;
    json.key("meshes");
    json.beginArray();
    // Counts on across the meshes, because primitives_ is one flat list. With 2 primitives in the
    // first mesh, the second mesh starts at entry 2.
    std::size_t primitive = 0;
    for (const SceneMesh& mesh : scene_.meshes) {
      json.beginObject();
      json.key("name");
      json.string(mesh.name);
      json.key("primitives");
      json.beginArray();
      for (const ScenePrimitive& each : mesh.primitives) {
        const PrimitiveAccessors& made = primitives_[primitive++];
        json.beginObject();
        json.key("attributes");
        json.beginObject();
        json.key("POSITION");
        json.number(static_cast<std::int64_t>(made.position));
        if (made.uv) {
          json.key("TEXCOORD_0");
          json.number(static_cast<std::int64_t>(*made.uv));
        }
        json.key("COLOR_0");
        json.number(static_cast<std::int64_t>(made.colour));
        json.endObject();
        json.key("indices");
        json.number(static_cast<std::int64_t>(made.indices));
        json.key("material");
        // The lookup cannot miss, as collectMaterials entered the material of every primitive.
        json.number(static_cast<std::int64_t>(materials_.at(each.material)));
        json.endObject();
      }
      json.endArray();
      json.endObject();
    }
    json.endArray();
  }

  // Writes the materials in map order, which is the order they were numbered in, so each lands at
  // the index the meshes refer to.
  void writeMaterials(JsonWriter& json) const {
    if (materials_.empty()) return;
    json.key("materials");
    json.beginArray();
    for (const auto& [material, index] : materials_) {
      json.beginObject();
      json.key("name");
      const std::string page = "texture page " + std::to_string(material.page);
      json.string(material.kind == SurfaceKind::Coloured     ? std::string("coloured faces")
                  : material.kind == SurfaceKind::SeeThrough ? page + ", see-through"
                                                             : page);
      json.key("pbrMetallicRoughness");
      json.beginObject();
      if (material.kind != SurfaceKind::Coloured) {
        json.key("baseColorTexture");
        json.beginObject();
        json.key("index");
        json.number(static_cast<std::int64_t>(textures_.at(material.page)));
        json.endObject();
      }
      // For a viewer that does not know the unlit extension these make the surface plain: no metal
      // and fully rough.
      json.key("metallicFactor");
      json.number(0);
      json.key("roughnessFactor");
      json.number(1);
      json.endObject();
      // Only see-through materials are masked; the others keep glTF's default of opaque, which
      // ignores alpha.
      if (material.kind == SurfaceKind::SeeThrough) {
        json.key("alphaMode");
        json.string("MASK");
        json.key("alphaCutoff");
        json.real(kAlphaCutoff);
      }
      json.key("doubleSided");
      // Faces are shown from both sides, so none vanishes because of the order of its vertices.
      json.boolean(true);
      json.key("extensions");
      json.beginObject();
      json.key(kUnlit);
      // The extension has no settings of its own: an empty object is enough to turn it on.
      json.beginObject();
      json.endObject();
      json.endObject();
      json.endObject();
    }
    json.endArray();
  }

  // Writes one sampler shared by all textures, then textures and images as two lists of equal
  // length and order, so a texture's source has the same index as the texture.
  void writeTextures(JsonWriter& json) const {
    if (textures_.empty()) return;
    json.key("samplers");
    json.beginArray();
    json.beginObject();
    for (const auto& [key, value] : {std::pair("magFilter", kNearest), std::pair("minFilter", kNearest),
                                     std::pair("wrapS", kClampToEdge), std::pair("wrapT", kClampToEdge)}) {
      json.key(key);
      json.number(value);
    }
    json.endObject();
    json.endArray();
    json.key("textures");
    json.beginArray();
    for (const auto& [page, index] : textures_) {
      json.beginObject();
      json.key("sampler");
      json.number(0);
      json.key("source");
      json.number(static_cast<std::int64_t>(index));
      json.endObject();
    }
    json.endArray();
    json.key("images");
    json.beginArray();
    for (const auto& [page, index] : textures_) {
      // Always finds an image, since collectMaterials has thrown otherwise. If several are for the
      // same page, the first is used.
      const auto image =
          std::find_if(images_.begin(), images_.end(), [page = page](const PageImage& i) { return i.page == page; });
      json.beginObject();
      json.key("name");
      json.string("texture page " + std::to_string(page));
      json.key("uri");
      json.string(dataUri("image/png", image->png));
      json.endObject();
    }
    json.endArray();
  }

  // Joins the blocks into one buffer embedded as a data URI, then describes it by views and
  // accessors. It sets each block's view on the way, which is why it is not const like the other
  // write methods.
  void writeBuffer(JsonWriter& json) {
    if (accessors_.empty()) return;
    ByteString buffer;
    std::vector<std::pair<std::size_t, std::size_t>> views;  // offset and length of each written block
    for (Block& block : blocks_) {
      // An empty block gets no view, as glTF allows none of length 0. In a scene of coloured faces
      // only, the views are positions 0, colours 1 and indices 2, so a view's index need not equal
      // its BlockId.
      if (block.bytes.empty()) continue;
      // Every value is 4 bytes, so every block starts 4-byte aligned.
      block.view = views.size();
      views.emplace_back(buffer.size(), block.bytes.size());
      buffer += block.bytes;
    }
    json.key("buffers");
    json.beginArray();
    json.beginObject();
    json.key("byteLength");
    json.number(static_cast<std::int64_t>(buffer.size()));
    json.key("uri");
    json.string(dataUri("application/octet-stream", buffer));
    json.endObject();
    json.endArray();
    json.key("bufferViews");
    json.beginArray();
    for (const Block& block : blocks_) {
      if (!block.view) continue;
      const auto& [offset, length] = views[*block.view];
      json.beginObject();
      json.key("buffer");
      json.number(0);
      json.key("byteOffset");
      json.number(static_cast<std::int64_t>(offset));
      json.key("byteLength");
      json.number(static_cast<std::int64_t>(length));
      // glTF allows byteStride only for vertex data, so the indices' view goes without it.
      if (block.stride != 0) {
        json.key("byteStride");
        json.number(block.stride);
      }
      json.key("target");
      json.number(block.target);
      json.endObject();
    }
    json.endArray();
    json.key("accessors");
    json.beginArray();
    for (const Accessor& each : accessors_) {
      json.beginObject();
      json.key("bufferView");
      json.number(static_cast<std::int64_t>(*blocks_[each.block].view));
      json.key("byteOffset");
      json.number(each.byteOffset);
      json.key("componentType");
      json.number(each.componentType);
      json.key("count");
      json.number(each.count);
      json.key("type");
      json.string(each.type);
      // Only position accessors were given bounds; for the others both keys are left out.
      if (!each.min.empty()) {
        for (const auto& [key, values] : {std::pair("min", &each.min), std::pair("max", &each.max)}) {
          json.key(key);
          json.beginArray();
          for (const double value : *values) json.real(value);
          json.endArray();
        }
      }
      json.endObject();
    }
    json.endArray();
  }

  const RoomScene& scene_;
  const std::vector<PageImage>& images_;
  std::array<Block, kBlocks> blocks_{};
  std::vector<Accessor> accessors_;
  std::vector<PrimitiveAccessors> primitives_;
  // An ordered map on purpose of its use: walking it has to give the entries in the order of their
  // indices, which an unordered map would not.
  std::map<SceneMaterial, std::size_t> materials_;
  std::map<std::int64_t, std::size_t> textures_;
};

}  // namespace

ByteString gltfDocument(const RoomScene& scene, const std::vector<PageImage>& images, std::string_view generator) {
  // The blocks hold floats as they are in memory, 4 bytes each, and the strides count on that
  // size, so a platform with another format must fail to compile.
  static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "glTF floats are IEEE 754 binary32");
  return Writer(scene, images).write(generator);
}

}  // namespace greltix::authoring
