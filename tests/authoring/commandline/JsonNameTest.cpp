// SPDX-License-Identifier: MIT
// writeName and writeNameOrNull: a file's name as text, and beside it its
// bytes in hex exactly when they are no UTF-8, so that a script gets back
// the very name; no name is null twice.

#include "authoring/commandline/JsonName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace greltix::authoring {
namespace {

std::string document(const std::optional<std::string>& name) {
  JsonWriter json;
  json.beginObject();
  writeNameOrNull(json, "file", name);
  json.endObject();
  return json.text();
}

TEST(JsonNameTest, GivesTheBytesInHexWhenTheNameIsNoText) {
  const struct {
    std::optional<std::string> name;
    std::string json;
  } cases[] = {
      {"LEVEL1.PHD", "{\"file\":\"LEVEL1.PHD\",\"fileHex\":null}\n"},
      {"Citt\xC3\xA0.PHD", "{\"file\":\"Citt\xC3\xA0.PHD\",\"fileHex\":null}\n"},
      {"data\\L.PHD", "{\"file\":\"data\\\\L.PHD\",\"fileHex\":null}\n"},
      // Latin-1 and code page 437 bytes: U+FFFD in the text, every byte in the hex.
      {"L\xE9VEL.PHD", "{\"file\":\"L\xEF\xBF\xBDVEL.PHD\",\"fileHex\":\"4CE956454C2E504844\"}\n"},
      {"\x85\x0A", "{\"file\":\"\xEF\xBF\xBD\\n\",\"fileHex\":\"850A\"}\n"},
      {std::nullopt, "{\"file\":null,\"fileHex\":null}\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(document(c.name), c.json);
    if (!c.name) continue;
    JsonWriter json;
    json.beginObject();
    writeName(json, "file", *c.name);
    json.endObject();
    EXPECT_EQ(json.text(), c.json) << "writeName differs from writeNameOrNull";
  }
}

}  // namespace
}  // namespace greltix::authoring
