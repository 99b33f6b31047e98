// SPDX-License-Identifier: MIT
#pragma once
/// The sample level as greltix's Parziale run leaves it, beside the sample's
/// library and the original level, for the process tests of preview and
/// check --level on a level that holds a set's changes already.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/JsonValue.h"

namespace greltix::test {

class AppliedAlreadyTest : public testing::Test {
 protected:
  void SetUp() override {
    TempDir program;
    program.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
    program.writeFile("user.mod", readSample("user.mod"));
    runGreltix(program.path(), {"LEVEL1.PHD", "/P"});
    dir.writeFile("LEVEL1.PHD", program.readFile("LEVEL1.PHD"));
    dir.writeFile("user.mod", readSample("user.mod"));
    dir.writeFile("ORIGINAL.PHD", readSample("LEVEL1.PHD"));
  }

  // Where greltix wrote each item on the original, by the preview's JSON of that run.
  std::map<std::string, std::int64_t> writtenAt() {
    const ProcessResult preview = runLib(dir, {"preview", "ORIGINAL.PHD", "/P", "--json"});
    const JsonParse parsed = parseJson(preview.standardOutput);
    EXPECT_TRUE(parsed.value) << parsed.error;
    std::map<std::string, std::int64_t> places;
    if (!parsed.value) return places;
    for (const JsonValue& item : (*parsed.value)["items"].array()) {
      places[item["item"].string()] = item["writes"][0]["position"].integer();
    }
    return places;
  }

  TempDir dir;
};

}  // namespace greltix::test
