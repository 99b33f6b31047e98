// SPDX-License-Identifier: MIT
#pragma once
/// What the tool reads in an item's outcome beyond greltix's own words. An
/// item whose `.org` is a pass-over entry passes over with no change, by
/// design. An item greltix does not find may be one whose change the level
/// already holds: its `.mod` bytes, as greltix would write them, stand where
/// greltix's own search finds them, in the level as the earlier items left
/// it. That place is found by running the program's patch on a copy
/// (FirstMatch), never by a search of the tool's own.

#include <cstdint>
#include <optional>
#include <string>

#include "patch/PatchOutcome.h"
#include "platform/Bytes.h"
#include "platform/OverlayFile.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

/// For an item the patch ran to its end without finding: the 1-based
/// position at which the program's search finds the item's `.mod` bytes in
/// `level`; nullopt when it does not, or when the item was found.
std::optional<std::int64_t> appliedAlreadyAt(const PatchOutcome& outcome, ByteView library, const OverlayFile& level);

/// "D1.mod stands at page 2 x 96 y 64: this level already holds D1's change".
std::string appliedAlreadyText(const SetItem& item, std::int64_t position);
/// Why a pass-over item changes nothing, in a few words.
std::string passOverText(const SetItem& item);

}  // namespace greltix::authoring
