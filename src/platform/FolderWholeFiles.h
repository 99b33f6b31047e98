// SPDX-License-Identifier: MIT
#pragma once
/// The host's files as a program started in one folder finds them, and no
/// others: for a program that serves the folder and runs the tool's work on
/// its files. A name is found with the folder as the current directory, as
/// greltix started there finds it, and only a name of a file directly in
/// the folder is found at all: one with a directory part, one that climbs
/// out with "..", one from the root or on another drive is refused
/// (AccessDenied). So is a name that the folder holds as anything but an
/// ordinary file or a link to one inside the folder (a link leading out of
/// it, one leading nowhere, a folder, a device); a name the folder does not
/// hold yet is found where it would be created. Every read, check, write and
/// lock goes to a path found so, or to the lock beside one; any other path
/// is refused, and no directory is made. Paths are shown as their names in
/// the folder. One object serves one piece of work: it keeps the paths it
/// found, and is used by one thread.

#include <set>

#include "platform/FolderListing.h"
#include "platform/WholeFiles.h"

namespace greltix {

class FolderWholeFiles final : public WholeFiles {
 public:
  /// The folder as listFolder gave it; its levels must be known.
  FolderWholeFiles(WholeFiles& host, FolderListing folder);

  char currentDrive() const override;
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  Resolution resolve(const FullName& name) override;
  WholeRead readWhole(const HostPath& path, std::int64_t largest) override;
  HostError mayWrite(const HostPath& path) override;
  OutputCheck checkOutput(const HostPath& path) override;
  using WholeFiles::replaceWhole;
  WriteResult replaceWhole(const HostPath& path, std::span<const ByteView> pieces) override;
  ByteString greltixSpelling(ByteView argument) const override { return host_.greltixSpelling(argument); }
  DirectoryMade makeDirectory(const HostPath& path) override;
  bool removeEmptyDirectory(const HostPath& path) override;
  ByteString shownName(const HostPath& path) const override;
  /// None: the work's standard output is its caller's, never the process's.
  std::optional<FileIdentity> standardOutputIdentity() const override { return std::nullopt; }
  HostPath editLockPath(const HostPath& path) override;
  LockResult lockExclusively(const HostPath& lockPath, std::chrono::milliseconds wait) override;

 private:
  /// The name in the folder of a path directly inside it, as the host's resolution spells it.
  std::optional<ByteString> nameInFolder(const HostPath& path) const;
  bool found(const HostPath& path) const { return found_.count(path) > 0; }

  WholeFiles& host_;
  FolderListing folder_;
  char drive_;
  HostPath resolvedFolder_;  ///< the folder as the host's resolution spells it
  std::set<HostPath> found_, locks_;
};

}  // namespace greltix
