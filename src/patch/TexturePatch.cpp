#include "patch/TexturePatch.h"

#include <cstdint>

#include "library/FileNumbers.h"
#include "library/PatchLibrary.h"
#include "library/TextureHeader.h"
#include "patch/LevelFormat.h"
#include "platform/Failure.h"
#include "platform/TerminationGuard.h"

namespace greltix {

namespace {

ByteView columnsFrom(ByteView row, int column, int width) {
  const auto offset = static_cast<std::size_t>(column - 1);
  if (offset >= row.size()) return {};
  return row.substr(offset, static_cast<std::size_t>(width));
}

}  // namespace

ByteString textureOrgName(ByteView item) {
  ByteString name(item.substr(0, 2));
  name += ".org";
  return name;
}

ByteString textureModName(ByteView item) {
  ByteString name(item);
  name += ".mod";
  return name;
}

int findInRow(ByteView row, ByteView pattern, int width, int start) {
  if (row.empty()) return 0;
  // A pattern row cut short by the end of the library is no pattern at all:
  // taking it as found would write rows where nothing matched.
  if (pattern.size() < static_cast<std::size_t>(width)) return 0;
  const auto from = static_cast<std::size_t>(start - 1);
  if (pattern.empty()) return from < row.size() ? start : 0;
  if (from >= row.size() || row.size() - from < pattern.size()) return 0;
  const auto at = row.find(pattern, from);
  return at == ByteView::npos ? 0 : static_cast<int>(at) + 1;
}

TextureOutcome applyTexturePatch(ByteView item, BinaryFile& files, Console& console) {
  TextureOutcome outcome;
  applyTexturePatch(item, files, console, outcome);
  return outcome;
}

void applyTexturePatch(ByteView item, BinaryFile& files, Console& console, TextureOutcome& outcome) {
  PatchLibrary library(files);
  outcome = TextureOutcome{};
  outcome.org.name = textureOrgName(item);
  outcome.mod.name = textureModName(item);
  console.printText("Ricerca di ");
  console.printText(outcome.org.name);
  const int statusRow = console.cursorRow();
  const int statusColumn = console.cursorColumn() + 1;

  outcome.org.lengthField = library.findEntry(outcome.org.name, file::kOrgLibrary);
  if (!entryformat::present(outcome.org.lengthField)) stopRun();
  outcome.org.dataPosition = files.currentPosition(file::kOrgLibrary);
  outcome.stage = PatchStage::OrgHeader;
  outcome.orgHeader = readTextureHeader(files, file::kOrgLibrary);
  outcome.stage = PatchStage::ModLookup;
  outcome.mod.lengthField = library.findEntry(outcome.mod.name, file::kModLibrary);
  if (!entryformat::present(outcome.mod.lengthField)) stopRun();
  outcome.mod.dataPosition = files.currentPosition(file::kModLibrary);
  outcome.stage = PatchStage::ModHeader;
  outcome.modHeader = readTextureHeader(files, file::kModLibrary);
  if (!outcome.modHeader.sameShape(outcome.orgHeader)) {
    console.printLine("Intestazione File Sorgente diversi");
    outcome.stage = PatchStage::Done;
    outcome.result = TextureOutcome::Result::HeadersDiffer;
    return;
  }

  outcome.stage = PatchStage::Pattern;
  const int width = outcome.orgHeader.width();
  const int rows = outcome.orgHeader.rows();
  int startColumn = 1;
  files.setPosition(file::kLevel, levelformat::kFirstRowPosition);
  // Files 2 and 3 are the one library: its end is asked once.
  const std::int64_t libraryEnd = files.fileLength(file::kOrgLibrary) + std::int64_t{1};
  outcome.org.bytes = libraryEnd - outcome.org.dataPosition;
  outcome.mod.bytes = libraryEnd - outcome.mod.dataPosition;
  outcome.verdict =
      judgeTexture({outcome.orgHeader, outcome.modHeader, outcome.org.bytes - entryformat::kTextureHeaderBytes,
                    outcome.mod.bytes - entryformat::kTextureHeaderBytes});
  // Rows are only looked at, so they are borrowed from the file table.
  const ByteString firstRow(files.viewBytes(file::kOrgLibrary, width));
  const std::int32_t secondRowPosition = files.currentPosition(file::kOrgLibrary);

  outcome.stage = PatchStage::Search;
  for (;;) {
    console.setCursor(statusRow, statusColumn);
    const std::int32_t rowPosition = files.currentPosition(file::kLevel);
    console.printNumberField(rowPosition);
    ++outcome.passes;
    const ByteView levelRow = files.viewBytes(file::kLevel, levelformat::kRowBytes);
    const int column = findInRow(levelRow, firstRow, width, startColumn);
    startColumn = 1;

    if (column > 0) {
      bool rejected = false;
      for (int k = 1; k < rows; ++k) {
        const ByteView below = files.viewBytes(file::kLevel, levelformat::kRowBytes);
        const ByteView patternRow = files.viewBytes(file::kOrgLibrary, width);
        // A short pattern row (the library ended) never matches.
        if (patternRow.size() < static_cast<std::size_t>(width) || columnsFrom(below, column, width) != patternRow) {
          rejected = true;
          break;
        }
      }
      if (!rejected) {
        const std::int64_t candidate = std::int64_t{rowPosition} + column - 1;
        outcome.stage = PatchStage::Write;
        outcome.found = true;
        outcome.position = static_cast<std::int32_t>(candidate);
        outcome.width = width;
        outcome.rows = rows;
        // A request to terminate waits until the whole block is written: a
        // level holding half a block is worse than either whole.
        const TerminationGuard wholeBlock;
        for (int k = 0; k < rows; ++k) {
          const ByteView replacement = files.viewBytes(file::kModLibrary, width);
          files.writeBytesAt(file::kLevel,
                             static_cast<std::int32_t>(candidate + std::int64_t{levelformat::kRowBytes} * k),
                             replacement);
          outcome.bytesWritten += static_cast<std::int64_t>(replacement.size());
        }
        break;
      }
      // Back to the same level row, searching on from the column after the
      // candidate, and to the second pattern row. The first is kept: read
      // again it would give the same bytes, as nothing has been written
      // since (only a match writes, and it ends the scan).
      ++outcome.rejected;
      startColumn = column + 1;
      files.setPosition(file::kLevel, rowPosition);
      files.setPosition(file::kOrgLibrary, secondRowPosition);
    }
    if (files.atEnd(file::kLevel)) break;
  }

  console.setCursor(statusRow, statusColumn);
  console.printLine(outcome.found ? "sostituzione eseguita" : "sostituzione NON eseguita");
  outcome.stage = PatchStage::Done;
  if (outcome.verdict.never) {
    outcome.result = TextureOutcome::Result::NeverApplicable;
  } else {
    outcome.result = outcome.found ? TextureOutcome::Result::Replaced : TextureOutcome::Result::NotReplaced;
  }
}

}  // namespace greltix
