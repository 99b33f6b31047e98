// SPDX-License-Identifier: MIT
#include "level/Tr1FaceLists.h"

#include "level/Tr1Format.h"

namespace greltix {

// Turns a counted run of face records into Tr1Face values, checking that the whole run fits before
// the first face is appended. A record is its vertex words plus one texture word, so a rectangle
// takes (4 + 1) * 2 = 10 bytes and a triangle 8.
std::int64_t faceBytes(Tr1FaceShape shape) {
  const std::int64_t vertices =
      shape == Tr1FaceShape::Rectangle ? tr1format::kRectangleVertices : tr1format::kTriangleVertices;
  return (vertices + 1) * tr1format::kWordBytes;
}

bool readFaces(Tr1Cursor& cursor, std::int64_t count, Tr1FaceShape shape, bool coloured, std::vector<Tr1Face>& faces) {
  // Both factors are small: the count is a 16-bit value.
  if (count < 0 || count * faceBytes(shape) > cursor.left()) return false;
  const int word = static_cast<int>(tr1format::kWordBytes);
  for (std::int64_t i = 0; i < count; ++i) {
    Tr1Face& face = faces.emplace_back();
    // Taken before the record's words move the cursor, and 1-based: a face at offset 100 gets
    // position 101.
    face.position = cursor.offset() + 1;
    face.shape = shape;
    face.coloured = coloured;
    for (int v = 0; v < face.vertexCount(); ++v) {
      face.vertices[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(cursor.number(word).value_or(0));
    }
    face.texture = static_cast<std::uint16_t>(cursor.number(word).value_or(0));
  }
  return true;
}

}  // namespace greltix
