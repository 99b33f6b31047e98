// SPDX-License-Identifier: MIT
#include "run/MemoryRun.h"

#include "library/FileNumbers.h"

namespace greltix {

namespace {

// The library is listed in readOnly on each call, while the level is listed only when a refusal is
// passed; with None the level stays out of readOnly.
MemoryHostFiles holding(ByteView level, ByteView library, HostError levelRefusal) {
  MemoryHostFiles host;
  host.files[ByteString(MemoryRun::kLevelPath)] = ByteString(level);
  host.files[ByteString(MemoryRun::kLibraryPath)] = ByteString(library);
  host.readOnly[ByteString(MemoryRun::kLibraryPath)] = HostError::AccessDenied;
  if (levelRefusal != HostError::None) host.readOnly[ByteString(MemoryRun::kLevelPath)] = levelRefusal;
  return host;
}

}  // namespace

// Members are built in the order the header declares them, so host_ is filled before files_ is
// given it and consoleHost_ exists before console_. Reordering the fields would break that.
MemoryRun::MemoryRun(ByteView level, ByteView library, BinaryFile::Caching caching, HostError levelRefusal)
    : host_(holding(level, library, levelRefusal)), files_(host_, caching), console_(consoleHost_) {
  // The names as the host holds them: nothing here can be missing or refused.
  files_.openFile(kLevelPath, file::kLevel, BinaryFile::IfMissing::Skip);
  files_.openFile(kLibraryPath, file::kOrgLibrary, BinaryFile::IfMissing::Skip);
  files_.openFile(kLibraryPath, file::kModLibrary, BinaryFile::IfMissing::Skip);
  // Drops what the three opens left in reads, so a caller finds there only what happens after
  // construction.
  host_.reads.clear();
}

ByteString MemoryRun::takeOutput() {
  console_.flush();
  return consoleHost_.take();
}

// The reference points into host_, so it must not outlive this object.
const ByteString& MemoryRun::level() const { return host_.files.at(ByteString(kLevelPath)); }

const ByteString& MemoryRun::library() const { return host_.files.at(ByteString(kLibraryPath)); }

}  // namespace greltix
