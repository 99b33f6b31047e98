// SPDX-License-Identifier: MIT
#pragma once
/// The grammar of everything a run may print with standard output
/// redirected, as the user knows it: the start-up texts; then, item by item
/// in the set's order, the name searched for, the progress counters (9 and
/// then each one the same as the last or 256 more, never past the level's
/// length plus 1) and the result; and a failure report, which may end the
/// run at the very start or right after a text printed without a line end
/// (the stop only right after a name looked up). A stray byte, a
/// missing line end, a counter out of step, an item out of order or left
/// out, or anything after a report is a violation. The fuzzer's judge of
/// every run's output; it shares no code with the program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

struct SetItem {
  ByteString name;      ///< a texture item ("D1", "R4L") or a colour name ("color1")
  bool colour = false;  ///< the item follows a colour marker
};

/// The items of the set that an option selects: 'T', 'P', 'S', 'L' or 'G'.
std::vector<SetItem> setItems(char option);

struct RunExpectation {
  /// The first word of the command tail as the run prints it (a-z upper-cased);
  /// empty when the tail names no level file.
  ByteString levelName;
  bool usageAsked = false;
  std::vector<SetItem> items;
  /// The level file's length in bytes; bounds the counters.
  std::int64_t levelLength = 0;
};

/// nullopt when the output follows the grammar; otherwise where and how it
/// first departs from it.
std::optional<std::string> grammarViolation(ByteView output, const RunExpectation& expected);

}  // namespace greltix::test
