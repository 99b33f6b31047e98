// SPDX-License-Identifier: MIT
#include "support/Tr1LevelBuilder.h"

#include <gtest/gtest.h>

namespace greltix::test {

namespace {

// "room0.Portals" is the counted name; its count is "room0.NumPortals".
std::string countName(const std::string& name) {
  // Only the part after the last dot gets the prefix; without a dot "Boxes" becomes "NumBoxes".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "Num" + name : name.substr(0, dot + 1) + "Num" + name.substr(dot + 1);
}

// Appends to the level's bytes and notes under each name the size reached so far, which is the
// offset of what comes next. Calls must therefore come in file order, and a name must be marked
// before its bytes are written. It keeps a reference, so the level has to outlive it.
class Writer {
 public:
  explicit Writer(BuiltLevel& level) : level_(level) {}

  void mark(const std::string& name) { level_.offsets[name] = level_.bytes.size(); }

  // Low byte first: 0x1234 in 2 bytes gives 34 12. Bits above `width` bytes are dropped.
  void number(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) level_.bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void field(const std::string& name, std::uint64_t value, int width) {
    mark(name);
    number(value, width);
  }
  void zeros(const std::string& name, std::uint64_t bytes) {
    // Marked even when no bytes follow, so an empty field can still be looked up by name.
    mark(name);
    level_.bytes.append(bytes, '\0');
  }
  /// A count of `width` bytes, then that many zero records.
  void counted(const std::string& name, std::uint64_t count, std::uint64_t recordBytes, int width = 4) {
    // For "room0.Portals" with count 1, record size 32 and width 2 this writes 2 + 32 bytes and
    // notes both "room0.NumPortals" and "room0.Portals".
    field(countName(name), count, width);
    zeros(name, count * recordBytes);
  }

  // Writes one room in file order. Vertices and static meshes come from their record lists when
  // these are not empty, and then the plain counts are ignored; faces and sprites keep their
  // counts and take from their lists what is there.
  void room(std::size_t index, const RoomCounts& room) {
    const std::string r = "room" + std::to_string(index) + ".";
    mark(r + "Info");
    for (const std::int32_t value : room.info) number(static_cast<std::uint32_t>(value), 4);
    const std::uint64_t vertices = room.vertexRecords.empty() ? room.vertices : room.vertexRecords.size();
    // Must agree with what is written below: one word for each of the four counts, 4 a vertex, 5 a
    // rectangle (four indices and a texture), 4 a triangle, 2 a sprite. The default room gives 4 +
    // 16 + 5 = 25 words, or 50 bytes.
    const std::uint64_t words =
        4 + 4u * vertices + 5u * room.rectangles + 4u * room.triangles + 2u * room.sprites + room.slackWords;
    field(r + "NumDataWords", words, 4);
    mark(r + "Data");
    number(vertices, 2);
    // Taken after the count, so it points at the first vertex, while "Data" points at the count
    // itself.
    level_.records[r + "Vertices"] = level_.bytes.size();
    if (room.vertexRecords.empty()) level_.bytes.append(8u * vertices, '\0');
    for (const RoomVertexRecord& v : room.vertexRecords) {
      for (const std::int16_t value : {v.x, v.y, v.z, v.light}) number(static_cast<std::uint16_t>(value), 2);
    }
    list(r + "Rectangles", room.rectangles, 4, room.rectangleTextures, room.faceVertices, 0);
    // Triangles go on in `faceVertices` where the rectangles stop: with 2 rectangles the first
    // triangle takes entry 2.
    list(r + "Triangles", room.triangles, 3, room.triangleTextures, room.faceVertices, room.rectangles);
    std::vector<FaceVertices> spriteVertices;
    // Wraps each index as a face whose other corners are 0, so that list() can serve sprites too;
    // with one corner it reads just the first.
    for (const std::uint16_t v : room.spriteVertices) spriteVertices.push_back({v});
    list(r + "Sprites", room.sprites, 1, room.spriteTextures, spriteVertices, 0);
    level_.bytes.append(2u * room.slackWords, '\0');
    counted(r + "Portals", room.portals, 32, 2);
    field(r + "NumZsectors", room.zSectors, 2);
    field(r + "NumXsectors", room.xSectors, 2);
    mark(r + "Sectors");
    // Each sector takes 8 bytes, 32 for the default 2 x 2. The explicit length in the literal is
    // needed because it holds zero bytes, which would otherwise end the string at once.
    for (int s = 0; s < room.zSectors * room.xSectors; ++s) {
      // floor data 0, box 0xFFFF, room below 255, floor 0, room above 255, ceiling 0
      level_.bytes += ByteString("\0\0\xFF\xFF\xFF\0\xFF\0", 8);
    }
    field(r + "AmbientIntensity", 0, 2);
    counted(r + "Lights", room.lights, 18, 2);
    if (room.staticMeshRecords.empty()) {
      counted(r + "StaticMeshes", room.staticMeshes, 18, 2);
    } else {
      field(r + "NumStaticMeshes", room.staticMeshRecords.size(), 2);
      mark(r + "StaticMeshes");
      // Three 4-byte and three 2-byte values make 18 bytes, the same record size as the zero
      // records above.
      for (const RoomStaticMeshRecord& m : room.staticMeshRecords) {
        for (const std::int32_t value : {m.x, m.y, m.z}) number(static_cast<std::uint32_t>(value), 4);
        for (const std::uint16_t value : {m.rotation, m.intensity, m.id}) number(value, 2);
      }
    }
    field(r + "AlternateRoom", 0xFFFF, 2);
    field(r + "Flags", 0, 2);
  }

  /// A count, then records of `corners` vertex indices and a texture word
  /// each; the indices from `vertices`, from its entry `first` on, where it has them.
  void list(const std::string& name, std::uint16_t count, std::size_t corners,
            const std::vector<std::uint16_t>& textures, const std::vector<FaceVertices>& vertices, std::size_t first) {
    number(count, 2);
    level_.records[name] = level_.bytes.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Faces beyond the given indices get zeros, as do texture words beyond the given ones, so a
      // test may describe just the first few.
      const FaceVertices face = first + i < vertices.size() ? vertices[first + i] : FaceVertices{};
      for (std::size_t c = 0; c < corners; ++c) number(face[c], 2);
      number(i < textures.size() ? textures[i] : 0, 2);
    }
  }

  /// A count, then the records' bytes.
  void records(const std::string& name, std::uint64_t count, const ByteString& bytes) {
    // The count is passed separately because it is not tied to the byte length: mesh data counts
    // 16-bit words, the tables count records.
    field(countName(name), count, 4);
    mark(name);
    level_.bytes += bytes;
  }

  void palette() {
    mark("Palette");
    for (int i = 0; i < 768; ++i) level_.bytes += static_cast<char>(i % 64);
  }

 private:
  BuiltLevel& level_;
};

// The same byte order as Writer::number, but into a separate string, for records that are built
// before their count is written.
void append(ByteString& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

ObjectTextureRecord rectangleTexture(std::uint16_t page, int x, int y, int width, int height, std::uint16_t attribute) {
  const auto corner = [](int cx, int cy, bool farX, bool farY) {
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(farX ? 255 : 1), static_cast<std::uint8_t>(cx),
                                       static_cast<std::uint8_t>(farY ? 255 : 1), static_cast<std::uint8_t>(cy)};
  };
  // The far edges are inclusive: x 10 and width 16 give right 25. Coordinates are stored in one
  // byte, so right and bottom must stay within 255.
  const int right = x + width - 1, bottom = y + height - 1;
  return {attribute,
          page,
          {corner(x, y, false, false), corner(right, y, true, false), corner(right, bottom, true, true),
           corner(x, bottom, false, true)}};
}

ObjectTextureRecord triangleTexture(std::uint16_t page, std::array<std::array<int, 2>, 3> corners,
                                    std::uint16_t attribute) {
  ObjectTextureRecord texture{attribute, page, {}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    texture.corners[i] = {1, static_cast<std::uint8_t>(corners[i][0]), 1, static_cast<std::uint8_t>(corners[i][1])};
  }
  return texture;
}

// Called both for the mesh data and, when no pointers are given, for the size that places the next
// mesh. An empty mesh is 10 bytes of header, two 2-byte counts and four 2-byte list counts: 22
// bytes.
ByteString meshBytes(const MeshContent& mesh) {
  ByteString out;
  append(out, 0, 6);  // centre
  append(out, 0, 4);  // collision radius
  if (mesh.vertexRecords.empty()) {
    append(out, static_cast<std::uint16_t>(mesh.vertices), 2);
    // A negative count is written as it stands but brings no vertex bytes.
    out.append(6u * static_cast<std::size_t>(std::max<int>(mesh.vertices, 0)), '\0');
  } else {
    append(out, mesh.vertexRecords.size(), 2);
    for (const auto& vertex : mesh.vertexRecords) {
      for (const std::int16_t value : vertex) append(out, static_cast<std::uint16_t>(value), 2);
    }
  }
  append(out, static_cast<std::uint16_t>(mesh.normals), 2);
  // The sign chooses the record: 5 gives five normals of 6 bytes, 30 in all, and -5 gives five
  // light values of 2 bytes, 10 in all.
  out.append(
      mesh.normals >= 0 ? 6u * static_cast<std::size_t>(mesh.normals) : 2u * static_cast<std::size_t>(-mesh.normals),
      '\0');
  // This order is the order in the file, and also the one in which `faceVertices` is used up.
  const std::pair<const std::vector<std::uint16_t>*, std::size_t> lists[] = {{&mesh.texturedRectangles, 4},
                                                                             {&mesh.texturedTriangles, 3},
                                                                             {&mesh.colouredRectangles, 4},
                                                                             {&mesh.colouredTriangles, 3}};
  // Runs on across all four lists: after 2 textured rectangles the first textured triangle takes
  // entry 2.
  std::size_t face = 0;
  for (const auto& [faces, corners] : lists) {
    append(out, faces->size(), 2);
    for (const std::uint16_t last : *faces) {
      const FaceVertices vertices = face < mesh.faceVertices.size() ? mesh.faceVertices[face] : FaceVertices{};
      ++face;
      for (std::size_t c = 0; c < corners; ++c) append(out, vertices[c], 2);
      append(out, last, 2);
    }
  }
  return out;
}

std::size_t BuiltLevel::at(const std::string& name) const {
  // Records are looked up first, so they win if a name is in both maps.
  if (const auto record = records.find(name); record != records.end()) return record->second;
  const auto found = offsets.find(name);
  if (found == offsets.end()) {
    ADD_FAILURE() << "the built level has no field " << name;
    // ADD_FAILURE does not stop the test, so a value still has to be returned.
    return 0;
  }
  return found->second;
}

void BuiltLevel::put(const std::string& name, std::size_t delta, ByteView replacement) {
  // Replaces as many bytes as it is given, so within the file the length and all noted offsets
  // stay valid.
  bytes.replace(at(name) + delta, replacement.size(), replacement);
}

void BuiltLevel::putNumber(const std::string& name, std::uint32_t value, int width) {
  ByteString little;
  for (int i = 0; i < width; ++i) little += static_cast<char>((value >> (8 * i)) & 0xFF);
  put(name, 0, little);
}

// The order of the calls is the file layout. Where a table has a record list, a non-empty list
// replaces the plain count; otherwise that many zero records are written.
BuiltLevel buildTr1Level(const LevelCounts& c) {
  BuiltLevel level;
  Writer w(level);
  w.field("Version", c.version, 4);
  w.field("NumTextiles", c.texturePages, 4);
  w.mark("Textiles");
  // The high bit keeps every byte between 0x80 and 0xFE. The pattern repeats after 127 bytes,
  // which does not divide 65536, so page 0 starts with 0x80 and page 1 with 0x9C.
  for (std::uint64_t i = 0; i < 65536ull * c.texturePages; ++i) level.bytes += static_cast<char>(0x80 | (i * 7 % 127));
  w.field("Unused", 0, 4);
  w.field("NumRooms", c.rooms.size(), 2);
  for (std::size_t r = 0; r < c.rooms.size(); ++r) w.room(r, c.rooms[r]);
  w.counted("FloorData", c.floorData, 2);
  if (c.meshes.empty()) {
    w.counted("MeshData", c.meshData, 2);
  } else {
    ByteString data;
    std::vector<std::size_t> meshOffsets;
    for (const MeshContent& mesh : c.meshes) {
      meshOffsets.push_back(data.size());
      data += meshBytes(mesh);
    }
    data.append(2u * c.meshData, '\0');
    // Taken before the field is written; the 4 skips its count, so that `start` is where the data
    // will begin.
    const std::size_t start = level.bytes.size() + 4;
    // The count is in 16-bit words. Everything meshBytes writes is an even number of bytes, so
    // halving loses nothing.
    w.records("MeshData", data.size() / 2, data);
    for (std::size_t m = 0; m < meshOffsets.size(); ++m) {
      level.records["mesh" + std::to_string(m)] = start + meshOffsets[m];
    }
  }
  // Given pointers are written as they are, even without meshes; meshes alone get computed ones;
  // with neither, `meshPointers` zero entries are written.
  if (!c.meshPointerValues.empty() || !c.meshes.empty()) {
    std::vector<std::uint32_t> pointers = c.meshPointerValues;
    if (pointers.empty()) {
      std::uint32_t offset = 0;
      for (const MeshContent& mesh : c.meshes) {
        pointers.push_back(offset);
        // Offsets are in bytes from the start of the mesh data: two empty meshes get 0 and 22.
        offset += static_cast<std::uint32_t>(meshBytes(mesh).size());
      }
    }
    ByteString bytes;
    for (const std::uint32_t pointer : pointers) append(bytes, pointer, 4);
    w.records("MeshPointers", pointers.size(), bytes);
  } else {
    w.counted("MeshPointers", c.meshPointers, 4);
  }
  w.counted("Animations", c.animations, 32);
  w.counted("StateChanges", c.stateChanges, 6);
  w.counted("AnimDispatches", c.animDispatches, 8);
  w.counted("AnimCommands", c.animCommands, 2);
  w.counted("MeshTrees", c.meshTrees, 4);
  w.counted("Frames", c.frames, 2);
  w.counted("Models", c.models, 18);
  if (c.staticMeshRecords.empty()) {
    w.counted("StaticMeshes", c.staticMeshes, 32);
  } else {
    ByteString bytes;
    // 4 + 2 + 24 + 2 bytes, the 32 of a zero record.
    for (const StaticMeshRecord& mesh : c.staticMeshRecords) {
      append(bytes, mesh.id, 4);
      append(bytes, mesh.mesh, 2);
      bytes.append(24, '\0');  // visibility and collision boxes
      append(bytes, mesh.flags, 2);
    }
    w.records("StaticMeshes", c.staticMeshRecords.size(), bytes);
  }
  if (c.objectTextureRecords.empty()) {
    w.counted("ObjectTextures", c.objectTextures, 20);
  } else {
    ByteString bytes;
    for (const ObjectTextureRecord& texture : c.objectTextureRecords) {
      append(bytes, texture.attribute, 2);
      append(bytes, texture.page, 2);
      for (const auto& corner : texture.corners) {
        for (const std::uint8_t b : corner) bytes += static_cast<char>(b);
      }
    }
    w.records("ObjectTextures", c.objectTextureRecords.size(), bytes);
  }
  if (c.spriteTextureRecords.empty()) {
    w.counted("SpriteTextures", c.spriteTextures, 16);
  } else {
    ByteString bytes;
    for (const SpriteTextureRecord& sprite : c.spriteTextureRecords) {
      append(bytes, sprite.page, 2);
      bytes += static_cast<char>(sprite.x);
      bytes += static_cast<char>(sprite.y);
      // Width 16 gives 16 x 256 + 255 = 4351, stored as FF 10. Widths and heights above 255 do not
      // fit in the 2 bytes.
      append(bytes, static_cast<std::uint32_t>(sprite.width) * 256 + 255, 2);
      append(bytes, static_cast<std::uint32_t>(sprite.height) * 256 + 255, 2);
      bytes.append(8, '\0');  // left, top, right, bottom
    }
    w.records("SpriteTextures", c.spriteTextureRecords.size(), bytes);
  }
  if (c.spriteSequenceRecords.empty()) {
    w.counted("SpriteSequences", c.spriteSequences, 8);
  } else {
    ByteString bytes;
    for (const SpriteSequenceRecord& sequence : c.spriteSequenceRecords) {
      append(bytes, static_cast<std::uint32_t>(sequence.object), 4);
      // Count 3 is stored as 0xFFFD, the 16-bit form of -3.
      append(bytes, static_cast<std::uint16_t>(-sequence.count), 2);
      append(bytes, static_cast<std::uint16_t>(sequence.first), 2);
    }
    w.records("SpriteSequences", c.spriteSequenceRecords.size(), bytes);
  }
  // Together with the opposite test after the light map this writes the palette exactly once.
  // Moving it shifts the fields from the cameras to the light map by 768 bytes.
  if (c.paletteMoved) w.palette();
  w.counted("Cameras", c.cameras, 16);
  w.counted("SoundSources", c.soundSources, 16);
  w.counted("Boxes", c.boxes, 20);
  w.counted("Overlaps", c.overlaps, 2);
  w.zeros("Zones", 12ull * c.boxes);
  if (c.animatedRanges.empty()) {
    w.counted("AnimatedTextures", c.animatedTextures, 2);
  } else {
    ByteString words;
    append(words, c.animatedRanges.size(), 2);
    for (const auto& range : c.animatedRanges) {
      // The length is stored less one, so a range needs at least one texture. The single range 5,
      // 6, 7 gives the words 1, 2, 5, 6, 7, and the field's count is 5.
      append(words, range.size() - 1, 2);
      for (const std::uint16_t texture : range) append(words, texture, 2);
    }
    w.records("AnimatedTextures", words.size() / 2, words);
  }
  w.counted("Entities", c.entities, 22);
  w.mark("LightMap");
  // Values run from 64 to 255 and then start again.
  for (int i = 0; i < 8192; ++i) level.bytes += static_cast<char>(64 + i % 192);
  if (!c.paletteMoved) w.palette();
  w.counted("CinematicFrames", c.cinematicFrames, 16, 2);
  w.counted("DemoData", c.demoData, 1, 2);
  w.mark("SoundMap");
  level.bytes.append(512, '\xFF');
  w.counted("SoundDetails", c.soundDetails, 8);
  w.counted("Samples", c.samples, 1);
  w.counted("SampleIndices", c.sampleIndices, 4);
  // Must stay the last call, since this offset stands for the file length.
  w.mark("end");
  return level;
}

}  // namespace greltix::test
