// SPDX-License-Identifier: MIT
#include "authoring/entries/PassOver.h"

namespace greltix::authoring {

namespace {

// Readable in a hex editor, and without the bytes of a tag.
constexpr ByteView kNote = "pass-over made by greltix-lib: greltix never finds these bytes and changes nothing. ";

// Appends whole notes until there are at least `length` bytes, then cuts the surplus, so the last
// note may be partial.
ByteString noteOf(std::size_t length) {
  ByteString bytes;
  while (bytes.size() < length) bytes += kNote;
  bytes.resize(length);
  return bytes;
}

// Used both to build the texture data and to recognise it in passesOver, so the two cannot drift
// apart.
constexpr entryformat::TextureHeader kHeader{entryformat::TextureHeader::firstValueFor(kPassOverWidth), 1};

}  // namespace

ByteString passOverData(bool colour) {
  if (colour) return noteOf(kPassOverCount);
  return entryformat::encodeTextureData(kHeader, noteOf(kPassOverWidth));
}

// The length field is taken from the data itself: 4 + 257 x 1 = 261 for a texture, 1001 for a
// colour, which has no header.
ByteString passOverEntry(ByteView name, bool colour) {
  const ByteString data = passOverData(colour);
  return entryformat::encodeHead(name, static_cast<std::int32_t>(data.size())) + data;
}

// A prefix test, because `data` runs on to the end of the library; data shorter than a pass-over's
// fails it.
bool startsAsPassOver(ByteView data, bool colour) { return data.starts_with(passOverData(colour)); }

bool passesOver(const PatchOutcome& outcome, ByteView library) {
  if (stageOf(outcome) != PatchStage::Done) return false;
  // Positions are 1-based, hence the - 1; one past the end gives an empty view, which
  // startsAsPassOver rejects.
  const auto dataOf = [library](const FoundEntry& org) {
    const auto from = static_cast<std::size_t>(org.dataPosition - 1);
    return from < library.size() ? library.substr(from) : ByteView();
  };
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    // An author's row that is too long gets the same verdict, so the header and the bytes must
    // match as well.
    return texture->result == TextureOutcome::Result::NeverApplicable &&
           texture->verdict.never == NeverWrites::RowLongerThanLevelRow && texture->orgHeader == kHeader &&
           texture->org.dataPosition > 0 && startsAsPassOver(dataOf(texture->org), false);
  }
  const auto& colour = std::get<ColourOutcome>(outcome);
  return colour.result == ColourOutcome::Result::NeverApplicable &&
         colour.verdict.never == NeverWrites::PatternLongerThanWindow && colour.count == kPassOverCount &&
         colour.org.dataPosition > 0 && startsAsPassOver(dataOf(colour.org), true);
}

}  // namespace greltix::authoring
