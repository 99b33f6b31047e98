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
/// rows: no level is copied whole.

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
  PageBlock block;  ///< with Block: as placed
  PageBlock core;   ///< with Block: the changed pixels' block before it grew
  ByteRun run;      ///< with Colours: as placed
  ByteRun coreRun;  ///< with Colours: before it grew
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

  bool makesTheLevel() const { return differingBytes == 0; }
};

/// `level` is the original's reading, a TR1 level; both levels have one length.
Derivation deriveLibrary(ByteView original, ByteView changed, const Tr1Level& level, ModificationSetId set);

}  // namespace greltix::authoring
