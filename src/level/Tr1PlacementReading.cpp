// SPDX-License-Identifier: MIT
#include "level/Tr1PlacementReading.h"

#include "level/Tr1Cursor.h"
#include "level/Tr1Format.h"

namespace greltix {

namespace {

namespace f = tr1format;

/// The records of a section one after another, each field read by its
/// offset and never beyond the record.
class RecordCursor {
 public:
  // Positions count from 1 and the cursor's offsets from 0, hence the two subtractions. A section
  // at position 101 with length 18 gives offsets 100 up to, but not including, 118.
  RecordCursor(ByteView file, const Tr1Section& section)
      : file_(file), cursor_(file, section.position - 1, section.end() - 1) {}

  /// Steps onto the next whole record of `bytes` bytes; false when none is left.
  bool next(std::int64_t bytes) {
    // Kept before the skip moves the cursor on, so that position() and the field readers refer to
    // the record just stepped over. They describe a whole record only after next() has returned
    // true.
    start_ = cursor_.offset();
    bytes_ = bytes;
    return cursor_.skip(bytes);
  }
  std::int64_t position() const { return start_ + 1; }
  std::uint32_t number(std::int64_t offset, int width) const {
    // A fresh cursor bounded by this record does the reading, so a field that would cross the
    // record's end gives 0 instead of bytes of the next record.
    return Tr1Cursor(file_, start_ + offset, start_ + bytes_).number(width).value_or(0);
  }
  std::int32_t signed32(std::int64_t offset) const { return static_cast<std::int32_t>(number(offset, 4)); }
  std::uint16_t word(std::int64_t offset) const { return static_cast<std::uint16_t>(number(offset, 2)); }

 private:
  ByteView file_;
  Tr1Cursor cursor_;
  std::int64_t start_ = 0;
  std::int64_t bytes_ = 0;
};

}  // namespace

std::optional<Tr1RoomInfo> readRoomInfo(ByteView file, const Tr1Section& info) {
  RecordCursor record(file, info);
  // Only the first record is taken; further bytes in the section are not looked at.
  if (!record.next(f::kRoomInfoBytes)) return std::nullopt;
  return Tr1RoomInfo{record.position(), record.signed32(f::kRoomInfoXOffset), record.signed32(f::kRoomInfoZOffset),
                     record.signed32(f::kRoomInfoYBottomOffset), record.signed32(f::kRoomInfoYTopOffset)};
}

std::vector<Tr1RoomStaticMesh> readRoomStaticMeshes(ByteView file, const Tr1Section& array) {
  std::vector<Tr1RoomStaticMesh> meshes;
  RecordCursor record(file, array);
  // A partial record at the end stops the loop, and an empty section gives an empty vector.
  while (record.next(f::kRoomStaticMeshBytes)) {
    meshes.push_back({record.position(), record.signed32(f::kRoomStaticMeshXOffset),
                      record.signed32(f::kRoomStaticMeshYOffset), record.signed32(f::kRoomStaticMeshZOffset),
                      record.word(f::kRoomStaticMeshRotationOffset), record.word(f::kRoomStaticMeshIntensityOffset),
                      record.word(f::kRoomStaticMeshIdOffset)});
  }
  return meshes;
}

std::vector<Tr1StaticMesh> readStaticMeshes(ByteView file, const Tr1Section& array) {
  std::vector<Tr1StaticMesh> meshes;
  RecordCursor record(file, array);
  while (record.next(f::kStaticMeshBytes)) {
    // The id here is 4 bytes wide, while the id in a room's static mesh is read as a 2-byte word.
    meshes.push_back({record.position(), record.number(f::kStaticMeshIdOffset, 4),
                      record.word(f::kStaticMeshMeshOffset), record.word(f::kStaticMeshFlagsOffset)});
  }
  return meshes;
}

}  // namespace greltix
