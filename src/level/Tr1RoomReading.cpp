// SPDX-License-Identifier: MIT
#include "level/Tr1RoomReading.h"

#include "level/Tr1Cursor.h"
#include "level/Tr1FaceLists.h"
#include "level/Tr1Format.h"

namespace greltix {

// Reads a room's surfaces in one forward pass with a cursor bounded by the section. Each list
// begins where the one before it ends, so their order is fixed. A count that is missing or does
// not fit returns the room as filled so far, with no sign of damage in this function.
Tr1RoomSurfaces readRoomSurfaces(ByteView file, const Tr1Section& meshData) {
  namespace f = tr1format;
  Tr1RoomSurfaces room;
  room.room = meshData.index;
  Tr1Cursor cursor(file, meshData.position - 1, meshData.end() - 1);
  const auto vertices = cursor.signed16();
  // Once this holds, every vertex in the loop below has its bytes, and the zero defaults do not
  // come into play.
  if (!vertices || *vertices < 0 || *vertices * f::kRoomVertexBytes > cursor.left()) return room;
  room.vertices.reserve(static_cast<std::size_t>(*vertices));
  for (std::int16_t i = 0; i < *vertices; ++i) {
    Tr1RoomVertex& vertex = room.vertices.emplace_back();
    vertex.at = {cursor.signed16().value_or(0), cursor.signed16().value_or(0), cursor.signed16().value_or(0)};
    vertex.light = cursor.signed16().value_or(0);
  }
  for (const Tr1FaceShape shape : {Tr1FaceShape::Rectangle, Tr1FaceShape::Triangle}) {
    const auto count = cursor.signed16();
    if (!count || !readFaces(cursor, *count, shape, false, room.faces)) return room;
  }
  const auto sprites = cursor.signed16();
  if (!sprites || *sprites < 0 || *sprites * f::kSpriteWords * f::kWordBytes > cursor.left()) return room;
  for (std::int16_t i = 0; i < *sprites; ++i) {
    Tr1RoomSprite& sprite = room.sprites.emplace_back();
    // Taken before the two reads, which move the cursor past the sprite.
    sprite.position = cursor.offset() + 1;
    sprite.vertex = cursor.signed16().value_or(0);
    sprite.texture = cursor.signed16().value_or(0);
  }
  return room;
}

}  // namespace greltix
