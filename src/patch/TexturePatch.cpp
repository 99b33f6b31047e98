#include "patch/TexturePatch.h"

#include <cstdint>

#include "library/FileNumbers.h"
#include "library/PatchLibrary.h"
#include "library/TextureHeader.h"
#include "platform/Failure.h"
#include "platform/TerminationGuard.h"

namespace greltix {

namespace {

constexpr int kRowBytes = 256;
constexpr std::int32_t kFirstRowPosition = 9;  // the first 8 bytes are never texture rows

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

void applyTexturePatch(ByteView item, BinaryFile& files, Console& console) {
  PatchLibrary library(files);
  const ByteString orgName = textureOrgName(item);
  console.printText("Ricerca di ");
  console.printText(orgName);
  const int statusRow = console.cursorRow();
  const int statusColumn = console.cursorColumn() + 1;

  if (library.findEntry(orgName, file::kOrgLibrary) == 0) stopRun();
  const TextureHeader org = readTextureHeader(files, file::kOrgLibrary);
  if (library.findEntry(textureModName(item), file::kModLibrary) == 0) stopRun();
  const TextureHeader mod = readTextureHeader(files, file::kModLibrary);
  if (!mod.sameShape(org)) {
    console.printLine("Intestazione File Sorgente diversi");
    return;
  }

  const int width = org.width();
  const int rows = org.rows();
  bool done = false;
  int startColumn = 1;
  files.setPosition(file::kLevel, kFirstRowPosition);
  // Rows are only looked at, so they are borrowed from the file table.
  const ByteString firstRow(files.viewBytes(file::kOrgLibrary, width));
  const std::int32_t secondRowPosition = files.currentPosition(file::kOrgLibrary);

  for (;;) {
    console.setCursor(statusRow, statusColumn);
    const std::int32_t rowPosition = files.currentPosition(file::kLevel);
    console.printNumberField(rowPosition);
    const ByteView levelRow = files.viewBytes(file::kLevel, kRowBytes);
    const int column = findInRow(levelRow, firstRow, width, startColumn);
    startColumn = 1;

    if (column > 0) {
      bool rejected = false;
      for (int k = 1; k < rows; ++k) {
        const ByteView below = files.viewBytes(file::kLevel, kRowBytes);
        const ByteView patternRow = files.viewBytes(file::kOrgLibrary, width);
        // A short pattern row (the library ended) never matches.
        if (patternRow.size() < static_cast<std::size_t>(width) ||
            columnsFrom(below, column, width) != patternRow) {
          rejected = true;
          break;
        }
      }
      if (!rejected) {
        const std::int64_t candidate = std::int64_t{rowPosition} + column - 1;
        // A request to terminate waits until the whole block is written: a
        // level holding half a block is worse than either whole.
        const TerminationGuard wholeBlock;
        for (int k = 0; k < rows; ++k) {
          const ByteView replacement = files.viewBytes(file::kModLibrary, width);
          files.writeBytesAt(file::kLevel,
                             static_cast<std::int32_t>(candidate + std::int64_t{kRowBytes} * k),
                             replacement);
        }
        done = true;
        break;
      }
      // Back to the same level row, searching on from the column after the
      // candidate, and to the second pattern row. The first is kept: read
      // again it would give the same bytes, as nothing has been written
      // since (only a match writes, and it ends the scan).
      startColumn = column + 1;
      files.setPosition(file::kLevel, rowPosition);
      files.setPosition(file::kOrgLibrary, secondRowPosition);
    }
    if (files.atEnd(file::kLevel)) break;
  }

  console.setCursor(statusRow, statusColumn);
  console.printLine(done ? "sostituzione eseguita" : "sostituzione NON eseguita");
}

}  // namespace greltix
