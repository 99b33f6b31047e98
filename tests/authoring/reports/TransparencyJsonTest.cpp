// SPDX-License-Identifier: MIT
// The JSON of where index 0 of an exported image is transparent.

#include "authoring/reports/TransparencyJson.h"

#include <gtest/gtest.h>

namespace greltix::authoring {
namespace {

TEST(TransparencyJson, NamesEachTextureThatMakesIndexZeroTransparent) {
  const std::vector<TouchedTexture> by = {{TextureKind::Object, 21, {}, {}}, {TextureKind::Sprite, 0, {}, {}}};
  JsonWriter json;
  json.beginObject();
  writeTransparency(json, by);
  json.endObject();
  EXPECT_EQ(json.text(),
            "{\"transparentZero\":true,\"transparentBy\":[{\"kind\":\"object\",\"index\":21},{\"kind\":\"sprite\","
            "\"index\":0}]}\n");
  JsonWriter none;
  none.beginObject();
  writeTransparency(none, {});
  none.endObject();
  EXPECT_EQ(none.text(), "{\"transparentZero\":false,\"transparentBy\":[]}\n");
}

}  // namespace
}  // namespace greltix::authoring
