// SPDX-License-Identifier: MIT
#pragma once
/// Where greltix's run of each set stops on a library, as check reads the
/// library (ItemCheck: each item's entries run on their own), and how an
/// edit of the library moves it: a removal or a renaming that leaves an
/// item without an entry makes the set stop there, a replaced entry may
/// make it stop or go on. The edit is the author's to make; this says what
/// it does to the runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/SetOptions.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// Where one set's run stops: the item whose entries end it, why, and with what.
struct SetStop {
  SetInfo set{};
  std::optional<ByteString> item;  ///< none: the run goes on to its end
  std::string reason;
  std::uint16_t failureCode = 0;
};

/// Each of the five sets, in the usage text's order.
std::vector<SetStop> setStops(ByteView library, const std::string& libraryName);

/// A set whose run an edit makes stop elsewhere, or no longer stop.
struct StopChange {
  SetStop before, now;
};

/// The sets whose stop the edit from `before` to `after` moves.
std::vector<StopChange> stopChanges(ByteView before, ByteView after, const std::string& libraryName);

/// "greltix /T now stops at D9: D9.org is not in user.mod", "greltix /T no
/// longer stops (it stopped at D9)", "greltix /T now stops at D3, not at D9: ...".
std::string stopChangeText(const StopChange& change);
/// The same for each change, a line each.
std::string stopChangesText(const std::vector<StopChange>& changes);

/// "stops": one object a set whose stop moved: "option", "name", "before"
/// and "now" (the item it stops at, or null), "reason" (why it stops now,
/// or null), "failure" (the failure number it stops with now, or null).
void writeStopChanges(JsonWriter& json, const std::vector<StopChange>& changes);

}  // namespace greltix::authoring
