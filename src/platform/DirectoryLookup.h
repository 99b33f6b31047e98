// SPDX-License-Identifier: MIT
#pragma once
/// How every host finds a full name in its directories, so that the same
/// names find the same files on every system. Each level is looked up among
/// the entries of its host directory by their 8.3 fold (foldLevel), whatever
/// the host stores: long names, either letter case. Among several entries
/// of one fold, the one spelled exactly as the caller spelled the level
/// wins, otherwise the byte-wise smallest name. Only when no name folds to
/// the level may it be an entry's short name, where the host keeps them. A
/// missing last level is where to create the file, under the caller's
/// spelling. Wildcards match folded names as DOS matches them.

#include <span>
#include <vector>

#include "platform/Bytes.h"
#include "platform/FileName.h"
#include "platform/HostFiles.h"

namespace greltix {

/// One entry of a host directory.
struct HostEntry {
  /// The stored name as the name rules read it (on Windows its code page
  /// 437 form, on POSIX its own bytes).
  ByteString name;
  /// The host's short name for it, read the same way; empty when there is none.
  ByteString shortName;
  /// Where it is, as the host names it.
  HostPath path;
};

struct HostListing {
  /// None; NotFound or PathNotFound: there is no such directory;
  /// AccessDenied or Other: it may at most be searched by exact names; any
  /// other error (a device failure) ends the lookup with it.
  HostError error = HostError::None;
  std::vector<HostEntry> entries;
};

/// What the lookup needs of a host's directories.
class HostDirectories {
 public:
  virtual ~HostDirectories() = default;
  /// The directory a full name's levels start in: the root of its drive,
  /// then its host base. UnknownUnit for a drive the host does not have.
  virtual Resolution startOf(const FullName& name) = 0;
  /// The entries of a directory, "." and ".." left out.
  virtual HostListing list(const HostPath& directory) = 0;
  /// The path of the entry spelled so (bytes of the name rules) in a directory.
  virtual HostPath childPath(const HostPath& directory, ByteView spelling) = 0;
  virtual bool exists(const HostPath& path) = 0;
  virtual bool isDirectory(const HostPath& path) = 0;
  /// A file that a wildcard may match: no directory, nothing the host hides.
  virtual bool isOrdinaryFile(const HostPath& path) = 0;
};

/// The entry that a level names, or null.
const HostEntry* chooseEntry(std::span<const HostEntry> entries, const NameLevel& level);

/// HostFiles::resolve on a host's directories.
Resolution resolveInDirectories(const FullName& name, HostDirectories& host);

/// HostFiles::match on a host's directories: the ordinary files whose fold
/// matches the last level, in directory order; without wildcards, the one
/// file resolve finds.
std::vector<HostPath> matchInDirectories(const FullName& pattern, HostDirectories& host);

}  // namespace greltix
