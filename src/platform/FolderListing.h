// SPDX-License-Identifier: MIT
#pragma once
/// The files of one folder, as a program that serves the folder may show
/// them: each ordinary file directly in it, by the name the folder stores,
/// with its size. A symbolic link (on Windows, any reparse point) is listed
/// under its own name as the file it leads to, and marked when that file
/// lies outside the folder (judged on the real paths of both, so a link
/// through a link is followed to its end); a link that leads nowhere, or to
/// anything but an ordinary file, is left out, as are folders, devices and
/// pipes; their names are kept apart, with what they are, for whoever must
/// say what it passed over. The folder is taken as its real path, so a
/// folder reached by a link is served as the folder it is; that path is
/// also given as the levels a program started in the folder has for its
/// current directory.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Bytes.h"
#include "platform/HostFiles.h"

namespace greltix {

struct FolderEntry {
  ByteString name;  ///< as the folder stores it (on Windows, its WTF-8 spelling)
  HostPath path;    ///< what to read: the real path of the file it is or leads to
  std::int64_t size = 0;
  bool link = false;          ///< the name is a link
  bool leadsOutside = false;  ///< a link whose file lies outside the folder
};

/// A name of the folder that is no ordinary file.
struct LeftOutEntry {
  enum class Kind { Folder, Special, BrokenLink };
  ByteString name;
  Kind kind = Kind::Special;  ///< Special: a device, a pipe, a socket
};

/// A folder as the name rules take a current directory: its drive and its
/// levels from the root, each as the host spells it.
struct DirectoryLevels {
  std::optional<char> drive;  ///< none on a host of one drive (POSIX)
  std::vector<ByteString> levels;
};

struct FolderListing {
  /// None, or why the folder could not be listed (NotFound, PathNotFound,
  /// AccessDenied, or Other for a file where a folder should be).
  HostError error = HostError::None;
  HostPath folder;  ///< the folder's real path
  /// The real path's drive and levels; none for a folder on no drive
  /// letter (a Windows network share).
  std::optional<DirectoryLevels> levels;
  std::vector<FolderEntry> entries;
  std::vector<LeftOutEntry> leftOut;
};

FolderListing listFolder(const HostPath& folder);

}  // namespace greltix
