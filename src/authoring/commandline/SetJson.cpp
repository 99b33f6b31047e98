// SPDX-License-Identifier: MIT
#include "authoring/commandline/SetJson.h"

namespace greltix::authoring {

// Adds one member to the JSON object being written, so the caller must have an object open.
void writeSet(JsonWriter& json, const SetInfo& set) {
  json.key("set");
  json.beginObject();
  json.field("option", set.option);
  json.field("name", set.name);
  json.endObject();
}

}  // namespace greltix::authoring
