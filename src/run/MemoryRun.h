// SPDX-License-Identifier: MIT
#pragma once
/// The files and the console of one run, held in memory: a level as file 1,
/// written by the patches as a file on disk would be, or refused at its
/// first write when it stands for a level its user may not write; a patch
/// library as files 2 and 3, granted for reading only, as the run only reads
/// it; and a console whose output is captured as it would be written to a file.
/// Opened as start-up opens them, so the program's lookup, patches and
/// driver run unchanged. For the companion tool's previews and checks, and
/// for tests.

#include "platform/BinaryFile.h"
#include "platform/CapturedConsoleHost.h"
#include "platform/Console.h"
#include "platform/MemoryHostFiles.h"

namespace greltix {

class MemoryRun {
 public:
  /// The full names under which the two files are held.
  static constexpr ByteView kLevelPath = "C:\\LEVEL.PHD";
  static constexpr ByteView kLibraryPath = "C:\\USER.MOD";

  /// levelRefusal, when not None, is how the host refuses to open the level
  /// for writing: it is then opened for reading only, as start-up opens it.
  MemoryRun(ByteView level, ByteView library, BinaryFile::Caching caching = BinaryFile::Caching::On,
            HostError levelRefusal = HostError::None);
  MemoryRun(const MemoryRun&) = delete;
  MemoryRun& operator=(const MemoryRun&) = delete;

  BinaryFile& files() { return files_; }
  Console& console() { return console_; }
  MemoryHostFiles& host() { return host_; }
  /// What the console printed since the last call, flushed first.
  ByteString takeOutput();

  const ByteString& level() const;
  const ByteString& library() const;

 private:
  MemoryHostFiles host_;
  CapturedConsoleHost consoleHost_;
  BinaryFile files_;
  Console console_;
};

}  // namespace greltix
