/*
 * Opens the level once and the library twice, as two file numbers with a position each, on a host
 * that is built before the BinaryFile using it.
 */
#include "libtool/MemoryRun.h"

#include <utility>

#include "library/FileNumbers.h"

namespace greltix::libtool {

MemoryRun::MemoryRun(ByteString level, ByteString library)
    : host_(std::move(level), std::move(library)), files_(host_) {
  files_.openFile(MemoryRunHost::kLevelName, file::kLevel, BinaryFile::IfMissing::Skip);
  files_.openFile(MemoryRunHost::kLibraryName, file::kOrgLibrary, BinaryFile::IfMissing::Skip);
  files_.openFile(MemoryRunHost::kLibraryName, file::kModLibrary, BinaryFile::IfMissing::Skip);
}

}  // namespace greltix::libtool
