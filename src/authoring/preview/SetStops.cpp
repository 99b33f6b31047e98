// SPDX-License-Identifier: MIT
#include "authoring/preview/SetStops.h"

#include "authoring/commandline/MessageText.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/preview/ItemCheck.h"
#include "platform/Failure.h"

namespace greltix::authoring {

// Finds, for every set, the first item whose check against a library ends the run, then compares
// two such lists to show what an edit moves. setStops goes through a set's items in order and
// leaves the item empty when none ends the run. stopChanges keeps the sets whose stopping item
// differs, and the text and JSON writers both work from that list.
std::vector<SetStop> setStops(ByteView library, const std::string& libraryName) {
  const LibraryListing listing = listLibrary(library);
  std::vector<SetStop> stops;
  for (const SetInfo& set : allSets()) {
    SetStop& stop = stops.emplace_back();
    stop.set = set;
    for (const SetItem& item : setItems(set.id)) {
      const ItemCheck check = checkItem(item, library, libraryName, listing);
      if (!check.endsRun()) continue;
      stop.item = item.name;
      stop.reason = check.reason;
      stop.failureCode = check.failureCode;
      break;
    }
  }
  return stops;
}

std::vector<StopChange> stopChanges(ByteView before, ByteView after, const std::string& libraryName) {
  const std::vector<SetStop> was = setStops(before, libraryName), is = setStops(after, libraryName);
  std::vector<StopChange> changes;
  // Both lists take one entry per set from allSets() in the same order, so index i is the same set
  // in each.
  for (std::size_t i = 0; i < was.size(); ++i) {
    // Only the item decides: a set that still stops at the same item, with another reason or
    // failure code, is not listed.
    if (was[i].item != is[i].item) changes.push_back({was[i], is[i]});
  }
  return changes;
}

std::string stopChangeText(const StopChange& change) {
  const std::string greltix = "greltix " + std::string(change.now.set.option);
  // The earlier item is read without a test. That holds for changes from stopChanges, where the
  // two items differ, so if one is empty the other is set.
  if (!change.now.item) return greltix + " no longer stops (it stopped at " + printable(*change.before.item) + ")";
  std::string text = greltix + " now stops at " + printable(*change.now.item);
  if (change.before.item) text += ", not at " + printable(*change.before.item);
  if (change.now.failureCode != failure::kStop) text += ", with " + failureDescription(change.now.failureCode);
  return text + ": " + change.now.reason;
}

std::string stopChangesText(const std::vector<StopChange>& changes) {
  std::string text;
  for (const StopChange& change : changes) text += stopChangeText(change) + "\n";
  return text;
}

void writeStopChanges(JsonWriter& json, const std::vector<StopChange>& changes) {
  const auto name = [](const SetStop& stop) {
    return stop.item ? std::optional<std::string>(printable(*stop.item)) : std::nullopt;
  };
  json.key("stops");
  json.beginArray();
  for (const StopChange& change : changes) {
    json.beginObject();
    json.field("option", change.now.set.option);
    json.field("name", change.now.set.name);
    json.field("before", name(change.before));
    json.field("now", name(change.now));
    // Reason and failure are null when the set no longer stops, so the default code 0 is not taken
    // for a failure number.
    json.field("reason", change.now.item ? std::optional<std::string>(change.now.reason) : std::nullopt);
    json.field("failure",
               change.now.item ? std::optional<std::int64_t>(change.now.failureCode) : std::optional<std::int64_t>());
    json.endObject();
  }
  json.endArray();
}

}  // namespace greltix::authoring
