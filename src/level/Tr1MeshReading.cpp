// SPDX-License-Identifier: MIT
#include "level/Tr1MeshReading.h"

#include <map>
#include <string>

#include "level/Tr1Cursor.h"
#include "level/Tr1FaceLists.h"
#include "level/Tr1Format.h"
#include "platform/LittleEndian.h"

namespace greltix {

namespace {

namespace f = tr1format;

/// A counted part of a mesh, as a sentence names one and many of it.
struct Part {
  const char* one;
  const char* many;
};

// One list of faces in a mesh: how a message names it, and the shape and colouring that readFaces
// is told to expect.
struct FaceList {
  Part name;
  Tr1FaceShape shape;
  bool coloured;
};

// The entries stand in the order the lists follow each other in a mesh. readMesh goes through them
// with a cursor that only moves forward, so another order would take one list's count for
// another's.
constexpr FaceList kFaceLists[] = {
    {{"textured rectangle", "textured rectangles"}, Tr1FaceShape::Rectangle, false},
    {{"textured triangle", "textured triangles"}, Tr1FaceShape::Triangle, false},
    {{"coloured rectangle", "coloured rectangles"}, Tr1FaceShape::Rectangle, true},
    {{"coloured triangle", "coloured triangles"}, Tr1FaceShape::Triangle, true},
};

/// Why a counted part of a mesh cannot be read: its count is negative, or
/// its records run past the end of the mesh data.
std::string partDamage(Part part, std::int64_t count) {
  // A count of -3 gives "its vertex count is -3"; a count of 1 that does not fit gives "its 1
  // normal runs past the end of the mesh data", and 3 give "its 3 normals run".
  if (count < 0) return "its " + std::string(part.one) + " count is " + std::to_string(count);
  return "its " + std::to_string(count) + " " + (count == 1 ? part.one : part.many) + (count == 1 ? " runs" : " run") +
         " past the end of the mesh data";
}

/// Reads the mesh that begins at the cursor; on damage, says why and keeps no faces.
void readMesh(Tr1Cursor& cursor, Tr1Mesh& mesh) {
  // Drops the vertices and faces read so far but leaves the centre, radius and counts as they were
  // set.
  const auto fail = [&](std::string why) {
    mesh.damage = std::move(why);
    mesh.vertices.clear();
    mesh.faces.clear();
  };
  const std::int64_t start = cursor.offset();
  // A missing word can stand as 0 here: if the centre does not fit, the radius after it does not
  // fit either, and the check below reports it.
  for (std::int16_t& c : mesh.centre) c = cursor.signed16().value_or(0);
  const auto radius = cursor.signed32();
  const auto vertices = cursor.signed16();
  if (!radius || !vertices)
    return fail("the mesh data end inside its first " +
                std::to_string(f::kMeshCentreBytes + f::kMeshRadiusBytes + f::kMeshCountBytes) + " bytes");
  mesh.radius = *radius;
  mesh.vertexCount = *vertices;
  // Checked before the reserve and the loop, so a count that is negative or too large neither
  // allocates nor reads. The count is already stored and stays with the damaged mesh.
  if (*vertices < 0 || *vertices * f::kMeshVertexBytes > cursor.left())
    return fail(partDamage({"vertex", "vertices"}, *vertices));
  mesh.vertices.reserve(static_cast<std::size_t>(*vertices));
  for (std::int16_t i = 0; i < *vertices; ++i) {
    // A braced list is evaluated from left to right, so the three words are taken in file order.
    mesh.vertices.push_back(
        {cursor.signed16().value_or(0), cursor.signed16().value_or(0), cursor.signed16().value_or(0)});
  }
  const auto normals = cursor.signed16();
  if (!normals) return fail("the mesh data end before its normal count");
  mesh.normalCount = *normals;
  const bool lights = *normals < 0;
  // The sign chooses the kind of record: 5 means five normals, -5 means five light values.
  // Widening lets -32768 become 32768, which 16 bits cannot hold.
  const std::int64_t held = lights ? -std::int64_t{*normals} : *normals;
  // The records are stepped over, not kept; only their count is stored.
  if (!cursor.skip(held * (lights ? f::kMeshLightBytes : f::kMeshNormalBytes))) {
    return fail(partDamage(lights ? Part{"light value", "light values"} : Part{"normal", "normals"}, held));
  }
  for (const FaceList& list : kFaceLists) {
    const auto count = cursor.signed16();
    if (!count) return fail("the mesh data end before its " + std::string(list.name.one) + " count");
    // All four lists add to the same mesh.faces, so damage in a later list also drops the faces of
    // the earlier ones.
    if (!readFaces(cursor, *count, list.shape, list.coloured, mesh.faces)) return fail(partDamage(list.name, *count));
  }
  mesh.length = cursor.offset() - start;
}

}  // namespace

std::vector<Tr1Mesh> readMeshes(ByteView file, const Tr1Section& meshData, const Tr1Section& meshPointers) {
  std::vector<Tr1Mesh> meshes;
  // Maps a mesh's offset to its index in `meshes`. An index stays good when the vector grows,
  // where a pointer to an element would not.
  std::map<std::int64_t, std::size_t> byOffset;
  const std::int64_t dataBegin = meshData.position - 1;
  // The division rounds down, so a partial pointer at the end of the section is left out.
  const std::int64_t pointers = meshPointers.length / f::kMeshPointerBytes;
  for (std::int64_t i = 0; i < pointers; ++i) {
    const auto pointer = littleEndianAt(file, meshPointers.position - 1 + i * f::kMeshPointerBytes,
                                        static_cast<int>(f::kMeshPointerBytes));
    // A pointer equal to the length is already outside, since the last byte lies at length - 1.
    // Skipping it does not renumber the pointers after it.
    if (!pointer || *pointer >= static_cast<std::uint64_t>(meshData.length)) continue;
    // meshes.size() is the index the new mesh will get, as it is appended just below.
    const auto [known, fresh] = byOffset.try_emplace(*pointer, meshes.size());
    if (fresh) {
      Tr1Mesh& mesh = meshes.emplace_back();
      mesh.offset = *pointer;
      mesh.position = dataBegin + *pointer + 1;
      Tr1Cursor cursor(file, dataBegin + *pointer, meshData.end() - 1);
      const std::int64_t start = cursor.offset();
      readMesh(cursor, mesh);
      // readMesh sets the length only when it reaches the end of the mesh; a damaged one gets the
      // bytes up to where the cursor stopped.
      if (mesh.damaged()) mesh.length = cursor.offset() - start;
    }
    meshes[known->second].pointers.push_back(i);
  }
  return meshes;
}

}  // namespace greltix
