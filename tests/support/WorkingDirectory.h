// SPDX-License-Identifier: MIT
#pragma once
/// A fresh directory under the system's temporary directory, made the
/// working directory while the object lives and removed with everything in
/// it when it goes; through std::filesystem alone, so that the in-process
/// tests of the tool's tasks run on every host (under Wine too). Its name
/// has eight characters, which the 8.3 name rules take as they are.

#include <filesystem>
#include <string>

#include "platform/Bytes.h"

namespace greltix::test {

class WorkingDirectory {
 public:
  WorkingDirectory();
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Writes a file with exactly these bytes.
  void writeFile(const std::string& name, ByteView bytes) const;
  /// The bytes of a file; fails the test when it cannot be read.
  ByteString readFile(const std::string& name) const;
  bool contains(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace greltix::test
