#pragma once
/// A host whose only files are the two of one run, held in memory: the level
/// file, a copy that the patches may write, and the patch library, which it
/// grants for reading only. Nothing reaches the disk and nothing can be
/// created or removed. Every write to the level copy is recorded, so a caller
/// can tell exactly where a patch wrote.

#include <cstdint>
#include <vector>

#include "platform/HostFiles.h"

namespace greltix::libtool {

class MemoryRunHost : public HostFiles {
 public:
  /// The names under which BinaryFile opens the two files on this host.
  static constexpr ByteView kLevelName = "LEVEL.PHD";
  static constexpr ByteView kLibraryName = "USER.MOD";

  MemoryRunHost(ByteString level, ByteString library);

  const ByteString& level() const { return level_; }
  const ByteString& library() const { return library_; }

  struct Write {
    std::int64_t position = 0;  ///< 1-based, as the program counts
    std::size_t count = 0;
  };
  /// The writes to the level since the last call, in order.
  std::vector<Write> takeLevelWrites();

  char currentDrive() const override { return 'C'; }
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  Resolution resolve(const FullName& name) override;
  OpenResult open(const HostPath& path, AccessMode mode) override;
  HostError create(const HostPath& path) override;
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override;
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView data) override;
  SizeResult size(std::intptr_t handle) override;
  void close(std::intptr_t) override {}
  std::vector<HostPath> match(const FullName& pattern) override;
  HostError remove(const HostPath& path) override;

 private:
  enum Handle : std::intptr_t { kLevelHandle = 0, kLibraryHandle = 1 };
  const ByteString* contents(std::intptr_t handle) const;

  ByteString level_;
  ByteString library_;
  std::vector<Write> writes_;
};

}  // namespace greltix::libtool
