#pragma once
/// A fresh directory under the Windows temporary directory for one test,
/// made the working directory while the object lives; removed with
/// everything in it (read-only and hidden files included) when it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/windows/Win32.h"

namespace greltix::test {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    char temporary[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temporary, temporary);
    static std::atomic<unsigned> made{0};
    for (;;) {
      // A name of eight characters, so that the name rules can reach it by a full name too.
      char name[16];
      std::snprintf(name, sizeof name, "G%07lX", (GetCurrentProcessId() * 64ul + made++) & 0xFFFFFFFul);
      path_ = std::filesystem::path(temporary) / name;
      if (CreateDirectoryA(path_.string().c_str(), nullptr)) break;
      if (GetLastError() != ERROR_ALREADY_EXISTS) {
        ADD_FAILURE() << "cannot make a directory under " << temporary;
        break;
      }
    }
    char previous[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof previous, previous);
    previous_ = previous;
    SetCurrentDirectoryA(path_.string().c_str());
  }
  ~ScratchDirectory() {
    SetCurrentDirectoryA(previous_.c_str());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
      SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string pathOf(const std::string& relative) const { return (path_ / relative).string(); }

  /// A file with exactly these bytes; a name ending in '/' makes a directory.
  void add(const std::string& relative, ByteView bytes = {}) const {
    if (!relative.empty() && relative.back() == '/') {
      std::filesystem::create_directories(path_ / relative);
      return;
    }
    std::ofstream out(path_ / relative, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ByteString read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read " << relative;
    return ByteString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// The entry names of a directory, sorted, as the file system spells them.
  std::vector<std::string> names(const std::string& relative = ".") const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / relative)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

}  // namespace greltix::test
