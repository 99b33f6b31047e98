// SPDX-License-Identifier: MIT
#pragma once
/// What every file host promises, as one suite (HostFilesContractTest.cpp)
/// that runs against each host of this build. Each host's own test file says
/// how to set it up in a fresh directory (hostsUnderTest); the suite speaks
/// of entries and of what the user types in UTF-8, as a user sees them, and
/// each host says what those become for it.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/HostFiles.h"

namespace greltix::test {

/// One host in a fresh directory of its own, which is the host's current directory.
class HostUnderTest {
 public:
  virtual ~HostUnderTest() = default;
  virtual HostFiles& host() = 0;
  /// Puts an entry into the directory: a file with these bytes, or a
  /// directory when the name ends in '/'. Names are UTF-8, '/' between
  /// levels, the directories above already there. False when the file system
  /// cannot hold the name (or holds it already, ignoring case).
  virtual bool add(const std::string& relative, ByteView bytes = "x") = 0;
  virtual ByteString read(const std::string& relative) = 0;
  /// Every entry below the directory as the file system spells it, sorted;
  /// directories end in '/'.
  virtual std::vector<std::string> listing() = 0;
  /// The host path of an entry of the directory, as the host hands it out.
  virtual HostPath pathOf(const std::string& relative) = 0;
  /// Makes a folder of the directory the current directory ("" the directory itself).
  virtual void enter(const std::string& folder) = 0;
  /// The bytes the program is handed for a name the user types.
  virtual ByteString typed(const std::string& text) = 0;
  /// A drive letter that this host does not have.
  virtual std::optional<char> missingDrive() = 0;
};

struct HostMaker {
  const char* label;
  std::unique_ptr<HostUnderTest> (*make)();
};

inline void PrintTo(const HostMaker& maker, std::ostream* out) { *out << maker.label; }

/// The hosts of this build; defined by each host's own test file.
std::vector<HostMaker> hostsUnderTest();

}  // namespace greltix::test
