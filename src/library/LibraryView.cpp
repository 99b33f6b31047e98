// SPDX-License-Identifier: MIT
#include "library/LibraryView.h"

#include "library/EntryFormat.h"
#include "library/PatchLibrary.h"

namespace greltix {

namespace {

constexpr ByteView kLibraryPath = "C:\\USER.MOD";

}  // namespace

bool LibraryLookup::present() const { return entryformat::present(lengthField); }

std::optional<std::int64_t> LibraryLookup::tagPosition() const {
  if (!dataPosition) return std::nullopt;
  return *dataPosition - static_cast<std::int64_t>(entryformat::kHeadBytes);
}

// The library's blocks are lent from its bytes, never copied.
LibraryView::LibraryView(ByteView library) : bytes_(library), files_(host_) {
  host_.hold(ByteString(kLibraryPath), OverlayFile(library), HostError::AccessDenied);
  // The name as the host holds it: nothing here can be missing or refused.
  files_.openFile(kLibraryPath, file::kOrgLibrary, BinaryFile::IfMissing::Skip);
  files_.openFile(kLibraryPath, file::kModLibrary, BinaryFile::IfMissing::Skip);
}

LibraryLookup LibraryView::find(ByteView name, int number) {
  LibraryLookup found;
  found.failure = endRaisedBy([&] { found.lengthField = PatchLibrary(files_).findEntry(name, number); });
  if (found.failure || files_.atEnd(number)) return found;
  found.dataPosition = files_.currentPosition(number);
  const auto from = static_cast<std::size_t>(*found.dataPosition - 1);
  found.data = from < bytes_.size() ? bytes_.substr(from) : ByteView();
  return found;
}

}  // namespace greltix
