// SPDX-License-Identifier: MIT
#include "patch/ColourPatch.h"

#include <cstdint>
#include <limits>

#include "library/FileNumbers.h"
#include "library/PatchLibrary.h"
#include "patch/LevelFormat.h"
#include "patch/ResultTexts.h"
#include "platform/Failure.h"

namespace greltix {

// Replaces the first occurrence of one colour entry's bytes in the level with the bytes of its
// counterpart. The two lookups leave files 2 and 3 at their entries' data, and the later reads of
// pattern and replacement go on from there, so nothing may move those files in between. The
// verdict on the entries is formed before the search but does not steer it: it only bears on the
// final result. The stage is advanced before each step, so a run that ends midway shows where it
// was.
ByteString colourOrgName(ByteView colourName) { return ByteString(colourName) + ".org"; }

ByteString colourModName(ByteView colourName) { return ByteString(colourName) + ".mod"; }

ColourOutcome applyColourPatch(ByteView colourName, BinaryFile& files, Console& console) {
  ColourOutcome outcome;
  applyColourPatch(colourName, files, console, outcome);
  return outcome;
}

void applyColourPatch(ByteView colourName, BinaryFile& files, Console& console, ColourOutcome& outcome) {
  PatchLibrary library(files);
  outcome = ColourOutcome{};
  outcome.org.name = colourOrgName(colourName);
  outcome.mod.name = colourModName(colourName);
  console.printText("Sostituzione del colore ");
  console.printText(colourName);
  console.printText(" ");

  outcome.org.lengthField = library.findEntry(outcome.org.name, file::kOrgLibrary);
  if (!entryformat::present(outcome.org.lengthField)) stopRun();
  outcome.org.dataPosition = files.currentPosition(file::kOrgLibrary);
  outcome.stage = PatchStage::ModLookup;
  outcome.mod.lengthField = library.findEntry(outcome.mod.name, file::kModLibrary);
  if (!entryformat::present(outcome.mod.lengthField)) stopRun();
  outcome.mod.dataPosition = files.currentPosition(file::kModLibrary);

  outcome.stage = PatchStage::Pattern;
  outcome.count = entryformat::colourCount(outcome.org.lengthField);
  // Files 2 and 3 are the one library: its end is asked once.
  const std::int64_t libraryEnd = files.fileLength(file::kOrgLibrary) + std::int64_t{1};
  // Positions count from 1, so the end is one past the length: with 100 bytes in the library and
  // data at 91, 101 - 91 gives 10 bytes.
  outcome.org.bytes = libraryEnd - outcome.org.dataPosition;
  outcome.mod.bytes = libraryEnd - outcome.mod.dataPosition;
  outcome.verdict =
      judgeColour({outcome.org.lengthField, outcome.mod.lengthField, outcome.org.bytes, outcome.mod.bytes});
  const ByteString pattern = files.readBytes(file::kOrgLibrary, outcome.count);
  outcome.stage = PatchStage::Search;
  bool done = false;
  if (searchesForPattern(outcome.count, pattern.size())) {
    std::int64_t windowStart = 1;
    for (;;) {
      files.setPosition(file::kLevel, static_cast<std::int32_t>(windowStart));
      // Only looked at, so borrowed from the file table.
      const ByteView window = files.viewBytes(file::kLevel, levelformat::kColourWindow);
      ++outcome.windows;
      if (const auto index = window.find(pattern); index != ByteView::npos) {
        outcome.stage = PatchStage::Write;
        // The index counts from 0 within the window: a match at index 5 of the window at 801 is at
        // position 806.
        outcome.position = static_cast<std::int32_t>(windowStart + static_cast<std::int64_t>(index));
        const ByteString replacement = files.readBytes(file::kModLibrary, outcome.count);
        files.writeBytesAt(file::kLevel, outcome.position, replacement);
        outcome.bytesWritten = static_cast<std::int64_t>(replacement.size());
        console.printLine(resulttext::kReplaced);
        done = true;
        break;
      }
      windowStart += levelformat::kColourStep;
      if (files.atEnd(file::kLevel)) break;
      // Checked after the end test, so a level that ends in this window finishes normally; past
      // this limit the cast to 32 bits for setPosition would lose the position.
      if (windowStart > std::numeric_limits<std::int32_t>::max()) {
        raiseFailure(failure::kBadRecordNumber);
      }
    }
  }
  if (!done) console.printLine(resulttext::kNotReplaced);
  outcome.stage = PatchStage::Done;
  if (outcome.verdict.never) {
    outcome.result = ColourOutcome::Result::NeverApplicable;
  } else {
    outcome.result = done ? ColourOutcome::Result::Replaced : ColourOutcome::Result::NotReplaced;
  }
}

}  // namespace greltix
