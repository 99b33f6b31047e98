// SPDX-License-Identifier: MIT
#pragma once
/// A library for one set from two levels of one length: the original and
/// the level as the author wants it. The changed pixels of the texture
/// pages become blocks (ChangedBlocks) for the set's texture items in run
/// order, the changed bytes of the palette runs (ColourRuns) for its
/// colour items; each is placed so that greltix's first match is its own
/// place, in the level as the items before it leave it; the items left over
/// get pass-over pairs. Then greltix's own driver runs the set on a copy of
/// the original with the library, and the result is compared with the
/// wanted level byte for byte: only then is the library said to make it.
/// The level as the items before one leave it is the original under their
/// rows: no level is copied whole. Each block and run is also grown until
/// its `.org` stands nowhere in the wanted level, so that greltix run a
/// second time on the level the first run made changes nothing; where that
/// cannot be had for an item, the place a second run writes it again is
/// kept, and then (as when the library does not make the wanted level) the
/// second run is greltix's own, on the level its first run left.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/derive/ChangedBlocks.h"
#include "authoring/derive/LevelDifferences.h"
#include "authoring/derive/PageBlock.h"
#include "level/Tr1Level.h"
#include "platform/Bytes.h"
#include "run/ModificationSet.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct DerivedItem {
  enum class Kind { Block, Colours, PassOver };
  SetItem item;
  Kind kind = Kind::PassOver;
  PageBlock block;                  ///< with Block: as placed
  PageBlock core;                   ///< with Block: the changed pixels' block before it grew
  ByteRun run;                      ///< with Colours: as placed
  ByteRun coreRun;                  ///< with Colours: before it grew
  bool grownToBeFirst = false;      ///< it grew so that greltix finds it first
  bool grownToBeOnce = false;       ///< it grew so that a second run finds it nowhere
  std::int64_t unchangedBytes = 0;  ///< with Block: bytes its entries share, which greltix writes as they are
};

/// A place greltix writes an item again when it runs the library a second time.
struct SecondWrite {
  std::size_t item = 0;  ///< in the derivation's items
  std::int64_t position = 0;
};

struct Derivation {
  LevelDifferences differences;
  ChangedBlocks grouping;
  std::vector<DerivedItem> items;  ///< every item of the set, in run order
  /// Each difference no entry of the set can make, as a sentence.
  std::vector<std::string> unexpressed;
  ByteString library;
  /// Of greltix's run of the set on a copy of the original with the library, against the wanted level.
  std::int64_t differingBytes = 0;
  std::optional<std::int64_t> firstDifference;
  /// What greltix writes when it runs the library again on the level its first run left.
  std::vector<SecondWrite> secondRun;
  /// Whether that is what greltix's own second run did; else no `.org` of
  /// the library stands in the wanted level, which the first run made.
  bool secondRunRan = false;

  bool makesTheLevel() const { return differingBytes == 0; }
  /// The bytes the blocks hold that did not change, which greltix writes as they are.
  std::int64_t unchangedBytes() const;
};

/// `level` is the original's reading, a TR1 level; both levels have one length.
Derivation deriveLibrary(ByteView original, ByteView changed, const Tr1Level& level, ModificationSetId set);

}  // namespace greltix::authoring
