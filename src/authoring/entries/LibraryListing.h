// SPDX-License-Identifier: MIT
#pragma once
/// Every entry of a patch library in file order, as an author needs to see
/// them: position, name, kind, size, whether the data is all there, and the
/// places where the program's lookup would surprise: a later entry with the
/// same tag (never used), a tag inside an earlier entry's data (taken as an
/// entry all the same), a length field of 0 (read as missing), a name that
/// fills all 12 bytes (a longer name was cut); and a tag that the end of the
/// library cuts short, which the lookup never finds.
///
/// A tag is ">" + a name of printable ASCII bytes without blanks, "<" and
/// ">", padded with blanks to 12 bytes, + "<". Inside the data of an entry,
/// where pixels may look like anything, only tags whose name ends in ".org"
/// or ".mod" are listed, since no other name is ever looked up.
/// The data of a texture entry is 4 header bytes and the rows the header
/// gives; that of a colour entry, as many bytes as the lower 16 bits of its
/// length field. Names that the built-in sets look up decide the kind;
/// another name is a texture when its length field is 4 + its rows' bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/SetOptions.h"
#include "library/EntryFormat.h"
#include "library/TextureHeader.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct ListedEntry {
  std::int64_t position = 0;  ///< 1-based, of the tag's ">"
  ByteString name;            ///< as stored, without its padding blanks
  std::int64_t lengthField = 0;
  bool lengthCutShort = false;
  EntryKind kind = EntryKind::Colour;
  std::optional<TextureHeader> header;   ///< a texture's, when its 4 bytes are there
  std::int64_t dataBytes = 0;            ///< what the kind says the data holds
  std::int64_t available = 0;            ///< bytes from the data's first byte to the end
  std::optional<std::int64_t> insideOf;  ///< the position of the entry whose data holds this tag
  bool passOver = false;                 ///< its data are a pass-over entry's (PassOver.h)
  std::vector<std::string> warnings;

  std::int64_t dataPosition() const { return position + static_cast<std::int64_t>(entryformat::kHeadBytes); }
  bool complete() const { return !lengthCutShort && available >= dataBytes; }
  /// "texture 32 x 16", "colour 48 bytes", or "pass-over texture".
  std::string sizeText() const;
};

struct LibraryListing {
  std::int64_t libraryBytes = 0;
  std::vector<ListedEntry> entries;
  /// Where a tag starts that the end of the library cuts short, outside any
  /// entry's data, with the bytes of it that are there.
  std::optional<std::int64_t> cutTagPosition;
  ByteString cutTag;

  /// The listed tag at this position, or null.
  const ListedEntry* at(std::int64_t position) const;
};

/// Lists the library's bytes.
LibraryListing listLibrary(ByteView library);

}  // namespace greltix::authoring
