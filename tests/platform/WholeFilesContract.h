// SPDX-License-Identifier: MIT
#pragma once
/// What every host of the companion tool's files promises, as one suite
/// (WholeFilesContractTest.cpp) run against each WholeFiles of this build.
/// Each host's own test file says how to set it up in a fresh directory
/// (wholeFilesUnderTest); the suite speaks of entries in UTF-8 with '/'
/// between levels, and each host says what they are for it.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::test {

/// One host in a fresh directory of its own, which is the working directory.
class WholeFilesUnderTest {
 public:
  virtual ~WholeFilesUnderTest() = default;
  virtual WholeFiles& files() = 0;
  /// A file with these bytes, or a directory when the name ends in '/'; the
  /// directories above already there.
  virtual void add(const std::string& relative, ByteView bytes = "x") = 0;
  virtual ByteString read(const std::string& relative) = 0;
  /// Every entry below the directory, sorted; directories end in '/'.
  virtual std::vector<std::string> listing() = 0;
  /// The host path of an entry, from the root.
  virtual HostPath pathOf(const std::string& relative) = 0;
  /// How the host spells a path relative to the working directory.
  virtual ByteString relative(const std::string& relative) = 0;
  /// Other paths of the existing file at relative: other spellings, links.
  virtual std::vector<HostPath> otherPathsOf(const std::string& relative) = 0;
  /// A device that is no ordinary file.
  virtual HostPath device() = 0;
};

struct WholeFilesMaker {
  const char* label;
  std::unique_ptr<WholeFilesUnderTest> (*make)();
};

inline void PrintTo(const WholeFilesMaker& maker, std::ostream* out) { *out << maker.label; }

/// The hosts of this build; defined by each host's own test file.
std::vector<WholeFilesMaker> wholeFilesUnderTest();

}  // namespace greltix::test
