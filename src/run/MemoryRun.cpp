#include "run/MemoryRun.h"

#include "library/FileNumbers.h"

namespace greltix {

namespace {

MemoryHostFiles holding(ByteView level, ByteView library) {
  MemoryHostFiles host;
  host.files[ByteString(MemoryRun::kLevelPath)] = ByteString(level);
  host.files[ByteString(MemoryRun::kLibraryPath)] = ByteString(library);
  host.readOnly.insert(ByteString(MemoryRun::kLibraryPath));
  return host;
}

}  // namespace

MemoryRun::MemoryRun(ByteView level, ByteView library, BinaryFile::Caching caching)
    : host_(holding(level, library)), files_(host_, caching), console_(consoleHost_) {
  // The names as the host holds them: nothing here can be missing or refused.
  files_.openFile(kLevelPath, file::kLevel, BinaryFile::IfMissing::Skip);
  files_.openFile(kLibraryPath, file::kOrgLibrary, BinaryFile::IfMissing::Skip);
  files_.openFile(kLibraryPath, file::kModLibrary, BinaryFile::IfMissing::Skip);
  host_.reads.clear();
}

ByteString MemoryRun::takeOutput() {
  console_.flush();
  return consoleHost_.take();
}

const ByteString& MemoryRun::level() const { return host_.files.at(ByteString(kLevelPath)); }

const ByteString& MemoryRun::library() const { return host_.files.at(ByteString(kLibraryPath)); }

}  // namespace greltix
