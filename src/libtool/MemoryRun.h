#pragma once
/// The files of one run opened as the program opens them, but in memory:
/// the level copy as file 1 and the patch library as files 2 and 3, through
/// the program's own BinaryFile, so that its lookup and patches run unchanged.

#include "libtool/MemoryRunHost.h"
#include "platform/BinaryFile.h"

namespace greltix::libtool {

class MemoryRun {
 public:
  MemoryRun(ByteString level, ByteString library);
  MemoryRun(const MemoryRun&) = delete;
  MemoryRun& operator=(const MemoryRun&) = delete;

  BinaryFile& files() { return files_; }
  MemoryRunHost& host() { return host_; }
  const ByteString& library() const { return host_.library(); }

 private:
  MemoryRunHost host_;
  BinaryFile files_;
};

}  // namespace greltix::libtool
