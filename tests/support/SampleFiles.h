// SPDX-License-Identifier: MIT
#pragma once
/// The bundled sample (sample/ in the source tree) as the tests read it: a
/// file that is missing or empty fails the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Bytes.h"

namespace greltix::test {

inline const std::filesystem::path kSampleDirectory = std::filesystem::path(GRELTIX_SOURCE_DIR) / "sample";

/// The bytes of the sample file of this name.
inline ByteString readSample(const std::string& name) {
  const std::filesystem::path path = kSampleDirectory / name;
  std::ifstream in(path, std::ios::binary);
  ByteString bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << "missing or empty sample file " << path;
  return bytes;
}

}  // namespace greltix::test
