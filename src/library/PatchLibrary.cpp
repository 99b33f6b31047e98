#include "library/PatchLibrary.h"

#include <cstdint>
#include <limits>

#include "platform/Failure.h"

namespace greltix {

namespace {
constexpr int kWindow = 100;
constexpr int kStep = 80;  // windows overlap by 20 bytes, more than a tag's 14
constexpr std::size_t kNameBytes = 12;
}  // namespace

ByteString PatchLibrary::entryTag(ByteView name) {
  ByteString tag = ">";
  tag += name.substr(0, kNameBytes);
  tag.resize(1 + kNameBytes, ' ');
  tag += '<';
  return foldLetters(tag);
}

std::int32_t PatchLibrary::findEntry(ByteView name, int fileNumber) {
  const ByteString tag = entryTag(name);
  std::int64_t start = 1;
  for (;;) {
    files_.setPosition(fileNumber, static_cast<std::int32_t>(start));
    const ByteString window = foldLetters(files_.readBytes(fileNumber, kWindow));
    if (const auto index = window.find(tag); index != ByteString::npos) {
      files_.setPosition(fileNumber, static_cast<std::int32_t>(start + index + tag.size()));
      return files_.readInt32(fileNumber);
    }
    start += kStep;
    if (files_.atEnd(fileNumber)) return 0;
    // A library this large would need positions beyond 32 bits.
    if (start > std::numeric_limits<std::int32_t>::max()) raiseFailure(failure::kBadRecordNumber);
  }
}

}  // namespace greltix
