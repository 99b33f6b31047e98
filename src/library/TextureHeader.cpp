// SPDX-License-Identifier: MIT
#include "library/TextureHeader.h"

#include "platform/Failure.h"

namespace greltix {

namespace {

// Takes the two header values off the file in stored order: each read continues where the one
// before stopped, so first must be read before second.
std::int16_t readInt16(BinaryFile& files, int number) {
  const auto value = entryformat::decodeInt16(files.viewBytes(number, 2));
  if (!value) raiseFailure(failure::kIllegalCall);
  return *value;
}

}  // namespace

TextureHeader readTextureHeader(BinaryFile& files, int number) {
  TextureHeader header;
  header.first = readInt16(files, number);
  header.second = readInt16(files, number);
  return header;
}

}  // namespace greltix
