// SPDX-License-Identifier: MIT
#pragma once
/// A fresh directory under the Windows temporary directory for one test,
/// made the working directory while the object lives; removed with
/// everything in it (read-only and hidden files included) when it goes.
/// Relative names are UTF-8 with '/' between levels; every call is a wide
/// one, so any name the file system holds will do.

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

/// Between UTF-8 and the file system's paths, without the code under test.
inline std::filesystem::path pathOfUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end())).make_preferred();
}
inline std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class ScratchDirectory {
 public:
  ScratchDirectory() {
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    // As the directories spell it, short names spelled out.
    wchar_t spelled[MAX_PATH + 1] = {};
    const DWORD length = GetLongPathNameW(temporary, spelled, MAX_PATH + 1);
    const std::filesystem::path base = length > 0 && length <= MAX_PATH ? spelled : temporary;
    static std::atomic<unsigned> made{0};
    for (;;) {
      // A name of eight characters, so that the name rules can reach it by a full name too.
      char name[16];
      std::snprintf(name, sizeof name, "G%07lX", (GetCurrentProcessId() * 64ul + made++) & 0xFFFFFFFul);
      path_ = base / name;
      if (CreateDirectoryW(path_.c_str(), nullptr)) break;
      if (GetLastError() != ERROR_ALREADY_EXISTS) {
        ADD_FAILURE() << "cannot make a directory under " << utf8Of(base);
        break;
      }
    }
    previous_ = std::filesystem::current_path();
    enter("");
  }
  ~ScratchDirectory() {
    SetCurrentDirectoryW(previous_.c_str());
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// An entry of the directory ("" the directory itself).
  std::filesystem::path entry(const std::string& relative) const {
    return relative.empty() ? path_ : path_ / pathOfUtf8(relative);
  }
  /// The same, as UTF-8 with backslashes.
  std::string pathOf(const std::string& relative) const { return utf8Of(entry(relative)); }

  /// Makes a folder of the directory ("" the directory itself) the working directory.
  void enter(const std::string& folder) const {
    if (!SetCurrentDirectoryW(entry(folder).c_str())) ADD_FAILURE() << "cannot enter " << folder;
  }

  /// A file with exactly these bytes; a name ending in '/' makes a directory.
  /// False when the name cannot be made (or exists already, in any case).
  bool add(const std::string& relative, ByteView bytes = {}) const {
    if (!relative.empty() && relative.back() == '/') return CreateDirectoryW(entry(relative).c_str(), nullptr);
    const HANDLE file =
        CreateFileW(entry(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return whole;
  }
  ByteString read(const std::string& relative) const {
    std::ifstream in(entry(relative), std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read " << relative;
    return ByteString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// The entry names of a directory, sorted, as the file system spells them.
  std::vector<std::string> names(const std::string& relative = "") const {
    std::vector<std::string> found;
    for (const auto& each : std::filesystem::directory_iterator(entry(relative))) {
      found.push_back(utf8Of(each.path().filename()));
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  /// Every entry below the directory, relative to it with '/', sorted;
  /// directories end in '/'.
  std::vector<std::string> listing() const {
    std::vector<std::string> found;
    for (const auto& each : std::filesystem::recursive_directory_iterator(path_)) {
      const std::u8string relative = std::filesystem::relative(each.path(), path_).generic_u8string();
      std::string name(relative.begin(), relative.end());
      if (each.is_directory()) name += '/';
      found.push_back(std::move(name));
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace greltix::test
