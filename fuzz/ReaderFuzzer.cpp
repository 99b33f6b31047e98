// SPDX-License-Identifier: MIT
// One fuzzer input is one file for one of greltix-lib's readers of outside
// input (ReaderInput.h says how it is split); apart from what the sanitizers
// catch, each reading must keep the promises ReaderChecks.h lists.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ReaderChecks.h"
#include "ReaderInput.h"

namespace greltix::fuzz {

void breakRule(const std::string& reader, const std::string& why) {
  std::fprintf(stderr, "\n*** %s broke a rule: %s\n", reader.c_str(), why.c_str());
  std::abort();
}

}  // namespace greltix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace greltix::fuzz;
  const auto run = decodeReaderCase(greltix::ByteView(reinterpret_cast<const char*>(data), size));
  // Too short to say which reader: keep it out of the corpus.
  if (!run) return -1;
  switch (run->reader) {
    case Reader::Tr1Level: checkTr1Reading(run->file, run->settings); break;
    case Reader::Png: checkPngReading(run->file, run->settings); break;
    case Reader::ColourList: checkColourReading(run->file); break;
    case Reader::LibraryListing: checkListing(run->file); break;
  }
  return 0;
}
