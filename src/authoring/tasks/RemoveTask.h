// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib remove's work: takes the entries of the names out of a
/// library (entries/EntryRemoval) and writes the library whole, as a new
/// file renamed into place. Nothing is written unless every name can go; a
/// file that is no library is refused unless forced. The sets whose run
/// then stops elsewhere are found (preview/SetStops.h).

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "authoring/entries/EntryRemoval.h"
#include "authoring/preview/SetStops.h"
#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct RemoveRequest {
  std::string library;  ///< as given
  std::vector<ByteString> names;
  bool force = false;  ///< remove from a file that does not look like a library
};

struct RemoveResult {
  std::string library;                ///< as messages name it
  std::vector<RemovedEntry> removed;  ///< in file order
  std::int64_t entriesLeft = 0;
  std::int64_t bytesLeft = 0;  ///< the size of the library written
  std::vector<std::string> warnings, notes;
  /// The sets whose run the library written stops elsewhere.
  std::vector<StopChange> stops{};
};

RemoveResult removeEntries(const RemoveRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
