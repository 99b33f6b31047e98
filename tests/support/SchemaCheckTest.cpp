// SPDX-License-Identifier: MIT
// The schema validator the API tests lean on: it must find every kind of
// violation the studio's schemas are written to catch, or their checks
// could not fail.

#include "support/SchemaCheck.h"

#include <gtest/gtest.h>

namespace greltix::test {
namespace {

// Runs schemaViolations over small JSON texts and compares the messages it returns. Documents and
// schemas alike go through parsed(); a text that is no JSON fails the test there but still yields
// a default JsonValue, so the caller can go on. One schema serves both the valid document and the
// table of bad ones, where each bad document breaks a single rule. The last test brings schemas of
// its own.
JsonValue parsed(const char* text) {
  const JsonParse result = parseJson(text);
  EXPECT_TRUE(result.value) << result.error << " in " << text;
  return result.value.value_or(JsonValue{});
}

// The two branches of "one" overlap: 1 matches the first alone, being below 5, while 7 matches
// both and so breaks oneOf.
constexpr const char* kSchema = R"({
  "type": "object",
  "required": ["name", "kind", "size"],
  "additionalProperties": false,
  "properties": {
    "name": { "type": "string", "minLength": 1 },
    "kind": { "enum": ["texture", "colour"] },
    "size": { "type": "integer", "minimum": 0, "maximum": 10 },
    "tag": { "const": "x" },
    "colour": { "type": "array", "minItems": 3, "maxItems": 3, "items": { "$ref": "#/$defs/byte" } },
    "either": { "anyOf": [{ "type": "null" }, { "type": "integer" }] },
    "one": { "oneOf": [{ "type": "integer" }, { "type": "integer", "minimum": 5 }] },
    "never": false
  },
  "$defs": { "byte": { "type": "integer", "minimum": 0, "maximum": 255 } }
})";

TEST(SchemaCheckTest, AValidDocumentHasNoViolation) {
  // Leaves out "never", since its false schema refuses whatever stands there. The values 0 and 255
  // sit on their bounds, so bounds must count as allowed.
  EXPECT_EQ(schemaViolations(parsed(R"({"name": "a", "kind": "colour", "size": 0, "tag": "x",
                                        "colour": [0, 128, 255], "either": null, "one": 1})"),
                             parsed(kSchema)),
            std::vector<std::string>{});
}

TEST(SchemaCheckTest, FindsEachKindOfViolationWhereItIs) {
  const JsonValue schema = parsed(kSchema);
  const struct {
    const char* document;
    // The start of the expected message: the path, with array items by 0-based index, then the
    // reason.
    const char* violation;
  } cases[] = {
      {R"({"kind": "colour", "size": 0})", "/: has no \"name\""},
      {R"({"name": 1, "kind": "colour", "size": 0})", "/name: is not of the type"},
      {R"({"name": "", "kind": "colour", "size": 0})", "/name: is shorter than minLength"},
      {R"({"name": "a", "kind": "sound", "size": 0})", "/kind: is none of the values"},
      {R"({"name": "a", "kind": "colour", "size": 11})", "/size: lies beyond its maximum"},
      {R"({"name": "a", "kind": "colour", "size": -1})", "/size: lies beyond its minimum"},
      {R"({"name": "a", "kind": "colour", "size": 1.5})", "/size: is not of the type"},
      {R"({"name": "a", "kind": "colour", "size": 0, "tag": "y"})", "/tag: is not its const"},
      {R"({"name": "a", "kind": "colour", "size": 0, "colour": [1, 2]})", "/colour: has 2 items"},
      {R"({"name": "a", "kind": "colour", "size": 0, "colour": [1, 2, 256]})", "/colour/2: lies beyond its maximum"},
      {R"({"name": "a", "kind": "colour", "size": 0, "either": "x"})", "/either: matches none of its anyOf"},
      {R"({"name": "a", "kind": "colour", "size": 0, "one": 7})", "/one: matches more than one of its oneOf"},
      {R"({"name": "a", "kind": "colour", "size": 0, "never": 1})", "/never: no value is allowed here"},
      {R"({"name": "a", "kind": "colour", "size": 0, "extra": 1})", "/extra: no value is allowed here"},
      {R"([])", "/: is not of the type"},
  };
  for (const auto& c : cases) {
    const auto violations = schemaViolations(parsed(c.document), schema);
    // Exactly one, so a keyword may not add a second complaint: [] breaks the type and must not
    // also be told that "name" is missing. It has to stop here on failure, because violations[0]
    // is read next.
    ASSERT_EQ(violations.size(), 1u) << c.document;
    // Searching backwards from position 0 can match only there, so a result of 0 means the message
    // starts with the expected text.
    EXPECT_EQ(violations[0].rfind(c.violation, 0), 0u) << c.document << ": " << violations[0];
  }
}

TEST(SchemaCheckTest, AKeywordItDoesNotCheckOrAMissingDefinitionIsAViolationItself) {
  EXPECT_EQ(schemaViolations(parsed("\"a\""), parsed(R"({"pattern": "^b"})")).size(), 1u);
  // This schema has no $defs, so the reference leads nowhere and must be reported rather than let
  // the value pass.
  EXPECT_EQ(schemaViolations(parsed("1"), parsed(R"({"$ref": "#/$defs/none"})")).size(), 1u);
}

}  // namespace
}  // namespace greltix::test
