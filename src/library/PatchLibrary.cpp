#include "library/PatchLibrary.h"

#include <cstdint>
#include <limits>

#include "library/EntryFormat.h"
#include "platform/Failure.h"

namespace greltix {

std::int32_t PatchLibrary::findEntry(ByteView name, int fileNumber) {
  const ByteString tag = entryformat::lookupTag(name);
  std::int64_t start = 1;
  for (;;) {
    files_.setPosition(fileNumber, static_cast<std::int32_t>(start));
    const ByteString window = foldLetters(files_.viewBytes(fileNumber, entryformat::kLookupWindow));
    if (const auto index = window.find(tag); index != ByteString::npos) {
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
