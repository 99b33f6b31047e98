// SPDX-License-Identifier: MIT
#include "authoring/studio/RoomsView.h"

#include <bit>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/rooms/DataUri.h"
#include "authoring/rooms/LittleEndianBytes.h"

namespace greltix::authoring {

namespace {

/// `count` 32-bit values, `value(i)` the i-th, as the page's typed arrays
/// read them, in base 64.
template <typename Value>
std::string valuesBase64(std::size_t count, Value value) {
  // Four bytes a value, sized beforehand so that the loop can write in place: 3 values make 12
  // bytes and 16 characters of base 64.
  ByteString bytes(count * 4, '\0');
  char* to = bytes.data();
  for (std::size_t i = 0; i < count; ++i, to += 4) putLittleEndian(to, value(i));
  return base64(bytes);
}

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

std::string_view kindText(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Opaque: return "opaque";
    case SurfaceKind::SeeThrough: return "seeThrough";
    // Leaves the switch for the shared return below, so a kind without a case of its own would
    // also be written as "coloured".
    case SurfaceKind::Coloured: break;
  }
  return "coloured";
}

// Writes the vertex data as packed arrays in one vertex order, and the face data as two arrays in
// one face order, so that entry n of each array in a group belongs to the same vertex or face. A
// coloured primitive keeps the keys "page" and "uvs" with null.
void writePrimitive(JsonWriter& json, const ScenePrimitive& primitive) {
  const auto& vertices = primitive.vertices;
  const auto& faces = primitive.faces;
  const bool textured = primitive.material.kind != SurfaceKind::Coloured;
  json.beginObject();
  json.field("kind", kindText(primitive.material.kind));
  json.key("page");
  json.numberOrNull(textured ? std::optional<std::int64_t>(primitive.material.page) : std::nullopt);
  json.field("vertices", vertices.size());
  // Three values a vertex, flattened: i / 3 picks the vertex and i % 3 the component, so i = 7 is
  // component 1 of vertex 2.
  json.field("positions",
             valuesBase64(vertices.size() * 3, [&](std::size_t i) { return bitsOf(vertices[i / 3].position[i % 3]); }));
  json.key("uvs");
  if (textured) {
    // Two values a vertex here, so i = 5 is component 1 of vertex 2. The divisor, the remainder
    // and the count's factor must change together.
    json.string(valuesBase64(vertices.size() * 2, [&](std::size_t i) { return bitsOf(vertices[i / 2].uv[i % 2]); }));
  } else {
    json.null();
  }
  json.field("colours",
             valuesBase64(vertices.size() * 3, [&](std::size_t i) { return bitsOf(vertices[i / 3].colour[i % 3]); }));
  json.field("indices", valuesBase64(primitive.indices.size(), [&](std::size_t i) { return primitive.indices[i]; }));
  json.field("faces", faces.size());
  ByteString corners;
  // One byte a face, unlike the 32-bit arrays around it, so these are encoded directly and not
  // through valuesBase64.
  for (const SceneFace& face : faces) corners += static_cast<char>(face.corners);
  json.field("faceCorners", base64(corners));
  // -1 for a coloured face: every texture index fits below 2^31.
  json.field("faceTextures", valuesBase64(faces.size(), [&](std::size_t i) {
               // The cast turns -1 into 0xFFFFFFFF, which reads as -1 again in a signed 32-bit
               // array.
               return static_cast<std::uint32_t>(faces[i].objectTexture.value_or(-1));
             }));
  json.endObject();
}

void writeNode(JsonWriter& json, const SceneNode& node) {
  json.beginObject();
  json.field("name", node.name);
  json.key("room");
  // The room, static mesh and mesh are each optional, and null says that the node has none; a 0 is
  // a real value and is written as 0.
  json.numberOrNull(node.room ? std::optional<std::int64_t>(*node.room) : std::nullopt);
  json.key("staticMesh");
  json.numberOrNull(node.staticMesh ? std::optional<std::int64_t>(*node.staticMesh) : std::nullopt);
  json.key("translation");
  json.beginArray();
  for (const double value : node.translation) json.real(value);
  json.endArray();
  json.key("turn");
  json.real(node.turn);
  json.key("mesh");
  json.numberOrNull(node.mesh ? std::optional<std::int64_t>(static_cast<std::int64_t>(*node.mesh)) : std::nullopt);
  json.key("children");
  json.beginArray();
  // Each child is written whole, with its own children, before this node's array closes, so the
  // JSON nests as the scene does.
  for (const SceneNode& child : node.children) writeNode(json, child);
  json.endArray();
  json.endObject();
}

}  // namespace

// Draws first and picks the outline colour afterwards, because both palettes it is chosen from
// come out of the drawing. The library's name and bytes are passed on just when there is a run.
RoomsView roomsView(const ServedRead& level, std::int64_t texture, const std::optional<RoomsViewRun>& run) {
  RoomsRequest request{level.name, level.bytes, {}, texture, std::nullopt};
  if (run) request.run = RoomsRequest::Run{run->set, run->library.name, run->library.bytes};
  // The outline is left empty here and filled below.
  RoomsView view{level.name, texture, drawRooms(request), {}};
  const std::vector<Rgb> shown = eightBitPalette(view.drawing.palette);
  const std::vector<Rgb> own = eightBitPalette(view.drawing.levelPalette);
  // Takes both palettes, the one shown and the level's own, so the choice can regard the level
  // with and without the run. They are passed by address and must live until the call returns.
  view.outline = chooseOutlineColour({&own, &shown});
  return view;
}

// Writes one document that holds the whole view: the facts of the drawing, then the page images,
// the geometry and what was left out. Each begin needs its matching end in this order, as the
// writer is fed piece by piece.
std::string roomsViewJson(const RoomsView& view) {
  const RoomsExport& facts = view.drawing.facts;
  const RoomScene& scene = view.drawing.scene;
  JsonWriter json;
  json.beginObject();
  json.field("level", view.level);
  json.field("texture", view.texture);
  json.key("showing");
  json.beginArray();
  for (const std::int64_t texture : view.drawing.showing) json.number(texture);
  json.endArray();
  json.key("run");
  // Without a run the key stays, with null, so a reader can test it directly.
  if (facts.run) {
    json.beginObject();
    json.field("set", std::string(setInfo(facts.run->set).option));
    json.field("name", std::string(setInfo(facts.run->set).name));
    json.field("library", facts.run->library);
    json.field("itemsReplaced", facts.run->itemsReplaced);
    json.key("end");
    json.textOrNull(facts.run->end);
    json.endObject();
  } else {
    json.null();
  }
  json.key("outline");
  json.beginObject();
  json.key("colour");
  json.beginArray();
  for (const std::uint8_t c : view.outline.colour) json.number(c);
  json.endArray();
  json.field("name", view.outline.name);
  json.endObject();
  json.key("rooms");
  json.beginArray();
  // These are just the counts of each room; the geometry itself follows under "meshes" and
  // "nodes".
  for (const ExportedRoom& room : facts.rooms) {
    json.beginObject();
    json.field("room", room.room);
    json.field("rectangles", room.rectangles);
    json.field("triangles", room.triangles);
    json.field("staticMeshes", room.staticMeshes);
    json.endObject();
  }
  json.endArray();
  json.key("pages");
  json.beginArray();
  for (const PageImage& page : view.drawing.pages) {
    json.beginObject();
    json.field("page", page.page);
    // The image travels inside the document as text, so no further request is needed for a page.
    json.field("png", base64(page.png));
    json.endObject();
  }
  json.endArray();
  json.key("meshes");
  json.beginArray();
  // Written in the scene's order, with nothing skipped, so a mesh keeps its position in the array
  // even when it has no primitives.
  for (const SceneMesh& mesh : scene.meshes) {
    json.beginObject();
    json.field("name", mesh.name);
    json.key("primitives");
    json.beginArray();
    for (const ScenePrimitive& primitive : mesh.primitives) writePrimitive(json, primitive);
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.key("nodes");
  json.beginArray();
  // Just the top nodes are walked here; writeNode reaches the ones below them.
  for (const SceneNode& node : scene.nodes) writeNode(json, node);
  json.endArray();
  json.key("leftOut");
  // The three counts are written even when they are 0.
  json.beginObject();
  json.field("roomFaces", facts.roomFacesLeftOut);
  json.field("meshFaces", facts.meshFacesLeftOut);
  json.field("staticMeshes", facts.staticMeshesLeftOut);
  json.endObject();
  json.field("warnings", facts.warnings);
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
