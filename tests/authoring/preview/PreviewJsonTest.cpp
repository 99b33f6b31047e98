// SPDX-License-Identifier: MIT
// "secondRun" of an item: null when no second run writes it again; a
// block's page, x and y with its position; a colour's, or a block's before
// the first row, position alone with the place null.

#include "authoring/preview/PreviewJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "authoring/commandline/JsonWriter.h"
#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

test::JsonValue secondRunOf(const SetItem& item, const std::optional<std::int64_t>& position) {
  JsonWriter json;
  json.beginObject();
  writeSecondRun(json, item, position);
  json.endObject();
  const test::JsonParse parsed = test::parseJson(json.text());
  EXPECT_TRUE(parsed.value) << parsed.error;
  return parsed.value ? (*parsed.value)["secondRun"] : test::JsonValue();
}

TEST(PreviewJsonTest, ASecondRunsPlaceAsTheItemsKindHasOne) {
  const SetItem block{ByteString("D1"), false}, colour{ByteString("color1"), true};
  EXPECT_TRUE(secondRunOf(block, std::nullopt).isNull());

  // Page 1 x 8 y 16: 9 + 65,536 + 16 * 256 + 8.
  const test::JsonValue onPages = secondRunOf(block, 69649);
  EXPECT_EQ(onPages["page"].integer(), 1);
  EXPECT_EQ(onPages["x"].integer(), 8);
  EXPECT_EQ(onPages["y"].integer(), 16);
  EXPECT_EQ(onPages["position"].integer(), 69649);

  for (const auto& [item, position] : {std::pair{colour, std::int64_t{69649}}, std::pair{block, std::int64_t{3}}}) {
    const test::JsonValue alone = secondRunOf(item, position);
    EXPECT_TRUE(alone["page"].isNull()) << item.name;
    EXPECT_TRUE(alone["x"].isNull());
    EXPECT_TRUE(alone["y"].isNull());
    EXPECT_EQ(alone["position"].integer(), position);
  }
}

}  // namespace
}  // namespace greltix::authoring
