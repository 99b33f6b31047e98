// SPDX-License-Identifier: MIT
#pragma once
/// The folder the studio serves, as its clients may see it: the levels
/// (names ending in .PHD or .TUB), libraries (.MOD) and images (.PNG)
/// directly inside it, in any letter case, and nothing else. A name a
/// client gives is checked first (ClientFileName.h), then found among the
/// files of its kind as greltix finds a name: the file spelled exactly so,
/// else the one of the same 8.3 fold that greltix's lookup chooses. A link
/// whose file lies outside the folder is refused, as is any name the checks
/// refuse (400); a name that finds nothing is 404. A file is read whole,
/// once per answer, so whatever an answer says of it, it says of one
/// version.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "platform/FolderWholeFiles.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

enum class ServedKind { Level, Library, Image };

/// The kind a name's ending gives, or nullopt for a file the studio does not show.
std::optional<ServedKind> servedKindOf(std::string_view name);
/// "level", "library", "image".
std::string_view servedKindText(ServedKind kind);

struct ServedFile {
  ServedKind kind = ServedKind::Level;
  std::string name;  ///< as the folder stores it, UTF-8
  std::int64_t bytes = 0;
  /// A level's or a library's name as greltix reads it (its 8.3 fold, upper
  /// case), or nullopt when greltix cannot be given the name (a blank, a
  /// name the DOS rules refuse); nullopt for an image.
  std::optional<std::string> greltixName;
  /// A level: greltix, given the name in this folder, finds this very file
  /// (another of the same fold may come first). A library: greltix's own
  /// run, started in this folder, takes this file for its user.mod.
  bool greltixFindsIt = false;
};

struct ServedRead {
  std::string name;  ///< the file's own name, which may differ from the one asked for in letter case
  ByteString bytes;
};

class ServedFolder {
 public:
  /// `folder` as the host names it; `shown` as messages and the page name it.
  ServedFolder(HostPath folder, std::string shown, WholeFiles& files);

  const std::string& shown() const { return shown_; }
  /// Its levels, libraries and images, by name. Names that are no UTF-8, and
  /// links leading out of the folder, are left out.
  std::vector<ServedFile> files() const;
  /// The file of that kind the client's name finds, read whole.
  ServedRead read(std::string_view name, ServedKind kind) const;
  /// Refuses (400) a client's name that the checks refuse, whose ending is
  /// no file of that kind, or that is, or folds as, a link leading out of
  /// the folder.
  void checkName(std::string_view name, ServedKind kind) const;
  /// The folder's files for a command's work, found as greltix started in
  /// the folder finds them, and nothing outside it (platform/FolderWholeFiles.h).
  FolderWholeFiles commandFiles() const;

 private:
  HostPath folder_;
  std::string shown_;
  WholeFiles& host_;
};

}  // namespace greltix::authoring
