// SPDX-License-Identifier: MIT
// info's report of what the reader found, made in the test: what it did not
// find is unknown in the text and null in the JSON; the exit status follows
// whether the file is a TR1 level.

#include "authoring/reports/InfoReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

TEST(InfoReport, WhatTheReaderDidNotFindIsUnknownOrNull) {
  InfoResult result;
  result.name = "X.PHD";
  result.fileBytes = 3;
  result.level.reason = "too short";
  EXPECT_EQ(infoText(result),
            "X.PHD: too short\n"
            "  size           3 bytes\n"
            "  version        unknown\n"
            "  texture pages  unknown\n"
            "  palette        unknown\n"
            "  sections       none\n");
  EXPECT_EQ(exitStatus(result), 1);
  const test::JsonParse parsed = test::parseJson(infoJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  for (const char* key : {"version", "texturePages", "pagesEnd", "palettePosition", "layout"}) {
    EXPECT_TRUE((*parsed.value)[key].isNull()) << key;
  }
  EXPECT_EQ((*parsed.value)["reason"].string(), "too short");
}

TEST(InfoReport, ATr1LevelEndsWithItsWarningsAndExitsZero) {
  InfoResult result;
  result.name = "L.PHD";
  result.level.tr1 = true;
  result.level.version = 0x20;
  result.level.warnings = {"odd"};
  const std::string text = infoText(result);
  EXPECT_EQ(text.substr(text.find("warning:")), "warning: odd\n1 warning\n");
  EXPECT_EQ(exitStatus(result), 0);
  const test::JsonParse parsed = test::parseJson(infoJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_TRUE((*parsed.value)["reason"].isNull());
  EXPECT_EQ((*parsed.value)["layout"].string(), "standard");
}

}  // namespace
}  // namespace greltix::authoring
