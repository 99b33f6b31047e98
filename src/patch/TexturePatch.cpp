// SPDX-License-Identifier: MIT
#include "patch/TexturePatch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "library/FileNumbers.h"
#include "library/PatchLibrary.h"
#include "library/TextureHeader.h"
#include "patch/LevelFormat.h"
#include "patch/LowerRows.h"
#include "patch/ResultTexts.h"
#include "patch/RowSearch.h"
#include "platform/Failure.h"
#include "platform/TerminationGuard.h"

namespace greltix {

namespace {

// The counters of passes made in memory, printed a few at a time: as many
// as the console looks at its clock after, so the output keeps its pace.
class PassCounters {
 public:
  PassCounters(Console& console, int row, int column) : console_(console), row_(row), column_(column) {}
  void add(std::int32_t value) {
    values_[count_++] = value;
    if (count_ == values_.size()) print();
  }
  void print() {
    if (count_ == 0) return;
    console_.printNumberFields(row_, column_, std::span<const std::int32_t>(values_.data(), count_));
    count_ = 0;
  }

 private:
  Console& console_;
  int row_;
  int column_;
  std::array<std::int32_t, 64> values_{};
  std::size_t count_ = 0;
};

// The passes whose level bytes lie in the block the level was read from
// last: their rows are looked at where they lie, with no read, as reading
// them one by one would only lend them from there again.
struct InMemoryScan {
  // Rows swept at once: a page's, a few microseconds' work before their
  // counters go out.
  static constexpr std::int64_t kRowsAtOnce = levelformat::kPageRows;

  BinaryFile& files;
  const RowSearch& firstRow;
  LowerRows& lowerRows;
  int rows;

  // The rows below the candidates of the level row at rowPosition, whole,
  // as the comparisons read them; empty where they do not all lie there.
  ByteView rowsBelow(std::int64_t rowPosition) const {
    if (rows <= 1) return {};
    return files.lentBytes(file::kLevel, rowPosition + levelformat::kRowBytes,
                           std::int64_t{levelformat::kRowBytes} * (rows - 1));
  }

  // Makes passes from the level row at rowPosition, searched from
  // startColumn, for as long as they end without a match and need no read;
  // leaves the two at the pass that does not.
  void makePasses(std::int64_t& rowPosition, int& startColumn, PassCounters& counters, TextureOutcome& outcome) const {
    int knownAt = 0;  // the column of the candidate turned down last in this row, if that was in here
    for (;;) {
      int column = 0;
      if (startColumn == 1) {
        // From the start of a row, the whole rows that lie here are searched
        // in one sweep; each row before the first candidate is one pass.
        const ByteView ahead = files.lentAhead(file::kLevel, rowPosition, kRowsAtOnce * levelformat::kRowBytes);
        const std::size_t whole = ahead.size() / levelformat::kRowBytes;
        if (whole == 0) return;
        const RowSearch::Place found = firstRow.findInRows(ahead.data(), whole);
        for (std::size_t k = 0; k < found.row; ++k) {
          counters.add(static_cast<std::int32_t>(rowPosition));
          ++outcome.passes;
          rowPosition += levelformat::kRowBytes;
        }
        if (found.column == 0) continue;
        column = found.column;
      } else {
        const ByteView row = files.lentBytes(file::kLevel, rowPosition, levelformat::kRowBytes);
        if (row.empty()) return;
        // After a candidate turned down, the search goes on from the next
        // column, where what the candidate's row held is known.
        column = knownAt > 0 ? firstRow.findAfter(row, knownAt) : firstRow.find(row, startColumn);
      }
      knownAt = 0;
      if (column > 0) {
        const ByteView below = rowsBelow(rowPosition);
        if (below.empty()) return;
        // A match, or a lower row still to be read from the library, is
        // left to the pass that prints its counter first.
        if (lowerRows.compare(below.data(), column, LowerRows::Reading::Off) != LowerRows::Verdict::TurnedDown) return;
        ++outcome.rejected;
      }
      counters.add(static_cast<std::int32_t>(rowPosition));
      ++outcome.passes;
      if (column > 0) {
        startColumn = column + 1;
        knownAt = column;
      } else {
        rowPosition += levelformat::kRowBytes;
        startColumn = 1;
      }
    }
  }
};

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
    console.printLine(resulttext::kHeadersDiffer);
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
  const RowSearch firstRow(files.viewBytes(file::kOrgLibrary, width), width);
  LowerRows lowerRows(files, file::kOrgLibrary, width, rows);
  const InMemoryScan inMemory{files, firstRow, lowerRows, rows};
  PassCounters counters(console, statusRow, statusColumn);

  outcome.stage = PatchStage::Search;
  for (;;) {
    // The passes that need no read of the level first, then one that may.
    std::int64_t nextRow = files.currentPosition(file::kLevel);
    inMemory.makePasses(nextRow, startColumn, counters, outcome);
    counters.print();
    files.setPosition(file::kLevel, static_cast<std::int32_t>(nextRow));

    console.setCursor(statusRow, statusColumn);
    const std::int32_t rowPosition = files.currentPosition(file::kLevel);
    console.printNumberField(rowPosition);
    ++outcome.passes;
    const ByteView levelRow = files.viewBytes(file::kLevel, levelformat::kRowBytes);
    const int column = firstRow.find(levelRow, startColumn);
    startColumn = 1;

    if (column > 0) {
      bool rejected = false;
      // Where the rows below lie in the block the level was read from last,
      // they are compared there, and reading them one by one would only
      // lend them again; elsewhere they are read as the scan goes.
      const ByteView below = inMemory.rowsBelow(rowPosition);
      if (!below.empty()) {
        rejected = lowerRows.compare(below.data(), column, LowerRows::Reading::On) != LowerRows::Verdict::Holds;
      } else {
        for (int k = 1; k < rows; ++k) {
          const ByteView belowRow = files.viewBytes(file::kLevel, levelformat::kRowBytes);
          if (!lowerRows.holds(k, belowRow, column)) {
            lowerRows.turnedDown(k);
            rejected = true;
            break;
          }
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
      // candidate. The pattern rows are kept: read again they would give
      // the same bytes, as nothing has been written since (only a match
      // writes, and it ends the scan).
      ++outcome.rejected;
      startColumn = column + 1;
      files.setPosition(file::kLevel, rowPosition);
    }
    if (files.atEnd(file::kLevel)) break;
  }

  console.setCursor(statusRow, statusColumn);
  console.printLine(outcome.found ? resulttext::kReplaced : resulttext::kNotReplaced);
  outcome.stage = PatchStage::Done;
  if (outcome.verdict.never) {
    outcome.result = TextureOutcome::Result::NeverApplicable;
  } else {
    outcome.result = outcome.found ? TextureOutcome::Result::Replaced : TextureOutcome::Result::NotReplaced;
  }
}

}  // namespace greltix
