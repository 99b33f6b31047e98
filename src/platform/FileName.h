// SPDX-License-Identifier: MIT
#pragma once
// The name rules: a name as the system forms it ("user.mod",
// "C:\TOMB\DATA\LEVEL1.PHD") becomes a full name of drive and levels, or a
// failure number. Portable; the host supplies drives and current directories.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/Bytes.h"

namespace greltix {

/// One directory level or file name of a full name.
struct NameLevel {
  ByteString folded;    ///< upper case, 8.3 form: what the level is compared by
  ByteString spelling;  ///< 8.3 form in the caller's letter case: what a created file is called
  friend bool operator==(const NameLevel&, const NameLevel&) = default;
};

struct FullName {
  char drive = 'C';
  /// The drive's current directory as the host spells it, for a name that does not
  /// start at the root; never checked or folded. ".." may remove levels of it.
  std::vector<ByteString> hostBase;
  /// The levels the caller gave, after "." and ".." are resolved.
  std::vector<NameLevel> levels;

  /// "C:\LEVEL\NAME.EXT" of the given levels: what the 129-character limit counts.
  ByteString text() const;
  friend bool operator==(const FullName&, const FullName&) = default;
};

/// What the name rules need from the host.
class DriveInfo {
 public:
  virtual ~DriveInfo() = default;
  /// The current drive, an upper-case letter.
  virtual char currentDrive() const = 0;
  /// The current directory of a drive as host levels (empty at the root);
  /// nullopt when the drive does not exist.
  virtual std::optional<std::vector<ByteString>> currentDirectory(char drive) const = 0;
};

enum class Wildcards { Refused, Allowed };

/// Applies the name rules. Returns the full name, or the failure number
/// (52 empty, 64 bad name, 68 missing drive).
std::variant<FullName, std::uint16_t> formFullName(ByteView name, const DriveInfo& drives, Wildcards wildcards);

/// The 8.3 fold of one level (upper-cased when upperCase is true), or nullopt
/// when the level breaks the rules. Host directory entries are matched by it too.
std::optional<ByteString> foldLevel(ByteView level, bool upperCase, Wildcards wildcards);

}  // namespace greltix
