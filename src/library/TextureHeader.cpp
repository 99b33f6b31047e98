#include "library/TextureHeader.h"

#include "platform/Failure.h"

namespace greltix {

namespace {

std::int16_t readInt16(BinaryFile& files, int number) {
  const ByteString bytes = files.readBytes(number, 2);
  if (bytes.size() < 2) raiseFailure(failure::kIllegalCall);
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) |
                                   (static_cast<unsigned char>(bytes[1]) << 8));
}

}  // namespace

TextureHeader readTextureHeader(BinaryFile& files, int number) {
  TextureHeader header;
  header.first = readInt16(files, number);
  header.second = readInt16(files, number);
  return header;
}

}  // namespace greltix
