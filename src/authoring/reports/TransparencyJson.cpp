// SPDX-License-Identifier: MIT
#include "authoring/reports/TransparencyJson.h"

namespace greltix::authoring {

// Adds two fields to the JSON object the caller has open: a flag that is false exactly when the
// list is empty, and the list itself, written even then.
void writeTransparency(JsonWriter& json, const std::vector<TouchedTexture>& by) {
  json.field("transparentZero", !by.empty());
  json.key("transparentBy");
  json.beginArray();
  for (const TouchedTexture& texture : by) {
    json.beginObject();
    json.field("kind", texture.kind == TextureKind::Object ? "object" : "sprite");
    json.field("index", texture.index);
    json.endObject();
  }
  json.endArray();
}

}  // namespace greltix::authoring
