// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib rename's work: gives the entry the lookup finds for the old
/// name the new one, in place (entries/EntryRename), and writes the library
/// whole, as a new file renamed into place. An objection (a later entry
/// with the old name's tag) stops the write unless forced; so does a file
/// that is no library.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "authoring/preview/SetStops.h"
#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct RenameRequest {
  std::string library;  ///< as given
  ByteString oldName, newName;
  bool force = false;
};

struct RenameResult {
  std::string library;  ///< as messages name it
  ByteString oldName, newName;
  std::int64_t position = 0;  ///< of the entry's tag
  bool written = false;       ///< false when an objection stopped the write
  std::vector<std::string> warnings, notes;
  /// When written: the sets whose run the library written stops elsewhere.
  std::vector<StopChange> stops{};
};

RenameResult renameEntry(const RenameRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
