// SPDX-License-Identifier: MIT
#pragma once
/// Taking entries out of a library: each name takes with it every entry
/// whose tag the lookup matches to it (a later one with the same tag would
/// otherwise be found in its place), from its tag to the end of its data as
/// the listing walks it; what lies between entries stays. A name the lookup
/// does not find, or finds inside another entry's data, is refused, and so
/// is an entry whose data covers another's tag. The program's lookup is run
/// on the new library: a removed name must no longer be found, and every
/// other name must find the same data as before. Nothing is removed unless
/// all of it can be.

#include <cstdint>
#include <vector>

#include "authoring/files/ToolFiles.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct RemovedEntry {
  ByteString name;            ///< as the library stores it
  std::int64_t position = 0;  ///< of its tag, in the library before the removal
  std::int64_t bytes = 0;     ///< taken out: the tag, the length field and the data
};

struct Removal {
  std::vector<RemovedEntry> removed;  ///< in file order
  ByteString library;                 ///< the library without them, to be written
  std::int64_t entriesLeft = 0;
};

Removal removeEntries(const ToolFile& library, const std::vector<ByteString>& names);

}  // namespace greltix::authoring
