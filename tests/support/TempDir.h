// SPDX-License-Identifier: MIT
#pragma once
/// A fresh directory made with mkdtemp for one test, removed with everything
/// in it when the object goes, with helpers to put files in and read them back.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path pathOf(const std::string& relative) const { return path_ / relative; }

  /// Writes a file with exactly these bytes, making its directories first.
  void writeFile(const std::string& relative, ByteView bytes) const;
  /// The bytes of a file; fails the test when it cannot be read.
  ByteString readFile(const std::string& relative) const;
  bool contains(const std::string& relative) const;
  void makeDirectory(const std::string& relative) const;
  void setMode(const std::string& relative, std::filesystem::perms mode) const;
  /// Lets any user search and list the directory itself (mkdtemp makes it
  /// private), for runs under another user id.
  void openToEveryone() const;
  /// Every path below the directory, relative to it, sorted; directories end in '/'.
  std::vector<std::string> listing() const;

 private:
  std::filesystem::path path_;
};

}  // namespace greltix::test
