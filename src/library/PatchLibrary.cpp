// SPDX-License-Identifier: MIT
#include "library/PatchLibrary.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "library/EntryFormat.h"
#include "platform/Failure.h"

namespace greltix {

namespace {

// The first index at which the folded tag stands in window, letters of the
// window folded as they are compared; npos when it does not. Tags begin with
// ">", which has no other case, so the search can jump from one to the next.
std::size_t findFolded(ByteView window, ByteView tag) {
  for (std::size_t at = window.find(tag.front()); at != ByteView::npos && window.size() - at >= tag.size();
       at = window.find(tag.front(), at + 1)) {
    const ByteView here = window.substr(at, tag.size());
    if (std::equal(tag.begin(), tag.end(), here.begin(), [](char t, char w) { return t == foldLetter(w); })) {
      return at;
    }
  }
  return ByteView::npos;
}

}  // namespace

std::int32_t PatchLibrary::findEntry(ByteView name, int fileNumber) {
  const ByteString tag = entryformat::lookupTag(name);
  std::int64_t start = 1;
  for (;;) {
    files_.setPosition(fileNumber, static_cast<std::int32_t>(start));
    // Only looked at, so borrowed from the file table and folded as it is searched.
    const ByteView window = files_.viewBytes(fileNumber, entryformat::kLookupWindow);
    if (const auto index = findFolded(window, tag); index != ByteView::npos) {
      files_.setPosition(fileNumber, static_cast<std::int32_t>(start + index + tag.size()));
      return files_.readInt32(fileNumber);
    }
    start += entryformat::kLookupStep;
    if (files_.atEnd(fileNumber)) return 0;
    // A library this large would need positions beyond 32 bits.
    if (start > std::numeric_limits<std::int32_t>::max()) raiseFailure(failure::kBadRecordNumber);
  }
}

}  // namespace greltix
