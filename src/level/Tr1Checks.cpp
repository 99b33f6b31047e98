// SPDX-License-Identifier: MIT
#include "level/Tr1Checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "level/Tr1Format.h"
#include "platform/LittleEndian.h"

namespace greltix {

namespace {

namespace f = tr1format;

// Turns the sections, texturing and geometry read from a Tomb Raider 1 level into warning texts,
// by testing counts, indices and pointers against what the level holds. The Checker's constructor
// files the sections by field and room; its run reads the two shared counts and then calls the
// checks in turn. Some checks read raw records from the file through their sections, others walk
// the parsed faces, sprites, meshes and static meshes. They report to one Findings, which keeps a
// single text for each kind of check and counts the rest. Positions are 1-based, in the sections
// and in the messages.
std::string number(std::int64_t value) { return std::to_string(value); }

/// "1 box", "3 boxes".
std::string counted(std::int64_t n, const char* one, const char* many) {
  return number(n) + " " + (n == 1 ? one : many);
}

// The values index the array in Findings, so their order is the order of the warnings. Count must
// stay last, as it gives the array its size.
enum class Check : std::uint8_t {
  PageCount,
  RoomCount,
  Unused,
  EmptySectorGrid,
  PortalRoom,
  AlternateRoom,
  FloorDataIndex,
  BoxIndex,
  RoomBelow,
  RoomAbove,
  ObjectTexturePage,
  ObjectTextureAttribute,
  SpriteTexturePage,
  OddMeshPointer,
  MeshPointerBeyond,
  MeshDamaged,
  RoomFaceTexture,
  MeshFaceTexture,
  RoomSpriteTexture,
  SpriteSequenceTexture,
  SampleIndexOrder,
  SampleIndexBeyond,
  SampleIndexNotRiff,
  SoundMapEntry,
  AnimatedTextureWords,
  AnimatedTextureIndex,
  RoomFaceVertex,
  MeshFaceVertex,
  RoomSpriteVertex,
  RoomStaticMeshId,
  StaticMeshPointer,
  PaletteColourZero,
  Count,
};

/// One warning a check, with the first case found and how many followed it.
class Findings {
 public:
  // The count rises with every call, but the text is kept from the first call alone. Callers build
  // the text either way.
  void add(Check check, std::string text) {
    Finding& finding = findings_[static_cast<std::size_t>(check)];
    if (finding.count++ == 0) finding.first = std::move(text);
  }

  // Goes through the checks in enum order, whatever order they ran in, and leaves out those
  // without a finding. Three bad portals give the text of the first followed by " (and 2 more like
  // it)".
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Finding& finding : findings_) {
      if (finding.count == 0) continue;
      out.push_back(finding.count == 1 ? finding.first
                                       : finding.first + " (and " + number(finding.count - 1) + " more like it)");
    }
    return out;
  }

 private:
  struct Finding {
    std::int64_t count = 0;
    std::string first;
  };
  std::array<Finding, static_cast<std::size_t>(Check::Count)> findings_{};
};

// The number of fields from RoomInfo to RoomFlags, both included. It holds as long as the room
// fields lie together in Tr1Field between these two, since a field's distance from RoomInfo is its
// column in a row of rooms_.
constexpr std::size_t kRoomFields =
    static_cast<std::size_t>(Tr1Field::RoomFlags) - static_cast<std::size_t>(Tr1Field::RoomInfo) + 1;

class Checker {
 public:
  // Stores pointers to the caller's sections and references to the texturing and geometry, so
  // these must outlive the Checker.
  Checker(ByteView file, const std::vector<Tr1Section>& sections, const Tr1Texturing& texturing,
          const Tr1Geometry& geometry)
      : file_(file), texturing_(texturing), geometry_(geometry) {
    for (const Tr1Section& section : sections) {
      if (isRoomField(section.field)) {
        // A negative index names no room and would become a huge row number in the cast below.
        if (section.index < 0) continue;
        const auto room = static_cast<std::size_t>(section.index);
        // Rows are added up to the highest room index met, so the sections may come in any order.
        // If room 4 comes first, rows 0 to 4 appear, and their fields stay null until a section
        // fills them.
        if (rooms_.size() <= room) rooms_.resize(room + 1);
        rooms_[room][static_cast<std::size_t>(section.field) - static_cast<std::size_t>(Tr1Field::RoomInfo)] = &section;
      } else {
        // If a field outside the rooms occurs twice, its first section is kept.
        level_.try_emplace(section.field, &section);
      }
    }
  }

  // The two counts must be read before the checks, which compare against them. The order of the
  // calls does not set the order of the warnings; within one kind, though, the case found first is
  // the one quoted.
  std::vector<std::string> run() {
    pages_ = value(Tr1Field::TexturePageCount);
    roomCount_ = value(Tr1Field::RoomCount);
    checkPlausibility();
    // Goes through the rooms that have sections, which may be fewer than the room count the file
    // states.
    for (std::size_t r = 0; r < rooms_.size(); ++r) checkRoom(static_cast<std::int32_t>(r));
    checkTexturePages(Tr1Field::ObjectTextures, f::kObjectTextureBytes, f::kObjectTexturePageOffset,
                      Check::ObjectTexturePage, "object texture ");
    checkTexturePages(Tr1Field::SpriteTextures, f::kSpriteTextureBytes, f::kSpriteTexturePageOffset,
                      Check::SpriteTexturePage, "sprite texture ");
    checkAttributes();
    checkMeshPointers();
    checkMeshes();
    checkFaceTextures();
    checkSpriteNames();
    checkSampleIndices();
    checkSoundMap();
    checkAnimatedTextures();
    checkAnimatedRanges();
    checkFaceVertices();
    checkStaticMeshes();
    checkPaletteColourZero();
    return findings_.texts();
  }

 private:
  // Null when the level has no section for the field, so callers test the result or pass it to a
  // helper that accepts null.
  const Tr1Section* level(Tr1Field field) const {
    const auto found = level_.find(field);
    return found == level_.end() ? nullptr : found->second;
  }
  // Expects a row that exists and a field from RoomInfo to RoomFlags, as neither is tested here.
  // The result is null if that room lacks the field.
  const Tr1Section* room(std::int32_t r, Tr1Field field) const {
    return rooms_[static_cast<std::size_t>(r)]
                 [static_cast<std::size_t>(field) - static_cast<std::size_t>(Tr1Field::RoomInfo)];
  }

  /// A little-endian value at a 1-based position; 0 where the bytes are not there.
  std::int64_t at(std::int64_t position, int width) const {
    return littleEndianAt(file_, position - 1, width).value_or(0);
  }
  // Reads two bytes as a signed number, for fields that can hold negative values: the bytes FF FF
  // give -1 here, but 65535 through at(position, 2).
  std::int64_t signedAt(std::int64_t position) const { return signed16At(file_, position - 1).value_or(0); }
  /// The value of a count field (or of any field of 1 to 4 bytes).
  std::int64_t value(const Tr1Section* section) const {
    // The section's length is the width of the number. A missing section counts as 0, so an index
    // compared with a missing count is out of range.
    return section ? at(section->position, static_cast<int>(section->length)) : 0;
  }
  std::int64_t value(Tr1Field field) const { return value(level(field)); }

  /// Calls `each(i, position)` for every record of a section.
  template <typename Each>
  static void forEachRecord(const Tr1Section* section, std::int64_t recordBytes, Each each) {
    if (!section) return;
    // A record is visited if it starts inside the section, even when its end does not: 10 bytes of
    // 4-byte records give i = 0, 1 and 2.
    for (std::int64_t i = 0; i * recordBytes < section->length; ++i) each(i, section->position + i * recordBytes);
  }

  std::string roomsText() const { return counted(roomCount_, "room", "rooms"); }

  // Looks at the level-wide counts. Having no pages and having too many share one kind of finding,
  // as a level cannot have both.
  void checkPlausibility() {
    if (pages_ == 0) findings_.add(Check::PageCount, "the level has no texture pages");
    if (pages_ > f::kUsualLargestPageCount) {
      findings_.add(Check::PageCount, "the level has " + number(pages_) + " texture pages, unusually many");
    }
    if (roomCount_ > f::kLargestRoomCount) {
      findings_.add(Check::RoomCount, "the level has " + roomsText() + ", more than " + number(f::kLargestRoomCount));
    }
    // A missing section has the value 0, so the pointer is not null where the message uses it.
    if (const Tr1Section* unused = level(Tr1Field::Unused); value(unused) != 0) {
      findings_.add(Check::Unused, "the unused word at position " + number(unused->position) + " holds " +
                                       number(value(unused)) + ", not 0");
    }
  }

  // Room numbers start at 0, so in a level of 10 rooms 9 exists and 10 does not.
  bool roomExists(std::int64_t r) const { return r >= 0 && r < roomCount_; }

  void checkRoom(std::int32_t r) {
    const auto& fields = rooms_[static_cast<std::size_t>(r)];
    // A room with a field missing is passed over whole. The code below relies on this: it takes
    // positions from the room's sections without testing them for null.
    if (std::find(fields.begin(), fields.end(), nullptr) != fields.end()) return;
    const std::string name = "room " + number(r);
    const std::int64_t zSectors = value(room(r, Tr1Field::RoomZSectorCount));
    const std::int64_t xSectors = value(room(r, Tr1Field::RoomXSectorCount));
    // A grid with no sectors is reported, but the portals, alternate room and sectors are still
    // checked.
    if (zSectors < 1 || xSectors < 1) {
      findings_.add(Check::EmptySectorGrid, name + " at position " + number(room(r, Tr1Field::RoomInfo)->position) +
                                                " has a sector grid of " + number(zSectors) + " x " + number(xSectors) +
                                                "; a room has at least one sector");
    }
    forEachRecord(room(r, Tr1Field::RoomPortals), f::kPortalBytes, [&](std::int64_t i, std::int64_t position) {
      // The room number is read unsigned, so a stored FF FF is reported as room 65535.
      const std::int64_t to = at(position + f::kPortalRoomOffset, 2);
      if (!roomExists(to)) {
        findings_.add(Check::PortalRoom, name + " portal " + number(i) + " at position " + number(position) +
                                             " leads to room " + number(to) + ", but the level has " + roomsText());
      }
    });
    const Tr1Section* alternate = room(r, Tr1Field::RoomAlternateRoom);
    // Read signed so that it can be compared with kNoAlternateRoom, which stands for having none
    // and is accepted before the range test.
    const std::int64_t alternateRoom = signedAt(alternate->position);
    if (alternateRoom != f::kNoAlternateRoom && !roomExists(alternateRoom)) {
      findings_.add(Check::AlternateRoom, name + " names alternate room " + number(alternateRoom) + " at position " +
                                              number(alternate->position) + ", but the level has " + roomsText());
    }
    checkSectors(r, name);
  }

  // Checks the four references a sector holds: floor data word, box, room below and room above.
  // One sector can add a finding of each kind.
  void checkSectors(std::int32_t r, const std::string& name) {
    const std::int64_t floorDataWords = value(Tr1Field::FloorDataCount);
    const std::int64_t boxes = value(Tr1Field::BoxCount);
    // Shared by the rooms below and above. These numbers are single bytes, and kNoRoom must be let
    // through first because it names no room.
    const auto otherRoom = [&](Check check, const char* which, std::int64_t there, const std::string& sector) {
      if (there != f::kNoRoom && !roomExists(there)) {
        findings_.add(check,
                      sector + " has room " + which + " " + number(there) + ", but the level has " + roomsText());
      }
    };
    forEachRecord(room(r, Tr1Field::RoomSectors), f::kSectorBytes, [&](std::int64_t i, std::int64_t position) {
      const std::string sector = name + " sector " + number(i) + " at position " + number(position);
      const std::int64_t floorData = at(position + f::kSectorFloorDataOffset, 2);
      // Index 0 is accepted even if the level has no floor data. Otherwise the index must be below
      // the word count: with 50 words, 49 passes and 50 is reported.
      if (floorData != 0 && floorData >= floorDataWords) {
        findings_.add(Check::FloorDataIndex, sector + " names floor data word " + number(floorData) +
                                                 ", but the floor data hold " +
                                                 counted(floorDataWords, "word", "words"));
      }
      const std::int64_t box = at(position + f::kSectorBoxOffset, 2);
      // kNoBox is no index, so it is left out of the comparison with the box count.
      if (box != f::kNoBox && box >= boxes) {
        findings_.add(Check::BoxIndex,
                      sector + " names box " + number(box) + ", but the level has " + counted(boxes, "box", "boxes"));
      }
      otherRoom(Check::RoomBelow, "below", at(position + f::kSectorRoomBelowOffset, 1), sector);
      otherRoom(Check::RoomAbove, "above", at(position + f::kSectorRoomAboveOffset, 1), sector);
    });
  }

  // Serves object and sprite textures, which differ in record size and in where the page word
  // lies.
  void checkTexturePages(Tr1Field field, std::int64_t recordBytes, std::int64_t pageOffset, Check check,
                         const std::string& what) {
    forEachRecord(level(field), recordBytes, [&](std::int64_t i, std::int64_t position) {
      // The mask keeps the page number and drops the other bits of the word, which would otherwise
      // make a valid page look far too large.
      const std::int64_t page = at(position + pageOffset, 2) & f::kPageNumberMask;
      if (page >= pages_) {
        findings_.add(check, what + number(i) + " at position " + number(position) + " lies on texture page " +
                                 number(page) + ", but the level has " +
                                 counted(pages_, "texture page", "texture pages"));
      }
    });
  }

  // Works on the parsed textures, whose index in the vector is the number shown in the message.
  void checkAttributes() {
    for (std::size_t i = 0; i < texturing_.objectTextures.size(); ++i) {
      const Tr1ObjectTexture& texture = texturing_.objectTextures[i];
      if (texture.knownAttribute()) continue;
      findings_.add(Check::ObjectTextureAttribute, "object texture " + number(static_cast<std::int64_t>(i)) +
                                                       " at position " + number(texture.position) + " has attribute " +
                                                       number(texture.attribute) + ", neither " +
                                                       number(f::kOpaqueAttribute) + " (opaque) nor " +
                                                       number(f::kSeeThroughAttribute) + " (see-through)");
    }
  }

  void checkMeshes() {
    for (const Tr1Mesh& mesh : texturing_.meshes) {
      if (!mesh.damaged()) continue;
      // Several pointers can lead to one mesh; the first is enough to name it. A mesh without
      // pointers is shown under pointer 0.
      const std::int64_t pointer = mesh.pointers.empty() ? 0 : mesh.pointers.front();
      const Tr1Section* pointers = level(Tr1Field::MeshPointers);
      // The position of the pointer itself, found from its index in the table. This local hides
      // the member function at for the rest of the loop body.
      const std::int64_t at = pointers ? pointers->position + pointer * f::kMeshPointerBytes : 0;
      findings_.add(Check::MeshDamaged, "mesh pointer " + number(pointer) + " at position " + number(at) +
                                            " points at a mesh (position " + number(mesh.position) +
                                            ") that cannot be read: " + mesh.damage);
    }
  }

  std::string objectTexturesText() const {
    return counted(static_cast<std::int64_t>(texturing_.objectTextures.size()), "object texture", "object textures");
  }

  // The index must be below the number of object textures: with 200 of them, 199 is the last that
  // passes.
  void checkFaceTexture(Check check, const std::string& face, const Tr1Face& named) {
    if (named.objectTexture() < static_cast<std::int64_t>(texturing_.objectTextures.size())) return;
    findings_.add(check, face + " at position " + number(named.position) + " names object texture " +
                             number(named.objectTexture()) + ", but the level has " + objectTexturesText());
  }

  static const char* shapeName(const Tr1Face& face) {
    return face.shape == Tr1FaceShape::Rectangle ? "rectangle" : "triangle";
  }

  void checkFaceTextures() {
    for (const Tr1RoomSurfaces& room : texturing_.rooms) {
      for (const Tr1Face& face : room.faces) {
        checkFaceTexture(Check::RoomFaceTexture, "the room " + number(room.room) + " " + shapeName(face), face);
      }
    }
    for (const Tr1Mesh& mesh : texturing_.meshes) {
      for (const Tr1Face& face : mesh.faces) {
        // A coloured face is drawn in a palette colour and names no object texture, so there is no
        // index to test.
        if (face.coloured) continue;
        checkFaceTexture(
            Check::MeshFaceTexture,
            "the textured " + std::string(shapeName(face)) + " of the mesh at position " + number(mesh.position), face);
      }
    }
  }

  std::string spriteTexturesText() const {
    return counted(static_cast<std::int64_t>(texturing_.spriteTextures.size()), "sprite texture", "sprite textures");
  }

  // Covers both users of sprite textures: the sprites placed in rooms, one texture each, and the
  // sequences, a run of textures each.
  void checkSpriteNames() {
    const auto sprites = static_cast<std::int64_t>(texturing_.spriteTextures.size());
    for (const Tr1RoomSurfaces& room : texturing_.rooms) {
      for (const Tr1RoomSprite& sprite : room.sprites) {
        if (sprite.texture >= 0 && sprite.texture < sprites) continue;
        findings_.add(Check::RoomSpriteTexture, "the room " + number(room.room) + " sprite at position " +
                                                    number(sprite.position) + " names sprite texture " +
                                                    number(sprite.texture) + ", but the level has " +
                                                    spriteTexturesText());
      }
    }
    for (std::size_t i = 0; i < texturing_.spriteSequences.size(); ++i) {
      const Tr1SpriteSequence& sequence = texturing_.spriteSequences[i];
      // An empty sequence names no texture, so its first index does not matter.
      if (sequence.count() <= 0) continue;
      // The run includes its first texture, hence the less one: first 10 with count 3 names 10 to
      // 12, which needs at least 13 sprite textures.
      const std::int64_t last = sequence.first + sequence.count() - 1;
      if (sequence.first >= 0 && last < sprites) continue;
      const std::string named = sequence.count() == 1
                                    ? "sprite texture " + number(sequence.first)
                                    : "sprite textures " + number(sequence.first) + " to " + number(last);
      findings_.add(Check::SpriteSequenceTexture, "sprite sequence " + number(static_cast<std::int64_t>(i)) +
                                                      " at position " + number(sequence.position) + " names " + named +
                                                      ", but the level has " + spriteTexturesText());
    }
  }

  // Tests the textures inside the parsed ranges; whether the words suffice for the ranges is the
  // matter of checkAnimatedTextures. A range adds a finding for each texture that does not exist.
  void checkAnimatedRanges() {
    for (std::size_t i = 0; i < texturing_.animatedRanges.size(); ++i) {
      const Tr1AnimatedRange& range = texturing_.animatedRanges[i];
      for (const std::uint16_t texture : range.textures) {
        if (texture < texturing_.objectTextures.size()) continue;
        findings_.add(Check::AnimatedTextureIndex, "animated texture range " + number(static_cast<std::int64_t>(i)) +
                                                       " at position " + number(range.position) +
                                                       " names object texture " + number(texture) +
                                                       ", but the level has " + objectTexturesText());
      }
    }
  }

  static std::string verticesText(std::size_t n) { return counted(static_cast<std::int64_t>(n), "vertex", "vertices"); }

  /// The first vertex index of the face beyond `vertices`, or -1.
  static std::int64_t missingVertex(const Tr1Face& face, std::size_t vertices) {
    // Stops at the first bad index, so a face adds one finding at most however many of its
    // vertices are missing. Indices are unsigned, so -1 cannot be mistaken for one.
    for (int v = 0; v < face.vertexCount(); ++v) {
      const std::uint16_t index = face.vertices[static_cast<std::size_t>(v)];
      if (index >= vertices) return index;
    }
    return -1;
  }

  // Compares faces and sprites with the vertices of their own room or mesh, since each has its own
  // list.
  void checkFaceVertices() {
    for (const Tr1RoomSurfaces& room : texturing_.rooms) {
      const std::string name = "the room " + number(room.room) + " ";
      for (const Tr1Face& face : room.faces) {
        const std::int64_t missing = missingVertex(face, room.vertices.size());
        if (missing < 0) continue;
        findings_.add(Check::RoomFaceVertex, name + shapeName(face) + " at position " + number(face.position) +
                                                 " names vertex " + number(missing) + ", but the room has " +
                                                 verticesText(room.vertices.size()));
      }
      for (const Tr1RoomSprite& sprite : room.sprites) {
        // The sign is tested before the cast to an unsigned type, and a negative vertex is
        // reported like one past the end.
        if (sprite.vertex >= 0 && static_cast<std::size_t>(sprite.vertex) < room.vertices.size()) continue;
        findings_.add(Check::RoomSpriteVertex, name + "sprite at position " + number(sprite.position) +
                                                   " stands on vertex " + number(sprite.vertex) +
                                                   ", but the room has " + verticesText(room.vertices.size()));
      }
    }
    for (const Tr1Mesh& mesh : texturing_.meshes) {
      // Coloured faces are included here, unlike in checkFaceTextures, because they have vertices
      // too.
      for (const Tr1Face& face : mesh.faces) {
        const std::int64_t missing = missingVertex(face, mesh.vertices.size());
        if (missing < 0) continue;
        findings_.add(Check::MeshFaceVertex, std::string("the ") + (face.coloured ? "coloured " : "textured ") +
                                                 shapeName(face) + " of the mesh at position " + number(mesh.position) +
                                                 " at position " + number(face.position) + " names vertex " +
                                                 number(missing) + ", but the mesh has " +
                                                 verticesText(mesh.vertices.size()));
      }
    }
  }

  // Follows static meshes in two steps: a room's placement to its entry in the table, then the
  // entry to a mesh pointer.
  void checkStaticMeshes() {
    for (const Tr1RoomPlacement& room : geometry_.rooms) {
      for (std::size_t i = 0; i < room.staticMeshes.size(); ++i) {
        const Tr1RoomStaticMesh& placed = room.staticMeshes[i];
        // The lookup goes by id, which is not the entry's index in the table.
        if (geometry_.staticMesh(placed.id) != nullptr) continue;
        findings_.add(Check::RoomStaticMeshId, "room " + number(room.room) + " static mesh " +
                                                   number(static_cast<std::int64_t>(i)) + " at position " +
                                                   number(placed.position) + " is static mesh " + number(placed.id) +
                                                   ", which the static-mesh table does not hold");
      }
    }
    const std::int64_t pointers = value(Tr1Field::MeshPointerCount);
    // Goes through the whole table, so an entry that no room places is checked as well.
    for (std::size_t i = 0; i < geometry_.staticMeshes.size(); ++i) {
      const Tr1StaticMesh& entry = geometry_.staticMeshes[i];
      if (entry.meshPointer < pointers) continue;
      findings_.add(Check::StaticMeshPointer,
                    "static mesh " + number(static_cast<std::int64_t>(i)) + " (id " + number(entry.id) +
                        ") at position " + number(entry.position) + " names mesh pointer " + number(entry.meshPointer) +
                        ", but the level has " + counted(pointers, "mesh pointer", "mesh pointers"));
    }
  }

  void checkMeshPointers() {
    // MeshDataCount counts words while mesh pointers are byte offsets, so the count is converted
    // before the two are compared.
    const std::int64_t meshBytes = f::kWordBytes * value(Tr1Field::MeshDataCount);
    forEachRecord(level(Tr1Field::MeshPointers), f::kMeshPointerBytes, [&](std::int64_t i, std::int64_t position) {
      const std::int64_t pointer = at(position, 4);
      const std::string text = "mesh pointer " + number(i) + " at position " + number(position);
      // The two tests are independent, so one pointer can fail both: with 200 bytes of mesh data,
      // 201 is odd and also beyond the end.
      if (pointer % 2 != 0) findings_.add(Check::OddMeshPointer, text + " is odd (" + number(pointer) + ")");
      if (pointer >= meshBytes) {
        findings_.add(Check::MeshPointerBeyond, text + " points at byte " + number(pointer) + ", beyond the " +
                                                    number(meshBytes) + " bytes of mesh data");
      }
    });
  }

  // Checks that the sample offsets do not fall, stay within the samples and lead to the tag a
  // sample file begins with.
  void checkSampleIndices() {
    const Tr1Section* samples = level(Tr1Field::Samples);
    const std::int64_t sampleBytes = samples ? samples->length : 0;
    std::int64_t before = 0;
    forEachRecord(level(Tr1Field::SampleIndices), f::kSampleIndexBytes, [&](std::int64_t i, std::int64_t position) {
      const std::int64_t index = at(position, 4);
      const std::string text = "sample index " + number(i) + " at position " + number(position);
      // Equal neighbours are accepted. The first index is compared with 0 and, being unsigned,
      // cannot be less.
      if (index < before) {
        findings_.add(Check::SampleIndexOrder,
                      text + " is " + number(index) + ", less than the one before (" + number(before) + ")");
      }
      // The comparison is with the direct neighbour, not the highest so far: of 0, 500, 100, 300
      // only 100 is reported.
      before = index;
      // Leaves out the closing zero that sizeof counts. This needs kSampleTag to be an array; for
      // a pointer, sizeof would give the pointer's size.
      const std::int64_t tagBytes = sizeof f::kSampleTag - 1;
      // The order of the tests matters. Without a samples section sampleBytes is 0 and each index
      // ends here, so samples is not null in the branches below.
      if (index >= sampleBytes) {
        // A tag cut off by the end of the samples counts as missing, and testing that first keeps
        // the comparison inside the section. The less one turns the 1-based position into an
        // offset in the file.
        findings_.add(Check::SampleIndexBeyond, text + " points at byte " + number(index) + ", beyond the " +
                                                    number(sampleBytes) + " bytes of samples");
      } else if (index + tagBytes > sampleBytes || file_.substr(static_cast<std::size_t>(samples->position - 1 + index),
                                                                static_cast<std::size_t>(tagBytes)) != f::kSampleTag) {
        findings_.add(Check::SampleIndexNotRiff, text + " points at position " + number(samples->position + index) +
                                                     ", where no " + f::kSampleTag + " file begins");
      }
    });
  }

  // Entries are read signed, and kNoSoundDetail, which marks a sound without a detail, is accepted
  // before the range test.
  void checkSoundMap() {
    const std::int64_t details = value(Tr1Field::SoundDetailCount);
    forEachRecord(level(Tr1Field::SoundMap), f::kSoundMapEntryBytes, [&](std::int64_t i, std::int64_t position) {
      const std::int64_t entry = signedAt(position);
      if (entry != f::kNoSoundDetail && (entry < 0 || entry >= details)) {
        findings_.add(Check::SoundMapEntry, "sound map entry " + number(i) + " at position " + number(position) +
                                                " is " + number(entry) + ", but the level has " +
                                                counted(details, "sound detail", "sound details"));
      }
    });
  }

  /// Word 0 counts the ranges; each range is a word holding its length less
  /// one, then that many plus one words.
  void checkAnimatedTextures() {
    const Tr1Section* words = level(Tr1Field::AnimatedTextures);
    if (!words || words->length == 0) return;
    const std::int64_t held = words->length / f::kWordBytes;
    const std::int64_t ranges = at(words->position, 2);
    // Counts the words the ranges take, beginning with word 0. For the words 2, 1, 5, 6, 0, 7 it
    // goes from 1 to 4 after the first range and to 6 after the second, which fits the 6 words
    // held. Without the last word, 6 is more than 5 and a warning follows.
    std::int64_t needed = 1;
    // Stops once more words are needed than are held, so a wildly large range count does not keep
    // the loop running.
    for (std::int64_t range = 0; range < ranges && needed <= held; ++range) {
      const std::int64_t lengthWord = needed++;
      // The length word itself lies past the end here; reading it would take bytes of whatever
      // follows the section.
      if (needed > held) break;
      needed += at(words->position + f::kWordBytes * lengthWord, 2) + 1;
    }
    if (needed > held) {
      findings_.add(Check::AnimatedTextureWords, "the animated textures at position " + number(words->position) +
                                                     " hold " + counted(held, "word", "words") + ", fewer than their " +
                                                     counted(ranges, "range", "ranges") + " need");
    }
  }

  // Reads the first three bytes of the palette as red, green and blue and reports them as stored
  // if one is not 0.
  void checkPaletteColourZero() {
    const Tr1Section* palette = level(Tr1Field::Palette);
    if (!palette) return;
    const std::int64_t red = at(palette->position, 1), green = at(palette->position + 1, 1),
                       blue = at(palette->position + 2, 1);
    if (red != 0 || green != 0 || blue != 0) {
      findings_.add(Check::PaletteColourZero, "palette colour 0 at position " + number(palette->position) + " is (" +
                                                  number(red) + ", " + number(green) + ", " + number(blue) +
                                                  "), not black; the game shows it black");
    }
  }

  ByteView file_;
  const Tr1Texturing& texturing_;
  const Tr1Geometry& geometry_;
  // Sections outside the rooms, by field.
  std::map<Tr1Field, const Tr1Section*> level_;
  // One row a room and one column a field counted from RoomInfo; null where the room has no such
  // section.
  std::vector<std::array<const Tr1Section*, kRoomFields>> rooms_;
  // Both counts are 0 until run sets them, so the checks cannot be called on their own before it.
  std::int64_t pages_ = 0;
  std::int64_t roomCount_ = 0;
  Findings findings_;
};

}  // namespace

// The Checker lives for this one call. The returned texts are strings of their own and do not
// depend on the arguments afterwards.
std::vector<std::string> checkTr1Level(ByteView file, const std::vector<Tr1Section>& sections,
                                       const Tr1Texturing& texturing, const Tr1Geometry& geometry) {
  return Checker(file, sections, texturing, geometry).run();
}

}  // namespace greltix
