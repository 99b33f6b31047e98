// SPDX-License-Identifier: MIT
// Base 64, alone and in data URIs: the test vectors of RFC 4648, padding and all, and
// bytes of every value.

#include "authoring/rooms/DataUri.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/GltfReader.h"

namespace greltix::authoring {
namespace {

TEST(DataUri, WritesTheStandardsVectors) {
  // The lengths 0 to 6 go through each remainder by 3 twice or more: remainder 1 ends in two
  // padding signs, 2 in one, 0 in none. For "f", bits 01100110 split into 011001 (25, Z) and 10
  // filled up to 100000 (32, g).
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(dataUri("application/octet-stream", bytes), std::string("data:application/octet-stream;base64,") + text);
    EXPECT_EQ(base64(bytes), text);
  }
}

TEST(DataUri, EveryByteComesBack) {
  ByteString bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(255 - i);
  // Each length leaves another remainder by 3 (2, 0 and 1), so every padding is read back. The
  // bytes run down from 255, so the shorter lengths drop only the values 0 and 1.
  for (std::size_t length : {254u, 255u, 256u}) {
    std::string type;
    const auto back = test::dataUriBytes(dataUri("image/png", bytes.substr(0, length)), &type);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, bytes.substr(0, length));
    EXPECT_EQ(type, "image/png");
  }
}

}  // namespace
}  // namespace greltix::authoring
