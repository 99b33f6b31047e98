/*
 * Turns a set of counts into the bytes of a level, front to back, noting where each named field
 * starts. A Writer appends to the BuiltLevel it refers to, and buildTr1Level calls it in file
 * order, since a field's offset is simply the byte length at the moment it is marked. Tests then
 * look a field up by name and overwrite its bytes in place to make damaged or unusual levels.
 */
#include "support/Tr1LevelBuilder.h"

#include <gtest/gtest.h>

namespace greltix::test {

namespace {

// "room0.Portals" is the counted name; its count is "room0.NumPortals".
std::string countName(const std::string& name) {
  // Without a dot the whole name takes the prefix: "Models" gives "NumModels".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "Num" + name : name.substr(0, dot + 1) + "Num" + name.substr(dot + 1);
}

class Writer {
 public:
  explicit Writer(BuiltLevel& level) : level_(level) {}

  // Must run before the field's bytes are appended. A name marked twice keeps the later offset,
  // which is why room fields carry a "room0." style prefix.
  void mark(const std::string& name) { level_.offsets[name] = level_.bytes.size(); }

  // Low byte first; bits of the value above `width` bytes are dropped.
  void number(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) level_.bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void field(const std::string& name, std::uint64_t value, int width) {
    mark(name);
    number(value, width);
  }
  // With 0 bytes the name is still marked, so an empty section can be looked up and shares its
  // offset with whatever follows.
  void zeros(const std::string& name, std::uint64_t bytes) {
    mark(name);
    level_.bytes.append(bytes, '\0');
  }
  /// A count of `width` bytes, then that many zero records.
  void counted(const std::string& name, std::uint64_t count, std::uint64_t recordBytes, int width = 4) {
    field(countName(name), count, width);
    zeros(name, count * recordBytes);
  }

  void room(std::size_t index, const RoomCounts& room) {
    const std::string r = "room" + std::to_string(index) + ".";
    zeros(r + "Info", 16);
    // Counted in 16-bit words, and must match the bytes appended below: 4 words for the four
    // counts, then 4, 5, 4 and 2 per record. The default room gives 4 + 16 + 5 = 25 words, or 50
    // bytes.
    const std::uint64_t words =
        4 + 4u * room.vertices + 5u * room.rectangles + 4u * room.triangles + 2u * room.sprites + room.slackWords;
    field(r + "NumDataWords", words, 4);
    mark(r + "Data");
    number(room.vertices, 2);
    level_.bytes.append(8u * room.vertices, '\0');
    number(room.rectangles, 2);
    level_.bytes.append(10u * room.rectangles, '\0');
    number(room.triangles, 2);
    level_.bytes.append(8u * room.triangles, '\0');
    number(room.sprites, 2);
    level_.bytes.append(4u * room.sprites + 2u * room.slackWords, '\0');
    counted(r + "Portals", room.portals, 32, 2);
    field(r + "NumZsectors", room.zSectors, 2);
    field(r + "NumXsectors", room.xSectors, 2);
    mark(r + "Sectors");
    for (int s = 0; s < room.zSectors * room.xSectors; ++s) {
      // floor data 0, box 0xFFFF, room below 255, floor 0, room above 255, ceiling 0
      level_.bytes += ByteString("\0\0\xFF\xFF\xFF\0\xFF\0", 8);
    }
    field(r + "AmbientIntensity", 0, 2);
    counted(r + "Lights", room.lights, 18, 2);
    counted(r + "StaticMeshes", room.staticMeshes, 18, 2);
    field(r + "AlternateRoom", 0xFFFF, 2);
    field(r + "Flags", 0, 2);
  }

  void palette() {
    mark("Palette");
    for (int i = 0; i < 768; ++i) level_.bytes += static_cast<char>(i % 64);
  }

 private:
  BuiltLevel& level_;
};

}  // namespace

// The failure does not stop the test, so a put with an unknown name goes on to write from the
// start of the file.
std::size_t BuiltLevel::at(const std::string& name) const {
  const auto found = offsets.find(name);
  if (found == offsets.end()) {
    ADD_FAILURE() << "the built level has no field " << name;
    return 0;
  }
  return found->second;
}

// Swaps in as many bytes as it removes, so later offsets stay valid while the range lies within
// the level.
void BuiltLevel::put(const std::string& name, std::size_t delta, ByteView replacement) {
  bytes.replace(at(name) + delta, replacement.size(), replacement);
}

// Changes only the number: a new count leaves its records as they were. `width` may be at most 4,
// the size of `value`.
void BuiltLevel::putNumber(const std::string& name, std::uint32_t value, int width) {
  ByteString little;
  for (int i = 0; i < width; ++i) little += static_cast<char>((value >> (8 * i)) & 0xFF);
  put(name, 0, little);
}

BuiltLevel buildTr1Level(const LevelCounts& c) {
  BuiltLevel level;
  Writer w(level);
  w.field("Version", c.version, 4);
  w.field("NumTextiles", c.texturePages, 4);
  w.mark("Textiles");
  // Bytes run from 128 to 254. The 64-bit constant keeps the product from wrapping at large page
  // counts.
  for (std::uint64_t i = 0; i < 65536ull * c.texturePages; ++i) level.bytes += static_cast<char>(0x80 | (i * 7 % 127));
  w.field("Unused", 0, 4);
  w.field("NumRooms", c.rooms.size(), 2);
  for (std::size_t r = 0; r < c.rooms.size(); ++r) w.room(r, c.rooms[r]);
  w.counted("FloorData", c.floorData, 2);
  w.counted("MeshData", c.meshData, 2);
  w.counted("MeshPointers", c.meshPointers, 4);
  w.counted("Animations", c.animations, 32);
  w.counted("StateChanges", c.stateChanges, 6);
  w.counted("AnimDispatches", c.animDispatches, 8);
  w.counted("AnimCommands", c.animCommands, 2);
  w.counted("MeshTrees", c.meshTrees, 4);
  w.counted("Frames", c.frames, 2);
  w.counted("Models", c.models, 18);
  w.counted("StaticMeshes", c.staticMeshes, 32);
  w.counted("ObjectTextures", c.objectTextures, 20);
  w.counted("SpriteTextures", c.spriteTextures, 16);
  w.counted("SpriteSequences", c.spriteSequences, 8);
  if (c.paletteMoved) w.palette();
  w.counted("Cameras", c.cameras, 16);
  w.counted("SoundSources", c.soundSources, 16);
  w.counted("Boxes", c.boxes, 20);
  w.counted("Overlaps", c.overlaps, 2);
  // Has no count of its own; its size follows from the boxes.
  w.zeros("Zones", 12ull * c.boxes);
  w.counted("AnimatedTextures", c.animatedTextures, 2);
  w.counted("Entities", c.entities, 22);
  w.mark("LightMap");
  for (int i = 0; i < 8192; ++i) level.bytes += static_cast<char>(64 + i % 192);
  if (!c.paletteMoved) w.palette();
  w.counted("CinematicFrames", c.cinematicFrames, 16, 2);
  w.counted("DemoData", c.demoData, 1, 2);
  w.mark("SoundMap");
  level.bytes.append(512, '\xFF');
  w.counted("SoundDetails", c.soundDetails, 8);
  w.counted("Samples", c.samples, 1);
  w.counted("SampleIndices", c.sampleIndices, 4);
  w.mark("end");
  return level;
}

}  // namespace greltix::test
