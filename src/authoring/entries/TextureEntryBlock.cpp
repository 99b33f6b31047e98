// SPDX-License-Identifier: MIT
#include "authoring/entries/TextureEntryBlock.h"

#include <algorithm>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/entries/EntryFacts.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"

namespace greltix::authoring {

// Looks the name up in the library, decodes the header at the start of the entry's data and copies
// out the rows behind it. Each check guards a later step: presence before the position is used, a
// whole header before its sizes are read, and positive sizes before they are multiplied.
TextureEntryBlock readTextureEntry(const ToolFile& library, ByteView name) {
  LibraryView view(library.bytes);
  const EntryFacts found = findNamedEntry(view, file::kOrgLibrary, name);
  if (!found.present()) throw ToolError(found.whyMissing(library.shown));
  const std::string where = library.shown + ": " + quoted(name) + " at " + std::to_string(*found.tagPosition);
  const ByteView data = found.data(library.bytes);
  const auto decoded = entryformat::decodeTextureHeader(data);
  if (!decoded) throw ToolError(where + ": its header is cut short by the end of the file");
  const TextureHeader header = *decoded;
  if (header.width() <= 0 || header.rows() <= 0) {
    throw ToolError(where + ": its header (" + std::to_string(header.first) + ", " + std::to_string(header.second) +
                    ") gives no rows to show");
  }
  // Widened to 64 bits before multiplying, so that the product is not limited to the header's own
  // type. A width of 64 and 32 rows ask for 2048 bytes.
  const std::int64_t blockBytes = std::int64_t{header.width()} * header.rows();
  const std::int64_t rowBytes = found.bytesAfter - entryformat::kTextureHeaderBytes;
  // Only too few bytes are an error; bytes beyond the block are left out by the substr below.
  if (rowBytes < blockBytes) {
    throw ToolError(where + ": it holds only " + std::to_string(std::max<std::int64_t>(rowBytes, 0)) + " of its " +
                    shapeText(header) + " = " + std::to_string(blockBytes) + " row bytes");
  }
  // The rows one after the other, as the patch reads them.
  return {*found.tagPosition, header,
          ByteString(data.substr(entryformat::kTextureHeaderBytes, static_cast<std::size_t>(blockBytes)))};
}

}  // namespace greltix::authoring
