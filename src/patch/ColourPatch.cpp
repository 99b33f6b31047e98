#include "patch/ColourPatch.h"

#include <cstdint>
#include <limits>

#include "library/FileNumbers.h"
#include "library/PatchLibrary.h"
#include "platform/Failure.h"

namespace greltix {

namespace {
constexpr int kWindow = 1000;
constexpr int kStep = 800;  // windows overlap by 200 bytes
}  // namespace

void applyColourPatch(ByteView colourName, BinaryFile& files, Console& console) {
  PatchLibrary library(files);
  console.printText("Sostituzione del colore ");
  console.printText(colourName);
  console.printText(" ");

  const std::int32_t orgLength = library.findEntry(ByteString(colourName) + ".org", file::kOrgLibrary);
  if (orgLength == 0) stopRun();
  if (library.findEntry(ByteString(colourName) + ".mod", file::kModLibrary) == 0) stopRun();

  const auto count = static_cast<std::int16_t>(orgLength & 0xFFFF);
  const ByteString pattern = files.readBytes(file::kOrgLibrary, count);
  // A pattern shorter than its count (the library ended inside the entry, or
  // the count is 0) would match bytes it does not hold: such a patch writes nothing.
  bool done = false;
  if (count > 0 && pattern.size() == static_cast<std::size_t>(count)) {
    std::int64_t windowStart = 1;
    for (;;) {
      files.setPosition(file::kLevel, static_cast<std::int32_t>(windowStart));
      // Only looked at, so borrowed from the file table.
      const ByteView window = files.viewBytes(file::kLevel, kWindow);
      if (const auto index = window.find(pattern); index != ByteView::npos) {
        const ByteString replacement = files.readBytes(file::kModLibrary, count);
        files.writeBytesAt(file::kLevel, static_cast<std::int32_t>(windowStart + index),
                           replacement);
        console.printLine("sostituzione eseguita");
        done = true;
        break;
      }
      windowStart += kStep;
      if (files.atEnd(file::kLevel)) break;
      if (windowStart > std::numeric_limits<std::int32_t>::max()) {
        raiseFailure(failure::kBadRecordNumber);
      }
    }
  }
  if (!done) console.printLine("sostituzione NON eseguita");
}

}  // namespace greltix
