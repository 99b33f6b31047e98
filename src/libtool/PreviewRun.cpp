/*
 * Applies the items of a set one after another to a single MemoryRun and works out what became of
 * each from three traces: the console text, the host's record of writes, and the level compared
 * with a copy taken before. The traces are collected after every item, also after one that ended
 * in an exception. From then on the remaining items are only listed, with their default outcome of
 * not reached.
 */
#include "libtool/PreviewRun.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "libtool/CapturingConsoleHost.h"
#include "libtool/MemoryRun.h"
#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"
#include "platform/Console.h"
#include "platform/Failure.h"

namespace greltix::libtool {

namespace {

// These must match the patches' messages byte for byte, line end included, because the text is how
// an outcome is recognised.
constexpr ByteView kReplaced = "sostituzione eseguita\r\n";
constexpr ByteView kNotReplaced = "sostituzione NON eseguita\r\n";
constexpr ByteView kHeadersDiffer = "Intestazione File Sorgente diversi\r\n";

bool endsWith(ByteView text, ByteView tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A counter as redirected output shows it: 8 columns, the number to the right.
std::optional<ByteView> counterAtEnd(ByteView line) {
  // The size test keeps the subtraction from wrapping. A field of 8 spaces has no digit and is
  // refused; "      12" is accepted.
  if (line.size() < 8) return std::nullopt;
  const ByteView field = line.substr(line.size() - 8);
  const auto digits = field.find_first_not_of(' ');
  if (digits == ByteView::npos || field.find_first_not_of("0123456789", digits) != ByteView::npos) {
    return std::nullopt;
  }
  return field;
}

// Expects screen to be filled and Ended to be set already, since an ended item keeps that outcome
// whatever it printed. Passes are counted for textures only.
void readScreen(ItemPreview& preview) {
  const ByteView screen = preview.screen;
  if (preview.outcome == PreviewOutcome::Ended) {
    // The report of the end is the program entry's, not the patch's.
  } else if (endsWith(screen, kNotReplaced)) {
    preview.outcome = PreviewOutcome::NotReplaced;
  } else if (endsWith(screen, kReplaced)) {
    preview.outcome = PreviewOutcome::Replaced;
  } else if (endsWith(screen, kHeadersDiffer)) {
    preview.outcome = PreviewOutcome::HeadersDiffer;
  }
  if (preview.item.colour) return;
  std::optional<ByteView> last;
  // Looks only at lines closed by a line end. A counter equal to the one before it is a rejected
  // candidate: 1, 2, 2, 3 gives 4 passes and 1 rejected.
  for (std::size_t start = 0, end; (end = screen.find("\r\n", start)) != ByteView::npos; start = end + 2) {
    const auto counter = counterAtEnd(screen.substr(start, end - start));
    if (!counter) continue;
    ++preview.passes;
    if (last && *last == *counter) ++preview.rejected;
    last = counter;
  }
}

std::int64_t countChanges(ByteView before, ByteView after) {
  std::int64_t changed = 0;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < common; ++i) changed += before[i] != after[i];
  // Bytes beyond the shorter length all count as changed: 10 bytes grown to 12 with one difference
  // among the first 10 gives 3.
  return changed + static_cast<std::int64_t>(std::max(before.size(), after.size()) - common);
}

}  // namespace

PreviewResult previewSet(ModificationSetId set, ByteString level, ByteString library) {
  MemoryRun run(std::move(level), std::move(library));
  CapturingConsoleHost consoleHost;
  Console console(consoleHost);
  PreviewResult result;
  bool ended = false;
  for (const SetItem& item : setItems(set)) {
    ItemPreview preview;
    preview.item = item;
    if (ended) {
      result.items.push_back(std::move(preview));
      continue;
    }
    // The patches write into the host's level in place, so the comparison needs its own copy from
    // before the item.
    const ByteString before = run.host().level();
    try {
      if (item.colour) {
        applyColourPatch(item.name, run.files(), console);
      } else {
        applyTexturePatch(item.name, run.files(), console);
      }
    } catch (const RunEnd& end) {
      preview.outcome = PreviewOutcome::Ended;
      preview.failureCode = end.failureCode;
      ended = true;
    } catch (const std::bad_alloc&) {
      // As the program's entry treats it.
      preview.outcome = PreviewOutcome::Ended;
      preview.failureCode = failure::kStringSpace;
      ended = true;
    }
    // The order matters: flush before the text is taken, and the text before readScreen interprets
    // it.
    console.flush();
    preview.screen = consoleHost.take();
    readScreen(preview);
    preview.writes = run.host().takeLevelWrites();
    preview.changedBytes = countChanges(before, run.host().level());
    result.items.push_back(std::move(preview));
  }
  result.level = run.host().level();
  return result;
}

}  // namespace greltix::libtool
