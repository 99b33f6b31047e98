// SPDX-License-Identifier: MIT
#include "support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace greltix::test {

// Gives a test a fresh temporary directory and makes it the current one for the whole process,
// until the destructor goes back and deletes it. Names mix the clock with a counter shared by all
// objects, and a name already taken just leads to the next attempt. Objects that overlap must end
// in reverse order, as each returns to the directory it found.
WorkingDirectory::WorkingDirectory() : previous_(std::filesystem::current_path()) {
  static std::atomic<unsigned> made{0};
  const auto clock = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "W%07lX", (clock * 131ul + made++) & 0xFFFFFFFul);
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) {
      path_ = base / name;
      std::filesystem::current_path(path_);
      return;
    }
  }
  ADD_FAILURE() << "cannot make a directory under " << base;
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  // Leaves the directory before deleting it. Errors are ignored because a destructor must not
  // throw.
  std::filesystem::current_path(previous_, ignored);
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void WorkingDirectory::writeFile(const std::string& name, ByteView bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so the check below also catches a late write error.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << (path_ / name);
}

ByteString WorkingDirectory::readFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << (path_ / name);
    return {};
  }
  return ByteString(std::istreambuf_iterator<char>(in), {});
}

bool WorkingDirectory::contains(const std::string& name) const { return std::filesystem::exists(path_ / name); }

}  // namespace greltix::test
