// SPDX-License-Identifier: MIT
#pragma once
/// The companion tool's files, behind one interface so that only the
/// platform layer talks to the operating system. A level or a library is
/// found as greltix finds it: greltix's name rules, then greltix's host
/// resolution (locate). Files are read whole, once, with the identity of
/// the file that was read, so that two names of one file (another spelling,
/// a hard link, a symbolic link) are known to be one. An output is checked
/// before any work is done, and written whole as a new file beside the old
/// one that is then renamed over it: an interrupted write leaves the old
/// file as it was, never half a new one.
///
/// Paths are host paths. Nothing here fails by exception; every operation
/// says what it did as a value.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Bytes.h"
#include "platform/EditLock.h"
#include "platform/FileName.h"
#include "platform/HostFiles.h"

namespace greltix {

/// What makes a file the same file under every name: on POSIX the device
/// and the inode; on Windows the volume serial number and the file index.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// Where a path's last level stands, as the path spells it: the directory
/// that holds it (by identity; nullopt when that directory is missing) and
/// the name in that directory.
struct FilePlace {
  std::optional<FileIdentity> directory;
  ByteString name;
};

struct WholeRead {
  HostError error = HostError::None;  ///< None, or why it could not be read
  bool special = false;               ///< neither a file nor a directory (a device, a pipe): not read
  bool tooLarge = false;              ///< longer than the caller's limit: not read
  std::int64_t size = 0;              ///< the file's length, also when it is too large
  ByteString bytes;
  FileIdentity identity;  ///< of the file that was read
  FilePlace place;
};

struct OutputCheck {
  /// None when the path may be written: PathNotFound when its directory is
  /// missing, IsDirectory, AccessDenied or ReadOnlyMedium when the file or
  /// its directory may not be written by the caller.
  HostError error = HostError::None;
  bool special = false;                  ///< there is a device or a pipe there
  std::optional<FileIdentity> existing;  ///< the file a write would replace
  FilePlace place;
};

struct WriteResult {
  enum class Step { Create, Write, Rename };
  HostError error = HostError::None;
  Step step = Step::Create;  ///< where it failed
  HostPath newFile;          ///< the new file beside the old one; removed again when the write fails
};

/// One file of a replaceAll: where, and its bytes, one piece after the other.
struct Replacement {
  HostPath path;
  std::span<const ByteView> pieces;
};

struct ReplaceAllResult {
  std::size_t renamed = 0;  ///< the files, from the first, that took their names: all of them unless one failed
  std::size_t failed = 0;   ///< the one that failed, when one did (else as many as there are)
  WriteResult failure;      ///< why it failed; error None when none did
};

struct DirectoryMade {
  /// None when the directory is there now (made, or there already);
  /// PathNotFound when the directory it goes in is missing.
  HostError error = HostError::None;
  bool made = false;           ///< it was not there and is now
  bool notADirectory = false;  ///< a file (or a device) stands under its name; nothing was made
};

class WholeFiles : public DriveInfo {
 public:
  /// The host file of a full name, exactly as greltix's host resolves it.
  virtual Resolution resolve(const FullName& name) = 0;
  /// The whole file, unless it is longer than `largest` bytes.
  virtual WholeRead readWhole(const HostPath& path, std::int64_t largest) = 0;
  /// None when the caller may open the file for writing, or, for a file
  /// that does not exist, create it in its directory; else the refusal.
  virtual HostError mayWrite(const HostPath& path) = 0;
  /// Whether an output may be written to path, and what is there now.
  virtual OutputCheck checkOutput(const HostPath& path) = 0;
  /// Writes the pieces, one after the other, as a new file beside path
  /// (beside the file a symbolic link leads to) and renames it over that
  /// file, which keeps its permissions.
  virtual WriteResult replaceWhole(const HostPath& path, std::span<const ByteView> pieces) = 0;
  /// The same with the bytes in one piece.
  WriteResult replaceWhole(const HostPath& path, ByteView bytes) {
    const ByteView pieces[] = {bytes};
    return replaceWhole(path, pieces);
  }
  /// replaceWhole for several files, in order, until one fails: none after
  /// it takes its name, and no new file is left behind. A host may write
  /// them as a set, each new file on the disk before the first of its set
  /// takes its name and each directory flushed once, which costs the system
  /// far less than as many single replacements; a failure then leaves the
  /// files of its set before it as they were too (`renamed` says how many
  /// were replaced).
  virtual ReplaceAllResult replaceAll(std::span<const Replacement> files);
  /// What greltix's command line hands on for an argument as the shell
  /// gives it to the tool: the same bytes on POSIX, on Windows the host
  /// spelling in code page 437, as DOS would have handed it over.
  virtual ByteString greltixSpelling(ByteView argument) const { return ByteString(argument); }
  /// Makes the directory path unless it is there; its parent must be.
  virtual DirectoryMade makeDirectory(const HostPath& path) = 0;
  /// Removes the directory path when it holds nothing; a directory with
  /// anything in it, or a file, is left as it is. Whether it was removed.
  virtual bool removeEmptyDirectory(const HostPath& path) = 0;
  /// How to show a path to the user: relative to the working directory when
  /// it lies inside it.
  virtual ByteString shownName(const HostPath& path) const = 0;
  /// The file standard output writes into, when it is an ordinary file (a
  /// shell's > or >>); nullopt for a terminal, a pipe or a device.
  virtual std::optional<FileIdentity> standardOutputIdentity() const { return std::nullopt; }
  /// Where the lock for editing the file at path stands (EditLock.h): in
  /// the directory of the file that replaceWhole would replace, the one a
  /// symbolic link leads to, whether that file is there yet or not.
  virtual HostPath editLockPath(const HostPath& path) = 0;
  /// Takes the exclusive lock on the lock file at lockPath, made when it is
  /// missing (never through a link), waiting up to `wait` while another
  /// holds it; never longer.
  virtual LockResult lockExclusively(const HostPath& lockPath, std::chrono::milliseconds wait) = 0;
};

/// A name found as greltix finds one, from an argument as the shell gives it.
struct Located {
  std::uint16_t nameFailure = 0;  ///< the name rules' failure number (52, 64, 68); nothing else is filled
  FullName name;
  /// None: found at path; NotFound: path is where greltix would create it;
  /// PathNotFound: a directory of it is missing.
  Resolution found;
};
Located locate(ByteView name, WholeFiles& files);

}  // namespace greltix
