// SPDX-License-Identifier: MIT
#include "level/Tr1Walk.h"

#include <span>
#include <utility>

#include "level/Tr1Format.h"
#include "level/Tr1Palette.h"
#include "platform/LittleEndian.h"

namespace greltix {

namespace {

using tr1format::CountedArray;

std::string number(std::int64_t value) { return std::to_string(value); }

/// What runs past the end when this field does not fit: a room's field
/// stands for the rooms, a page for the pages.
std::string subject(Tr1Field field) {
  // All room fields share one subject, so the field that did not fit is named later, in the
  // brackets that fits() adds.
  if (isRoomField(field)) return "the rooms run";
  if (field == Tr1Field::TexturePage) return "the texture pages run";
  return "the " + std::string(tr1FieldName(field)) + (tr1FieldNameIsPlural(field) ? " run" : " runs");
}

// Walks the file from front to back. Each step checks that its bytes fit, records them as a
// section and moves on, so the next step begins where the last one ended. A step that fails has
// already stored the damage and returns false or nullopt, and its callers need only return. The
// sections recorded before the damage stay in the result.
class Walker {
 public:
  Walker(ByteView file, Tr1Layout layout) : file_(file), size_(static_cast<std::int64_t>(file.size())) {
    walk_.layout = layout;
  }

  // Moves the result out, so a Walker serves for one walk; the && allows the call only on a Walker
  // that is given up.
  Tr1Walk run() && {
    walkAll();
    return std::move(walk_);
  }

 private:
  std::int64_t left() const { return size_ - offset_; }
  // Only stores the message and turns the 0-based offset into a 1-based position. It does not stop
  // the walk: the caller must return at once, or a later failure would overwrite this one.
  void fail(std::string message, std::int64_t offset) {
    walk_.damage = "damaged: " + std::move(message);
    walk_.damagePosition = offset + 1;
  }

  // The only place that moves offset_, which is what makes the sections follow each other without
  // gaps. It checks nothing, so the bytes must have been found to fit beforehand.
  void record(Tr1Field field, std::int32_t index, std::int64_t bytes) {
    walk_.sections.push_back({field, index, tr1SectionName(field, index), offset_ + 1, bytes});
    offset_ += bytes;
  }

  /// Whether `bytes` more fit; if not, the walk fails with `detail` telling why.
  bool fits(Tr1Field field, std::int32_t index, std::int64_t bytes, const std::string& detail) {
    if (bytes <= left()) return true;
    const std::string which = isRoomField(field) ? tr1SectionName(field, index) + ": " : "";
    // For a room field the message reads like "the rooms run past the end of the file at position
    // 101 (room 2 sectors: 10 x 8 bytes = 80 bytes, 30 left)".
    fail(subject(field) + " past the end of the file at position " + number(offset_ + 1) + " (" + which + detail +
             ", " + number(left()) + " left)",
         offset_);
    return false;
  }

  // A field of known size. Nothing is recorded when it does not fit.
  bool fixed(Tr1Field field, std::int64_t bytes, std::int32_t index = -1) {
    if (!fits(field, index, bytes, number(bytes) + " bytes")) return false;
    record(field, index, bytes);
    return true;
  }

  /// A count of 2 or 4 bytes, checked against the largest count of its width.
  std::optional<std::int64_t> count(Tr1Field field, int width, std::int32_t index = -1) {
    // Kept because fixed() moves offset_ past the count, while both the value and any message
    // about it belong to where the count begins.
    const std::int64_t at = offset_;
    // Goes first so that the bytes of the count are known to exist before they are read. The count
    // thus has its own section even when its value is then refused.
    if (!fixed(field, width, index)) return std::nullopt;
    const std::int64_t value = littleEndianAt(file_, at, width).value_or(0);
    const std::int64_t largest = width == 2 ? tr1format::kLargestCount16 : tr1format::kLargestCount32;
    if (value > largest) {
      fail("the " + tr1SectionName(field, index) + " at position " + number(at + 1) + " holds " + number(value) +
               ", above the largest count, " + number(largest),
           at);
      return std::nullopt;
    }
    return value;
  }

  // A count of 0 still records a section, of length 0, so that an empty array keeps its place in
  // the list.
  bool records(Tr1Field field, std::int64_t count, std::int64_t recordBytes, std::int32_t index = -1) {
    // Both factors are below 2^31 and 2^16: the product fits in 64 bits.
    const std::int64_t bytes = count * recordBytes;
    if (!fits(field, index, bytes,
              number(count) + " x " + number(recordBytes) + " bytes = " + number(bytes) + " bytes")) {
      return false;
    }
    record(field, index, bytes);
    return true;
  }

  // Reads a count and then the array it counts, and returns the count for callers that need it
  // again.
  std::optional<std::int64_t> counted(const CountedArray& array, std::int32_t index = -1) {
    const auto n = count(array.count, array.countBytes, index);
    if (!n || !records(array.array, *n, array.recordBytes, index)) return std::nullopt;
    return n;
  }

  // `last` is overwritten after each array and so ends up with the count of the final entry. A
  // caller that wants a certain count depends on that array standing last in the table.
  bool countedAll(std::span<const CountedArray> arrays, std::optional<std::int64_t>* last = nullptr) {
    for (const CountedArray& array : arrays) {
      const auto n = counted(array);
      if (!n) return false;
      if (last) *last = n;
    }
    return true;
  }

  /// The four signed counts inside a room's mesh data, each followed by its
  /// records, must fit in its words.
  bool meshDataCounts(std::int32_t room, std::int64_t start, std::int64_t words) {
    // Looks back into mesh data that is already recorded, so it reads from `start` and neither
    // moves offset_ nor adds sections.
    struct Part {
      const char* name;
      std::int64_t words;
    };
    static constexpr Part kParts[] = {{"vertices", tr1format::kVertexWords},
                                      {"rectangles", tr1format::kRectangleWords},
                                      {"triangles", tr1format::kTriangleWords},
                                      {"sprites", tr1format::kSpriteWords}};
    const std::string what =
        "the " + tr1SectionName(Tr1Field::RoomMeshData, room) + " at position " + number(start + 1);
    // Words used so far, counts included. Two vertices of 4 words need 1 + 8 = 9 words, so the
    // rectangle count is the tenth word, at index 9.
    std::int64_t needed = 0;
    for (const Part& part : kParts) {
      // Adds the count's own word first and stops before reading a count that lies outside the
      // data; the check after the loop then reports it.
      if (++needed > words) break;
      const std::int64_t n = signed16At(file_, start + tr1format::kWordBytes * (needed - 1)).value_or(0);
      if (n < 0) {
        fail(what + " count " + number(n) + " " + part.name, start);
        return false;
      }
      needed += n * part.words;
      if (needed > words) break;
    }
    // Only too few words are damage; words left over after the sprites are accepted.
    if (needed > words) {
      fail(what + " hold " + number(words) + " words, fewer than their counts need", start);
      return false;
    }
    return true;
  }

  // The steps follow the order of the fields in the file. Each one sets the offset for the next,
  // so none can be moved or left out.
  bool room(std::int32_t r) {
    namespace f = tr1format;
    if (!fixed(Tr1Field::RoomInfo, f::kRoomInfoBytes, r)) return false;
    const auto words = count(Tr1Field::RoomDataWordCount, f::kDataWordCountBytes, r);
    // Where the mesh data begin; records() moves offset_ past them before their inner counts are
    // checked.
    const std::int64_t dataStart = offset_;
    if (!words || !records(Tr1Field::RoomMeshData, *words, f::kWordBytes, r)) return false;
    if (!meshDataCounts(r, dataStart, *words)) return false;
    const auto portals = count(Tr1Field::RoomPortalCount, 2, r);
    if (!portals || !records(Tr1Field::RoomPortals, *portals, f::kPortalBytes, r)) return false;
    const auto zSectors = count(Tr1Field::RoomZSectorCount, 2, r);
    if (!zSectors) return false;
    const auto xSectors = count(Tr1Field::RoomXSectorCount, 2, r);
    // The sectors have two counts and no total: 3 by 4 gives one array of 12. Both counts must
    // therefore be read before the array.
    if (!xSectors || !records(Tr1Field::RoomSectors, *zSectors * *xSectors, f::kSectorBytes, r)) return false;
    if (!fixed(Tr1Field::RoomAmbientIntensity, f::kAmbientIntensityBytes, r)) return false;
    const auto lights = count(Tr1Field::RoomLightCount, 2, r);
    if (!lights || !records(Tr1Field::RoomLights, *lights, f::kRoomLightBytes, r)) return false;
    const auto meshes = count(Tr1Field::RoomStaticMeshCount, 2, r);
    if (!meshes || !records(Tr1Field::RoomStaticMeshes, *meshes, f::kRoomStaticMeshBytes, r)) return false;
    // The && keeps the flags from being tried when the alternate room does not fit.
    return fixed(Tr1Field::RoomAlternateRoom, f::kAlternateRoomBytes, r) &&
           fixed(Tr1Field::RoomFlags, f::kRoomFlagsBytes, r);
  }

  // Returns false only when the palette does not fit. Bytes that are not 6-bit go into
  // paletteDamage instead, and the walk continues, since the palette's size is known whatever it
  // holds.
  bool palette() {
    const std::int64_t at = offset_;
    if (!fixed(Tr1Field::Palette, tr1format::kPaletteBytes)) return false;
    walk_.palettePosition = at + 1;
    const ByteView bytes = file_.substr(static_cast<std::size_t>(at), tr1format::kPaletteBytes);
    if (const auto bad = firstNonSixBitByte(bytes)) {
      const std::int64_t badAt = at + static_cast<std::int64_t>(*bad);
      walk_.paletteDamage = "damaged: the palette at position " + number(at + 1) + " is not 6-bit colours: position " +
                            number(badAt + 1) + " holds " +
                            number(static_cast<unsigned char>(file_[static_cast<std::size_t>(badAt)])) + ", above " +
                            number(tr1format::kLargestColourValue);
    }
    return true;
  }

  void walkAll() {
    namespace f = tr1format;
    const bool moved = walk_.layout == Tr1Layout::PaletteMoved;
    if (!fixed(Tr1Field::Version, f::kVersionBytes)) return;
    const auto pages = count(Tr1Field::TexturePageCount, static_cast<int>(f::kPageCountBytes));
    // All pages are checked together before the first is recorded, so a file that is too short
    // gets one message with the total and no page sections.
    if (!pages || !fits(Tr1Field::TexturePage, -1, *pages * tr1format::kPageBytes,
                        number(*pages) + " x " + number(tr1format::kPageBytes) +
                            " bytes = " + number(*pages * tr1format::kPageBytes) + " bytes")) {
      return;
    }
    for (std::int64_t page = 0; page < *pages; ++page) {
      // Needs no check of its own, as the total has just been found to fit.
      record(Tr1Field::TexturePage, static_cast<std::int32_t>(page), tr1format::kPageBytes);
    }
    if (!fixed(Tr1Field::Unused, f::kUnusedBytes)) return;
    const auto rooms = count(Tr1Field::RoomCount, f::kRoomCountBytes);
    if (!rooms) return;
    for (std::int32_t r = 0; r < *rooms; ++r) {
      if (!room(r)) return;
    }
    if (!countedAll(f::kFloorDataToSpriteSequences)) return;
    // The layout decides which of the two places holds the palette; the opposite test further down
    // makes sure it is read just once.
    if (moved && !palette()) return;
    std::optional<std::int64_t> boxes;
    // The box count is kept here because the zones come only after the overlaps.
    if (!countedAll(f::kCamerasToBoxes, &boxes) || !counted(f::kOverlaps)) return;
    // Zones have no count of their own: their size is the number of boxes times the zone bytes for
    // each box.
    if (!records(Tr1Field::Zones, *boxes, f::kZoneBytesPerBox)) return;
    if (!countedAll(f::kAnimatedTexturesAndEntities)) return;
    if (!fixed(Tr1Field::LightMap, f::kLightMapBytes)) return;
    if (!moved && !palette()) return;
    if (!countedAll(f::kCinematicFramesAndDemoData)) return;
    if (!fixed(Tr1Field::SoundMap, f::kSoundMapBytes)) return;
    if (!countedAll(f::kSoundDetailsToSampleIndices)) return;
    // A walk that fits but stops early is damage too. With 4 bytes over, the message says that 4
    // bytes remain and names the last section recorded.
    if (left() > 0) {
      fail(number(left()) + " bytes remain after the " + walk_.sections.back().name + ", from position " +
               number(offset_ + 1) + " to the end of the file",
           offset_);
    }
  }

  ByteView file_;
  std::int64_t size_;
  // Counted from 0, the next byte to walk; sections and messages give it plus 1.
  std::int64_t offset_ = 0;
  Tr1Walk walk_;
};

}  // namespace

Tr1Walk walkTr1Layout(ByteView file, Tr1Layout layout) { return Walker(file, layout).run(); }

}  // namespace greltix
