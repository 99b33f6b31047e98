// SPDX-License-Identifier: MIT
#pragma once
/// A level with a set's changes taken back, when greltix's own run says
/// which level that is. The items the run reaches and that write (the
/// others have nothing to take back: a pass-over, a skipped item, one that
/// never applies; nothing after an item that stops the run) are taken in
/// the opposite order of the run, so each sees the level as greltix left it
/// after that item. Every place where an item's `.mod` bytes stand there
/// (BlockOccurrences) and where putting its `.org` bytes back makes
/// greltix's first match land there is a candidate; an item with none was
/// not applied. Each way of choosing one candidate for each item gives a
/// level, and greltix's run of the set on it, with the library, must give
/// the level given back byte for byte, writing each item where it was
/// chosen: only such a level is one greltix could have made the level
/// given from. The reversion is that level when there is exactly one and it
/// takes something back; when there are several, each item whose place
/// they disagree on is named with its places, and a choice of place for an
/// item settles it. Whether greltix's first match lands on a candidate is
/// asked of the program's own patch wherever an item has several, and at
/// every item when the level of the lone candidates does not pass; the run
/// of the set is the proof either way. The level with the changes taken
/// back is the level given under the rows put back, to be written out piece
/// by piece.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/OverlayFile.h"
#include "run/ModificationSet.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

/// The place an author says greltix wrote an item: where its block's or
/// its colour's first byte went.
struct RevertChoice {
  ByteString item;  ///< the set's name of the item
  std::int64_t position = 0;
};

struct RevertedItem {
  enum class Step {
    Reverted,     ///< its `.org` bytes go back at `position`
    NotApplied,   ///< its `.mod` bytes stand nowhere greltix could have written them
    Ambiguous,    ///< the levels greltix could have made the level from disagree on where it wrote it
    PassesOver,   ///< a pass-over pair: nothing to take back
    NoChange,     ///< greltix skips it or it never applies: nothing to take back
    StopsTheRun,  ///< greltix's run stops here: nothing from here on was applied
    NotReached,   ///< after the item that stops the run
  };
  SetItem item;
  Step step = Step::NotReached;
  std::int64_t position = 0;  ///< with Reverted
  /// With Ambiguous, the places greltix could have written it; with
  /// NotApplied, where its `.mod` bytes stand all the same; in file order.
  std::vector<std::int64_t> places;
  bool morePlaces = false;  ///< its `.mod` bytes stand at more places than were looked at
  /// With NoChange and StopsTheRun: why; with Ambiguous, that some such
  /// level has it not written at all.
  std::string reason;
};

struct Reversion {
  enum class Outcome {
    Reverted,       ///< one level greltix could have made the level from: `level`
    NotApplied,     ///< no item has anything to take back: the set was not applied
    Ambiguous,      ///< several levels could have been; no choice settles which
    NotGivenBack,   ///< greltix on the level with the changes taken back does not give the level again
    ChoiceRefused,  ///< a choice names a place no such level has the item written at
  };
  Outcome outcome = Outcome::NotApplied;
  std::vector<RevertedItem> items;  ///< every item of the set, in run order
  OverlayFile level;                ///< with Reverted: the level with the changes taken back
  /// The levels greltix could have made the level from, counted up to kMostLevels.
  std::size_t levels = 0;
  bool moreLevels = false;
  /// With NotGivenBack: greltix's run of the set on the level with the
  /// changes taken back, against the level given.
  std::int64_t differingBytes = 0;
  std::optional<std::int64_t> firstDifference;
  std::vector<RevertChoice> refusedChoices;  ///< with ChoiceRefused
  std::optional<std::size_t> stop;           ///< the item that stops the run, when one does

  std::int64_t takenBack() const;
};

/// How many levels are told apart before the count says "at least".
inline constexpr std::size_t kMostLevels = 16;
/// How many places of an item's `.mod` bytes are looked at.
inline constexpr std::size_t kMostPlaces = 256;

/// `choices` name set items (as setItems spells them), one choice an item.
Reversion revertLevel(ByteView level, ByteView library, const std::string& libraryName, ModificationSetId set,
                      std::span<const RevertChoice> choices = {});

}  // namespace greltix::authoring
