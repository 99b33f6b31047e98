// SPDX-License-Identifier: MIT
// readTr1Level on any bytes: the version and page count it reports are the
// file's; its sections lie inside the file, in order, without overlap, and
// tile it exactly when the file is taken for a TR1 level; then the palette
// is the palette section's bytes, all 6-bit; sectionAt agrees with the list
// at every section's edges; whether a file is a TR1 level does not depend on
// the hint, which only chooses between layouts. What names the pages'
// pixels is read from inside its sections alone: one record a whole record
// of each table at its place, each room's faces and sprites inside its mesh
// data, each mesh inside the mesh data where its pointers say, its faces
// inside it and none when it is damaged, each pointer that reaches into the
// data in exactly one mesh, each animated range inside the animated
// textures; and nothing of it for a file that is no TR1 level. The
// geometry likewise: each room's vertices after its vertex count inside its
// mesh data, a mesh's inside the mesh, none for a damaged one; one room info
// a room at its place, and the placed static meshes and the static-mesh
// table as whole records of their sections. The scene of every room drawn
// from them names only vertices its primitives have and pages the level
// has, each at a finite place.

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ReaderChecks.h"
#include "authoring/rooms/RoomScene.h"
#include "level/Tr1Format.h"
#include "level/Tr1Level.h"
#include "patch/LevelFormat.h"
#include "platform/LittleEndian.h"

namespace greltix::fuzz {
namespace {

// Reads the input once with the hint the settings select and compares the result with the raw
// bytes: first the header, then sections, palette, records, geometry and a scene built from them.
// A second reading with the opposite hint ends the run. The order matters, since the later checks
// use section bounds and sectionAt as checkSections has tested them. Many lines dereference what a
// breakRule just above them tested, so they count on that call not returning. Positions in a
// Tr1Level count from 1, so the byte at position p is file[p - 1].
constexpr const char* kReader = "readTr1Level";

// Takes an offset counted from 0, not a position, and tests no bounds, so the caller must know
// that four bytes follow it. The cast to unsigned char keeps bytes of 0x80 and above from being
// sign-extended into the higher bits. The bytes 20 01 00 00 give 0x120.
std::uint32_t wordAt(ByteView file, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(file[offset + i])} << (8 * i);
  return value;
}

std::string sectionText(const Tr1Section& section) {
  return "\"" + section.name + "\" at " + std::to_string(section.position) + ", " + std::to_string(section.length) +
         " bytes";
}

void checkHeader(ByteView file, const Tr1Level& level) {
  const auto size = static_cast<std::int64_t>(file.size());
  // Presence is tested before the value, so wordAt on the next line runs only on a file long
  // enough to hold the word. A file of three bytes must report no version.
  if (level.version.has_value() != (size >= tr1format::kVersionBytes)) breakRule(kReader, "version word presence");
  if (level.version && *level.version != wordAt(file, 0)) breakRule(kReader, "version word differs from the file's");
  // An absent version compares unequal to the constant, so a file too short for a version word
  // counts as not TR1 here without a test of its own.
  const bool tr1Version = level.version == tr1format::kVersion;
  if (level.texturePages.has_value() != (tr1Version && size >= levelformat::kHeaderBytes)) {
    breakRule(kReader, "page count presence");
  }
  if (level.texturePages && *level.texturePages != wordAt(file, levelformat::kPageCountOffset)) {
    breakRule(kReader, "page count differs from the file's");
  }
  // Without a page count this is false, so pagesEnd must then be absent too. Pages that end
  // exactly with the file still fit.
  const bool pagesFit =
      level.texturePages && levelformat::kHeaderBytes + levelformat::kPageBytes * *level.texturePages <= size;
  if (level.pagesEnd.has_value() != pagesFit)
    breakRule(kReader, "pagesEnd given although the pages do not fit, or not");
  if (level.pagesEnd) {
    const std::int64_t pagesBytes = *level.pagesEnd - levelformat::kFirstRowPosition;
    // pagesEnd is the position just past the last page byte. With no pages it equals
    // kFirstRowPosition and pagesBytes is 0.
    if (*level.pagesEnd != levelformat::kFirstRowPosition + levelformat::kPageBytes * *level.texturePages) {
      breakRule(kReader, "pagesEnd is not where the pages end");
    }
    // Three probes pin both edges: the whole range is inside, the same range one byte longer is
    // not, nor is the single byte ahead of it. With no pages the first probe is an empty range,
    // which must still count as inside.
    if (!level.inTexturePages(levelformat::kFirstRowPosition, pagesBytes) ||
        level.inTexturePages(levelformat::kFirstRowPosition, pagesBytes + 1) ||
        level.inTexturePages(levelformat::kFirstRowPosition - 1, 1)) {
      breakRule(kReader, "inTexturePages disagrees with pagesEnd");
    }
  }
}

void checkSections(ByteView file, const Tr1Level& level) {
  // One past the last position: a file of 100 bytes has positions 1 to 100 and an end of 101.
  const auto end = static_cast<std::int64_t>(file.size()) + 1;
  std::int64_t previousEnd = 1;
  for (const Tr1Section& section : level.sections) {
    // A start below the previous end catches overlap and wrong order in one comparison. A gap
    // passes here, because only a file taken for a TR1 level has to be tiled.
    if (section.length < 0 || section.position < previousEnd || section.end() > end) {
      breakRule(kReader, sectionText(section) + " lies outside the file, or before the end of the one ahead of it (" +
                             std::to_string(previousEnd) + ")");
    }
    if (level.tr1 && section.position != previousEnd) {
      breakRule(kReader, "a gap before " + sectionText(section) + " in a TR1 level");
    }
    previousEnd = section.end();
  }
  if (level.tr1 && previousEnd != end) {
    breakRule(kReader, "the sections of a TR1 level end at " + std::to_string(previousEnd) + ", the file at " +
                           std::to_string(end));
  }

  // The list is ordered and disjoint (above), so at most one section with
  // bytes holds a position; sectionAt must find exactly that one.
  std::set<std::int64_t> probes = {0, 1, end - 1, end};
  // Errors of one show at the edges, so each section is probed just before and at its start, and
  // at and just past its last byte. A section at 9 with 4 bytes adds 8, 9, 12 and 13. The set
  // drops the positions that neighbours share.
  for (const Tr1Section& section : level.sections) {
    probes.insert({section.position - 1, section.position, section.end() - 1, section.end()});
  }
  for (const std::int64_t at : probes) {
    const Tr1Section* expected = nullptr;
    for (const Tr1Section& section : level.sections) {
      // An empty section has the same position as the one that follows it without a gap, so it is
      // left out and sectionAt must not answer with it.
      if (section.length > 0 && section.holds(at)) expected = &section;
    }
    // The pointers themselves are compared, so sectionAt must return the element inside
    // level.sections and not an equal copy. Where no section has bytes, as at 0 and at end, it
    // must return null.
    if (level.sectionAt(at) != expected) {
      breakRule(kReader, "sectionAt(" + std::to_string(at) + ") gives " +
                             (level.sectionAt(at) ? sectionText(*level.sectionAt(at)) : "none") + ", the list " +
                             (expected ? sectionText(*expected) : "none"));
    }
  }
}

void checkPalette(ByteView file, const Tr1Level& level) {
  // A rejected file must say why and carry nothing else of the palette's. Warnings are allowed
  // only beside an accepted level, and this function does not look at them there.
  if (!level.tr1) {
    if (level.palettePosition || !level.warnings.empty() || level.reason.empty()) {
      breakRule(kReader, "a file that is no TR1 level has a palette, warnings or no reason");
    }
    return;
  }
  if (!level.reason.empty()) breakRule(kReader, "a TR1 level with a reason: " + level.reason);
  if (!level.palettePosition) breakRule(kReader, "a TR1 level without a palette position");
  const std::int64_t at = *level.palettePosition;
  // This must come before the colour loop, which reads the file at these positions without a
  // further test.
  if (at < 1 || at + tr1format::kPaletteBytes > static_cast<std::int64_t>(file.size()) + 1) {
    breakRule(kReader, "the palette at " + std::to_string(at) + " runs outside the file");
  }
  const Tr1Section* section = level.sectionAt(at);
  // The position has to be the section's start, not just somewhere within it, and the length has
  // to match, so that the palette and the section list cannot describe different bytes.
  if (section == nullptr || section->field != Tr1Field::Palette || section->position != at ||
      section->length != tr1format::kPaletteBytes) {
    breakRule(kReader, "the palette position is not the palette section's");
  }
  if (!level.inPalette(at, tr1format::kPaletteBytes) || level.inPalette(at, tr1format::kPaletteBytes + 1) ||
      level.inPalette(at - 1, 1)) {
    breakRule(kReader, "inPalette disagrees with the palette position");
  }
  for (std::size_t i = 0; i < level.palette.size(); ++i) {
    const Rgb6& colour = level.palette[i];
    // Three bytes a colour, after the step from position to offset: with the palette at position
    // 100, colour 2 is read from offsets 105 to 107.
    const std::size_t offset = static_cast<std::size_t>(at - 1) + 3 * i;
    const Rgb6 inFile{static_cast<std::uint8_t>(file[offset]), static_cast<std::uint8_t>(file[offset + 1]),
                      static_cast<std::uint8_t>(file[offset + 2])};
    if (!(colour == inFile)) breakRule(kReader, "palette colour " + std::to_string(i) + " is not the file's");
    for (const std::uint8_t value : {colour.red, colour.green, colour.blue}) {
      if (value > tr1format::kLargestColourValue) breakRule(kReader, "a palette value above 63 in a TR1 level");
    }
  }
}

// Fields such as RoomMeshData occur once a room, and for those this gives the first room's alone.
// Use it for tables that a level has once; the room checks collect their sections in lists
// instead. Null means that the level has no such section.
const Tr1Section* firstOf(const Tr1Level& level, Tr1Field field) {
  for (const Tr1Section& section : level.sections) {
    if (section.field == field) return &section;
  }
  return nullptr;
}

// Checks a table of fixed-size records against its section, with positionOf giving the position
// the reader stored for record i. Bytes left over after the last whole record are ignored: a
// section of 45 bytes with 20-byte records must give two, at its start and 20 bytes on.
template <typename PositionOf>
void checkRecords(const Tr1Level& level, Tr1Field field, std::int64_t recordBytes, std::size_t records,
                  PositionOf positionOf) {
  const Tr1Section* section = firstOf(level, field);
  const std::int64_t whole = section ? section->length / recordBytes : 0;
  if (static_cast<std::int64_t>(records) != whole) {
    breakRule(kReader, std::string(tr1FieldName(field)) + ": " + std::to_string(records) + " records read of " +
                           std::to_string(whole));
  }
  // Without a section the expected count is 0, so a table that passed the test above has no
  // records then, and the null section is never dereferenced.
  for (std::size_t i = 0; i < records; ++i) {
    if (positionOf(i) != section->position + static_cast<std::int64_t>(i) * recordBytes) {
      breakRule(kReader, std::string(tr1FieldName(field)) + " record " + std::to_string(i) + " not at its place");
    }
  }
}

// The end is exclusive, so a range may finish exactly where the section does. A negative size is
// refused first, as it could otherwise make a range look as if it fitted.
bool inside(std::int64_t position, std::int64_t bytes, const Tr1Section& section) {
  return bytes >= 0 && position >= section.position && position + bytes <= section.end();
}

// A face is its vertex indices and one more word, so a face with four vertices takes five words.
std::int64_t bytesOf(const Tr1Face& face) { return (face.vertexCount() + 1) * tr1format::kWordBytes; }

// The pointer is an index into the table, counted from 0. An entry cut off by the end of the table
// gives no value: pointer 2 needs room for three whole entries.
std::optional<std::uint32_t> pointerValue(ByteView file, const Tr1Section& pointers, std::int64_t pointer) {
  if ((pointer + 1) * tr1format::kMeshPointerBytes > pointers.length) return std::nullopt;
  return littleEndianAt(file, pointers.position - 1 + pointer * tr1format::kMeshPointerBytes,
                        static_cast<int>(tr1format::kMeshPointerBytes));
}

void checkTexturing(ByteView file, const Tr1Level& level) {
  const Tr1Texturing& t = level.texturing;
  if (!level.tr1) {
    if (!t.objectTextures.empty() || !t.spriteTextures.empty() || !t.spriteSequences.empty() || !t.rooms.empty() ||
        !t.meshes.empty() || !t.animatedRanges.empty()) {
      breakRule(kReader, "a file that is no TR1 level has texturing");
    }
    return;
  }
  checkRecords(level, Tr1Field::ObjectTextures, tr1format::kObjectTextureBytes, t.objectTextures.size(),
               [&](std::size_t i) { return t.objectTextures[i].position; });
  checkRecords(level, Tr1Field::SpriteTextures, tr1format::kSpriteTextureBytes, t.spriteTextures.size(),
               [&](std::size_t i) { return t.spriteTextures[i].position; });
  checkRecords(level, Tr1Field::SpriteSequences, tr1format::kSpriteSequenceBytes, t.spriteSequences.size(),
               [&](std::size_t i) { return t.spriteSequences[i].position; });
  for (const Tr1ObjectTexture& texture : t.objectTextures) {
    const Tr1PageArea area = texture.area();
    // A rectangle may touch the right or bottom edge of its page, where x + width equals the page
    // width, but must not cross it, and it covers at least one pixel each way.
    if (area.width < 1 || area.height < 1 || area.x + area.width > tr1format::kPageWidth ||
        area.y + area.height > tr1format::kPageHeight) {
      breakRule(kReader, "an object texture's rectangle leaves its page");
    }
  }

  std::vector<const Tr1Section*> roomData;
  for (const Tr1Section& section : level.sections) {
    // The sections are in file order, so the mesh data at index r belongs to room r. The
    // comparisons below rest on that pairing.
    if (section.field == Tr1Field::RoomMeshData) roomData.push_back(&section);
  }
  if (roomData.size() != t.rooms.size()) breakRule(kReader, "not one room's surfaces a room");
  for (std::size_t r = 0; r < t.rooms.size() && r < roomData.size(); ++r) {
    for (const Tr1Face& face : t.rooms[r].faces) {
      if (face.coloured || !inside(face.position, bytesOf(face), *roomData[r])) {
        breakRule(kReader, "a room face outside the room's mesh data, or coloured");
      }
    }
    for (const Tr1RoomSprite& sprite : t.rooms[r].sprites) {
      if (!inside(sprite.position, tr1format::kSpriteWords * tr1format::kWordBytes, *roomData[r])) {
        breakRule(kReader, "a room sprite outside the room's mesh data");
      }
    }
  }

  const Tr1Section* data = firstOf(level, Tr1Field::MeshData);
  const Tr1Section* pointers = firstOf(level, Tr1Field::MeshPointers);
  // Holds the pointer indices that the meshes have claimed so far. It serves both directions: no
  // pointer may be claimed twice, and after the loop every pointer that reaches the data must be
  // in it.
  std::set<std::int64_t> named;
  for (const Tr1Mesh& mesh : t.meshes) {
    if (data == nullptr || pointers == nullptr) breakRule(kReader, "a mesh without mesh data or pointers");
    // The offset counts from the start of the mesh data and the position from the start of the
    // file, so the two must differ by the section's position. A mesh that no pointer names is
    // refused.
    if (mesh.position != data->position + mesh.offset || !inside(mesh.position, mesh.length, *data) ||
        mesh.pointers.empty()) {
      breakRule(kReader, "a mesh outside the mesh data, or not where its pointers say");
    }
    if (mesh.damaged() && !mesh.faces.empty()) breakRule(kReader, "a damaged mesh with faces");
    for (const Tr1Face& face : mesh.faces) {
      // The bounds are the mesh's own, not the section's: a face that ran on into the next mesh
      // would still lie inside the mesh data.
      if (face.position < mesh.position || face.position + bytesOf(face) > mesh.position + mesh.length) {
        breakRule(kReader, "a mesh face outside its mesh");
      }
    }
    for (const std::int64_t pointer : mesh.pointers) {
      const auto value = pointerValue(file, *pointers, pointer);
      // Several pointers may hold the same offset and share a mesh. With the values 0, 40, 0,
      // pointers 0 and 2 can belong to a mesh at offset 0 and pointer 1 to one at offset 40. A
      // failed insert means that the pointer was claimed before.
      if (!value || *value != mesh.offset || !named.insert(pointer).second) {
        breakRule(kReader, "mesh pointer " + std::to_string(pointer) + " is not this mesh's, or names two");
      }
    }
  }
  const std::int64_t pointerCount = pointers ? pointers->length / tr1format::kMeshPointerBytes : 0;
  for (std::int64_t pointer = 0; pointer < pointerCount; ++pointer) {
    const auto value = pointerValue(file, *pointers, pointer);
    // The opposite direction, from the table to the meshes. With 40 bytes of mesh data a value of
    // 39 reaches it and must be claimed, while 40 lies past the end and must not be. The cast is
    // sound because checkSections has refused negative lengths.
    const bool reaches = value && data && *value < static_cast<std::uint64_t>(data->length);
    if (reaches != (named.count(pointer) > 0)) {
      breakRule(kReader, "mesh pointer " + std::to_string(pointer) + " reaches the mesh data but no mesh, or not");
    }
  }

  const Tr1Section* animated = firstOf(level, Tr1Field::AnimatedTextures);
  for (const Tr1AnimatedRange& range : t.animatedRanges) {
    // The extra word is the one stored with the textures in each range, so a range of three
    // textures takes four words.
    const auto bytes = static_cast<std::int64_t>(range.textures.size() + 1) * tr1format::kWordBytes;
    if (animated == nullptr || range.textures.empty() || !inside(range.position, bytes, *animated)) {
      breakRule(kReader, "an animated range outside the animated textures");
    }
  }
}

void checkGeometry(ByteView file, const Tr1Level& level) {
  const Tr1Geometry& g = level.geometry;
  if (!level.tr1) {
    if (!g.rooms.empty() || !g.staticMeshes.empty()) breakRule(kReader, "a file that is no TR1 level has geometry");
    return;
  }
  checkRecords(level, Tr1Field::StaticMeshes, tr1format::kStaticMeshBytes, g.staticMeshes.size(),
               [&](std::size_t i) { return g.staticMeshes[i].position; });
  // Three lists side by side, each with one entry a room in file order, so that index r means the
  // same room in all of them.
  std::vector<const Tr1Section*> infos, placed, roomData;
  for (const Tr1Section& section : level.sections) {
    if (section.field == Tr1Field::RoomInfo) infos.push_back(&section);
    if (section.field == Tr1Field::RoomStaticMeshes) placed.push_back(&section);
    if (section.field == Tr1Field::RoomMeshData) roomData.push_back(&section);
  }
  if (g.rooms.size() != infos.size() || placed.size() != infos.size()) {
    breakRule(kReader, "not one room placement a room");
  }
  for (std::size_t r = 0; r < g.rooms.size() && r < infos.size() && r < placed.size(); ++r) {
    const Tr1RoomPlacement& room = g.rooms[r];
    // Of the info's values only x, its first word, is compared with the file; the others are
    // covered just by the position. The cast turns the raw word into a signed coordinate, so FF FF
    // FF FF is -1.
    if (room.room != static_cast<std::int32_t>(r) || room.info.position != infos[r]->position ||
        room.info.x != static_cast<std::int32_t>(wordAt(file, static_cast<std::size_t>(infos[r]->position - 1)))) {
      breakRule(kReader, "room " + std::to_string(r) + "'s info is not its section's");
    }
    const std::int64_t whole = placed[r]->length / tr1format::kRoomStaticMeshBytes;
    if (static_cast<std::int64_t>(room.staticMeshes.size()) != whole) {
      breakRule(kReader, "room " + std::to_string(r) + ": not every placed static mesh read");
    }
    for (std::size_t i = 0; i < room.staticMeshes.size(); ++i) {
      if (room.staticMeshes[i].position !=
          placed[r]->position + static_cast<std::int64_t>(i) * tr1format::kRoomStaticMeshBytes) {
        breakRule(kReader, "a placed static mesh not at its place");
      }
    }
  }
  const Tr1Texturing& t = level.texturing;
  for (std::size_t r = 0; r < t.rooms.size() && r < roomData.size(); ++r) {
    const std::size_t vertices = t.rooms[r].vertices.size();
    // The mesh data opens with the vertex count, one word, and the vertices follow it. Even with
    // no vertices the section must hold that word, so this test also covers the read of the count
    // below.
    const std::int64_t bytes =
        tr1format::kWordBytes + static_cast<std::int64_t>(vertices) * tr1format::kRoomVertexBytes;
    if (bytes > roomData[r]->length) breakRule(kReader, "room vertices past the room's mesh data");
    const auto count = signed16At(file, roomData[r]->position - 1);
    // Faces refer to vertices by index, so once faces were read the vertices must be as many as
    // the count says. Without faces the two may differ, for instance where the count is negative.
    if (!t.rooms[r].faces.empty() && count != static_cast<std::int64_t>(vertices)) {
      breakRule(kReader, "a room with faces whose vertices are not its vertex count's");
    }
  }
  for (const Tr1Mesh& mesh : t.meshes) {
    if (mesh.damaged() && !mesh.vertices.empty()) breakRule(kReader, "a damaged mesh with vertices");
    if (!mesh.damaged() && static_cast<std::int64_t>(mesh.vertices.size()) != mesh.vertexCount) {
      breakRule(kReader, "a mesh whose vertices are not its vertex count's");
    }
    // The vertices start behind the mesh's centre, radius and count, so those bytes belong to the
    // space needed. The comparison is skipped without vertices, since a damaged mesh may be
    // shorter than this header.
    const std::int64_t bytes = tr1format::kMeshCentreBytes + tr1format::kMeshRadiusBytes + tr1format::kMeshCountBytes +
                               static_cast<std::int64_t>(mesh.vertices.size()) * tr1format::kMeshVertexBytes;
    if (!mesh.vertices.empty() && bytes > mesh.length) breakRule(kReader, "mesh vertices outside their mesh");
  }
}

// Runs the scene builder on every room at once, to show that what the reader accepted can also be
// drawn. A file that is no TR1 level has no rooms to build from and is passed over.
void checkScene(const Tr1Level& level) {
  if (!level.tr1) return;
  std::vector<std::int32_t> rooms;
  for (std::size_t r = 0; r < level.geometry.rooms.size(); ++r) rooms.push_back(static_cast<std::int32_t>(r));
  const authoring::RoomScene scene = authoring::buildRoomScene(level, level.palette, rooms);
  if (scene.nodes.size() != rooms.size() || scene.rooms.size() != rooms.size()) {
    breakRule(kReader, "the scene has not one node a room");
  }
  for (const std::int64_t page : scene.pages) {
    // Pages count from 0, so the page count itself is already too high. An absent count is taken
    // as 0, and then no page at all may appear.
    if (page < 0 || page >= level.texturePages.value_or(0)) breakRule(kReader, "the scene draws from a missing page");
  }
  for (const authoring::SceneMesh& mesh : scene.meshes) {
    for (const authoring::ScenePrimitive& primitive : mesh.primitives) {
      // Each three indices make one triangle, so a remainder would leave a triangle incomplete.
      if (primitive.indices.size() % 3 != 0) breakRule(kReader, "a primitive's indices are no triangles");
      for (const std::uint32_t index : primitive.indices) {
        if (index >= primitive.vertices.size()) breakRule(kReader, "a scene index past its primitive's vertices");
      }
      for (const authoring::SceneVertex& vertex : primitive.vertices) {
        for (const float value : vertex.position) {
          // Refuses infinities and NaN, which comparisons with a range could let through.
          if (!std::isfinite(value)) breakRule(kReader, "a scene vertex at no finite place");
        }
      }
    }
  }
}

}  // namespace

// Entry point for one input. Bit 0 of the first settings byte sets the moved-palette flag and bit
// 1 gives a .tub file name, so a value of 3 supplies both and 0 an empty hint. The other settings
// are not used here.
void checkTr1Reading(ByteView file, const Settings& settings) {
  Tr1Hint hint;
  hint.paletteMoved = (settings[0] & 1) != 0;
  if ((settings[0] & 2) != 0) hint.fileName = "LEVEL1.tub";
  const Tr1Level level = readTr1Level(file, hint);
  checkHeader(file, level);
  checkSections(file, level);
  checkPalette(file, level);
  checkTexturing(file, level);
  checkGeometry(file, level);
  checkScene(level);

  // Negates the preference that flag and name amount to together. The name is left empty so that
  // the flag alone carries the opposite wish.
  const Tr1Hint opposite{{}, !hint.prefersPaletteMoved()};
  const Tr1Level other = readTr1Level(file, opposite);
  if (other.tr1 != level.tr1) breakRule(kReader, "the hint decides whether the file is a TR1 level");
  // The two readings may settle on different layouts, and then their sections may differ as well.
  // Only when both chose the same layout must the lists be equal.
  if (other.layout == level.layout && other.sections != level.sections) {
    breakRule(kReader, "the same layout read twice gives other sections");
  }
}

}  // namespace greltix::fuzz
