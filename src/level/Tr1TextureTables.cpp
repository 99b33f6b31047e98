// SPDX-License-Identifier: MIT
#include "level/Tr1TextureTables.h"

#include "level/Tr1Cursor.h"
#include "level/Tr1Format.h"
#include "platform/LittleEndian.h"

namespace greltix {

namespace {

namespace f = tr1format;

/// One record's bytes, its fields read by their offsets.
class Record {
 public:
  explicit Record(ByteView bytes) : bytes_(bytes) {}
  std::uint8_t byte(std::int64_t offset) const { return static_cast<std::uint8_t>(value(offset, 1)); }
  std::uint16_t word(std::int64_t offset) const { return static_cast<std::uint16_t>(value(offset, 2)); }
  // The word is read unsigned first and then narrowed to signed, so 65535 becomes -1.
  std::int16_t signedWord(std::int64_t offset) const { return static_cast<std::int16_t>(word(offset)); }
  std::int32_t signedLong(std::int64_t offset) const { return static_cast<std::int32_t>(value(offset, 4)); }

 private:
  std::uint32_t value(std::int64_t offset, int width) const {
    // A field that cannot be read from the record's bytes counts as 0.
    return littleEndianAt(bytes_, offset, width).value_or(0);
  }
  ByteView bytes_;
};

/// `read(record, position)` for every whole record of the section.
template <typename Out, typename Read>
std::vector<Out> records(ByteView file, const Tr1Section& array, std::int64_t recordBytes, Read read) {
  // Cuts the section into pieces of `recordBytes`, which must be above 0 for the loop to advance,
  // and collects what `read` makes of each, in file order.
  std::vector<Out> out;
  const std::int64_t begin = array.position - 1;
  // Bounded by the file as well as by the section, so that substr is asked only for bytes that
  // exist.
  const std::int64_t end = std::min<std::int64_t>(array.end() - 1, static_cast<std::int64_t>(file.size()));
  // A remainder shorter than a record is left out: 50 bytes with records of 20 give two records,
  // and the last 10 bytes are not read.
  for (std::int64_t at = std::max<std::int64_t>(begin, 0); at + recordBytes <= end; at += recordBytes) {
    out.push_back(
        read(Record(file.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(recordBytes))), at + 1));
  }
  return out;
}

}  // namespace

// The attribute and page words are kept as they stand in the file; nothing is split out of them or
// checked here.
std::vector<Tr1ObjectTexture> readObjectTextures(ByteView file, const Tr1Section& array) {
  return records<Tr1ObjectTexture>(file, array, f::kObjectTextureBytes, [](const Record& record, std::int64_t at) {
    Tr1ObjectTexture texture;
    texture.position = at;
    texture.attribute = record.word(f::kObjectTextureAttributeOffset);
    texture.pageWord = record.word(f::kObjectTexturePageOffset);
    for (std::size_t i = 0; i < texture.corners.size(); ++i) {
      // Corner i begins i corner sizes after the first, and within it each coordinate has a
      // fraction byte and a whole byte of its own.
      const std::int64_t corner = f::kObjectTextureCornersOffset + static_cast<std::int64_t>(i) * f::kCornerBytes;
      texture.corners[i] = {record.byte(corner + f::kCornerXFractionOffset), record.byte(corner + f::kCornerXOffset),
                            record.byte(corner + f::kCornerYFractionOffset), record.byte(corner + f::kCornerYOffset)};
    }
    return texture;
  });
}

std::vector<Tr1SpriteTexture> readSpriteTextures(ByteView file, const Tr1Section& array) {
  return records<Tr1SpriteTexture>(file, array, f::kSpriteTextureBytes, [](const Record& record, std::int64_t at) {
    Tr1SpriteTexture texture;
    texture.position = at;
    texture.pageWord = record.word(f::kSpriteTexturePageOffset);
    texture.x = record.byte(f::kSpriteTextureXOffset);
    texture.y = record.byte(f::kSpriteTextureYOffset);
    texture.widthValue = record.word(f::kSpriteTextureWidthOffset);
    texture.heightValue = record.word(f::kSpriteTextureHeightOffset);
    // The sides are consecutive signed words, and the order of this array is their order in the
    // file. Reordering it would swap the sides without any error.
    std::int16_t* sides[] = {&texture.left, &texture.top, &texture.right, &texture.bottom};
    for (std::size_t i = 0; i < std::size(sides); ++i) {
      *sides[i] = record.signedWord(f::kSpriteTextureSidesOffset + static_cast<std::int64_t>(i) * f::kWordBytes);
    }
    return texture;
  });
}

std::vector<Tr1SpriteSequence> readSpriteSequences(ByteView file, const Tr1Section& array) {
  return records<Tr1SpriteSequence>(file, array, f::kSpriteSequenceBytes, [](const Record& record, std::int64_t at) {
    // The count and the first index stay signed and unchecked, so a negative value reaches the
    // caller.
    return Tr1SpriteSequence{at, record.signedLong(f::kSpriteSequenceObjectOffset),
                             record.signedWord(f::kSpriteSequenceCountOffset),
                             record.signedWord(f::kSpriteSequenceFirstOffset)};
  });
}

// Ranges vary in length, so records() cannot cut them up. A cursor reads the number of ranges and
// then, for each, a length word and that range's texture words.
std::vector<Tr1AnimatedRange> readAnimatedRanges(ByteView file, const Tr1Section& words) {
  std::vector<Tr1AnimatedRange> ranges;
  Tr1Cursor cursor(file, words.position - 1, words.end() - 1);
  const int word = static_cast<int>(f::kWordBytes);
  const auto count = cursor.number(word);
  // With no readable count there are no ranges.
  for (std::uint32_t range = 0; count && range < *count; ++range) {
    // Taken before the length word is read, so the range's position is that of its length word.
    const std::int64_t at = cursor.offset();
    const auto length = cursor.number(word);
    if (!length) break;
    // The stored length differs from the number of textures by a fixed bias. Adding it in 64 bits
    // keeps a large length from wrapping.
    const std::int64_t textures = std::int64_t{*length} + f::kAnimatedRangeLengthBias;
    // A range that does not fit ends the reading, because the start of the next one is unknown.
    // The ranges before it are kept, and this one is not added half filled.
    if (textures * f::kWordBytes > cursor.left()) break;
    Tr1AnimatedRange& read = ranges.emplace_back();
    read.position = at + 1;
    for (std::int64_t i = 0; i < textures; ++i) {
      read.textures.push_back(static_cast<std::uint16_t>(cursor.number(word).value_or(0)));
    }
  }
  return ranges;
}

}  // namespace greltix
