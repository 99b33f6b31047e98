// SPDX-License-Identifier: MIT
#pragma once
/// The seed generators' common end: each seed is written as DIRECTORY/seed-NAME.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::fuzz {

struct SeedFile {
  std::string name;
  ByteString bytes;
};

/// The body of a generator's main: "usage: PROGRAM DIRECTORY"; 0 when every
/// seed is written, 1 when one cannot be, 2 for a wrong command line.
inline int writeSeedFiles(int argc, char** argv, const std::vector<SeedFile>& seeds) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  for (const SeedFile& seed : seeds) {
    std::ofstream out(directory / ("seed-" + seed.name), std::ios::binary | std::ios::trunc);
    out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write seed %s\n", seed.name.c_str());
      return 1;
    }
  }
  std::printf("%zu seeds in %s\n", seeds.size(), directory.c_str());
  return 0;
}

}  // namespace greltix::fuzz
