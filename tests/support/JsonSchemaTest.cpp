// SPDX-License-Identifier: MIT
// The schema validator of the --json tests: what each keyword accepts and
// what it rejects, and the schemas it refuses to read.

#include "support/JsonSchema.h"

#include <gtest/gtest.h>

#include <string>

namespace greltix::test {
namespace {

// Exercises the validator from text to verdict: schemas and values are written as JSON, go through
// parsed, and then through JsonSchema::read and problems. One table settles valid or invalid for
// the keywords, two tests pin the wording and place of problems, and the last two cover refused
// schemas and the list of subschemas. parsed uses EXPECT_TRUE because gtest's fatal assertions
// cannot be used in a function that returns a value; after a failure it hands back a default
// value, and the test goes on as failed.
JsonValue parsed(const std::string& text) {
  const JsonParse parse = parseJson(text);
  EXPECT_TRUE(parse.value) << parse.error << ": " << text;
  return parse.value.value_or(JsonValue{});
}

// One row of the table: both texts are parsed afresh for each case, and valid says whether the
// list of problems must be empty.
struct ValidationCase {
  const char* schema;
  const char* value;
  bool valid;
};

// Most keywords appear with a value they accept and one they reject, so neither a check that never
// fires nor one that always fires would pass. For oneOf, 20 meets both options and is rejected, 5
// meets just the integer option and is accepted, and null meets neither of its two options.
const ValidationCase kCases[] = {
    // type, one or several; integer is a whole number, number any
    {R"({"type": "integer"})", "3", true},
    {R"({"type": "integer"})", "3.5", false},
    {R"({"type": "integer"})", "\"3\"", false},
    {R"({"type": "number"})", "3.5", true},
    {R"({"type": "number"})", "3", true},
    {R"({"type": "string"})", "null", false},
    {R"({"type": ["string", "null"]})", "null", true},
    {R"({"type": ["string", "null"]})", "false", false},
    {R"({"type": "boolean"})", "0", false},
    {R"({"type": "array"})", "{}", false},
    {R"({"type": "object"})", "[]", false},
    // properties, required, additionalProperties
    {R"({"type": "object", "properties": {"a": {"type": "integer"}}})", R"({"a": "x"})", false},
    {R"({"type": "object", "properties": {"a": {"type": "integer"}}})", R"({"a": 1, "b": 2})", true},
    {R"({"type": "object", "properties": {"a": {}}, "additionalProperties": false})", R"({"a": 1, "b": 2})", false},
    {R"({"type": "object", "properties": {"a": {}}, "additionalProperties": false})", R"({"a": 1})", true},
    {R"({"additionalProperties": {"type": "string"}})", R"({"b": 2})", false},
    {R"({"required": ["a", "b"]})", R"({"a": 1})", false},
    {R"({"required": ["a", "b"]})", R"({"a": 1, "b": null})", true},
    // items and prefixItems, minItems and maxItems
    {R"({"items": {"type": "integer"}})", "[1, 2, 3]", true},
    {R"({"items": {"type": "integer"}})", "[1, \"2\", 3]", false},
    {R"({"prefixItems": [{"type": "string"}], "items": {"type": "integer"}})", "[\"a\", 1]", true},
    {R"({"prefixItems": [{"type": "string"}], "items": {"type": "integer"}})", "[1, 1]", false},
    {R"({"prefixItems": [{"type": "string"}], "items": {"type": "integer"}})", "[\"a\", \"b\"]", false},
    {R"({"minItems": 2})", "[1]", false},
    {R"({"maxItems": 1})", "[1, 2]", false},
    {R"({"minItems": 1, "maxItems": 1})", "[1]", true},
    // enum and const, numbers equal whatever their spelling
    {R"({"enum": ["opaque", "see-through", 7]})", "\"opaque\"", true},
    {R"({"enum": ["opaque", "see-through", 7]})", "7.0", true},
    {R"({"enum": ["opaque", "see-through", 7]})", "\"Opaque\"", false},
    {R"({"const": {"a": [1, null]}})", R"({"a": [1, null]})", true},
    {R"({"const": {"a": [1, null]}})", R"({"a": [1]})", false},
    {R"({"const": false})", "0", false},
    // minimum and maximum
    {R"({"minimum": 0, "maximum": 255})", "255", true},
    {R"({"minimum": 0, "maximum": 255})", "256", false},
    {R"({"minimum": 0, "maximum": 255})", "-1", false},
    {R"({"minimum": 1})", "\"0\"", true},  // only numbers are bound
    // anyOf: at least one; oneOf: exactly one
    {R"({"anyOf": [{"type": "integer"}, {"minimum": 10}]})", "20", true},
    {R"({"anyOf": [{"type": "integer"}, {"type": "null"}]})", "\"x\"", false},
    {R"({"oneOf": [{"type": "integer"}, {"minimum": 10}]})", "20", false},
    {R"({"oneOf": [{"type": "integer"}, {"minimum": 10}]})", "5", true},
    {R"({"oneOf": [{"type": "integer"}, {"type": "string"}]})", "null", false},
    // $ref to a definition, nested
    {R"({"$defs": {"n": {"type": "integer"}}, "items": {"$ref": "#/$defs/n"}})", "[1, 2]", true},
    {R"({"$defs": {"n": {"type": "integer"}}, "items": {"$ref": "#/$defs/n"}})", "[1, null]", false},
    {R"({"$defs": {"o": {"type": "object", "properties": {"x": {"$ref": "#/$defs/n"}}}, "n": {"maximum": 3}},
        "$ref": "#/$defs/o"})",
     R"({"x": 4})", false},
    // minLength counts characters, not bytes
    {R"({"minLength": 1})", "\"\"", false},
    {R"({"minLength": 1})", "\"a\"", true},
    {R"({"minLength": 2})", "\"\u00e9\"", false},
    {R"({"minLength": 1})", "3", true},  // only texts are bound
    // booleans as schemas; annotations check nothing
    {R"({"properties": {"a": false}})", R"({"a": 1})", false},
    {R"({"properties": {"a": true}})", R"({"a": 1})", true},
    {R"({"$schema": "https://json-schema.org/draft/2020-12/schema", "title": "t", "description": "d"})", "1", true},
};

// The rows do not depend on each other. A wrong verdict is recorded and the loop goes on, but a
// schema that cannot be read ends the test, since there would be nothing to ask for problems.
TEST(JsonSchema, AcceptsWhatEachKeywordAllowsAndRejectsTheRest) {
  for (const ValidationCase& c : kCases) {
    std::string error;
    const auto schema = JsonSchema::read(parsed(c.schema), error);
    ASSERT_TRUE(schema) << error << ": " << c.schema;
    const auto problems = schema->problems(parsed(c.value));
    // front() may only be called on a list that is not empty, so the message tests for that first.
    EXPECT_EQ(problems.empty(), c.valid) << c.schema << " against " << c.value << ": "
                                         << (problems.empty() ? "valid" : problems.front());
  }
}

// Problems name where in the document they are, and every one is told.
TEST(JsonSchema, NamesThePlaceOfEveryProblem) {
  std::string error;
  // Sets up three mistakes at different depths: a required key left out, a wrong type inside an
  // array, and a key the schema does not name.
  const auto schema = JsonSchema::read(parsed(R"({"type": "object", "additionalProperties": false,
      "required": ["entries", "bytes"],
      "properties": {"entries": {"type": "array", "items": {"type": "object",
                                  "properties": {"name": {"type": "string"}}}}}})"),
                                       error);
  ASSERT_TRUE(schema) << error;
  const auto problems = schema->problems(parsed(R"({"entries": [{"name": "a"}, {"name": 3}], "extra": 1})"));
  // The whole list is compared, so order counts too: validateObject reports missing keys before it
  // visits the members. The path /entries/1/name grows by one step per level, and its index counts
  // from 0, so it means the second entry.
  EXPECT_EQ(problems, (std::vector<std::string>{"/bytes: required, and missing",
                                                "/entries/1/name: 3 is of none of "
                                                "the types allowed",
                                                "/extra: a key the schema does not name"}));
}

// Every kind of problem the schemas are written to catch is found, and
// named where it is, so that their checks can fail.
TEST(JsonSchema, FindsEachKindOfProblemWhereItIs) {
  std::string error;
  // Here the problem-finding keywords sit side by side in one schema, so that a document can break
  // one of them while meeting the others. In "one", integers below 5 match a single option and
  // those from 5 up match both.
  const auto schema = JsonSchema::read(parsed(R"({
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
  })"),
                                       error);
  ASSERT_TRUE(schema) << error;
  // The sound document comes first: without it, the cases below could fail for a reason that has
  // nothing to do with the mistake they show. It also touches the limits, with size at its minimum
  // 0 and colour holding both 0 and 255, and leaves out "never", whose schema false rejects any
  // value.
  EXPECT_EQ(schema->problems(parsed(R"({"name": "a", "kind": "colour", "size": 0, "tag": "x",
                                        "colour": [0, 128, 255], "either": null, "one": 1})")),
            std::vector<std::string>{});
  // Each document holds one mistake, paired with the start of the problem expected for it.
  const struct {
    const char* document;
    const char* problem;
  } cases[] = {
      {R"({"kind": "colour", "size": 0})", "/name: required, and missing"},
      {R"({"name": 1, "kind": "colour", "size": 0})", "/name: 1 is of none of the types"},
      {R"({"name": "", "kind": "colour", "size": 0})", "/name: \"\" is shorter than its minLength"},
      {R"({"name": "a", "kind": "sound", "size": 0})", "/kind: \"sound\" is none of the values"},
      {R"({"name": "a", "kind": "colour", "size": 11})", "/size: 11 is too large"},
      {R"({"name": "a", "kind": "colour", "size": -1})", "/size: -1 is too small"},
      {R"({"name": "a", "kind": "colour", "size": 1.5})", "/size: 1.500000 is of none of the types"},
      {R"({"name": "a", "kind": "colour", "size": 0, "tag": "y"})", "/tag: \"y\" is not the constant"},
      {R"({"name": "a", "kind": "colour", "size": 0, "colour": [1, 2]})", "/colour: 2 items, fewer"},
      {R"({"name": "a", "kind": "colour", "size": 0, "colour": [1, 2, 256]})", "/colour/2: 256 is too large"},
      {R"({"name": "a", "kind": "colour", "size": 0, "either": "x"})", "/either: matches none of anyOf"},
      {R"({"name": "a", "kind": "colour", "size": 0, "one": 7})", "/one: matches 2 of oneOf"},
      {R"({"name": "a", "kind": "colour", "size": 0, "never": 1})", "/never: nothing is allowed here"},
      {R"({"name": "a", "kind": "colour", "size": 0, "extra": 1})", "/extra: a key the schema does not name"},
      {R"([])", "/: an array is of none of the types"},
  };
  for (const auto& c : cases) {
    const auto problems = schema->problems(parsed(c.document));
    // Exactly one problem is wanted. A size of 1.5 lies within 0 to 10 and fails by type alone; a
    // name of 1 is not measured against minLength as well, because validate returns after a type
    // mismatch. This must also stop the test, as problems[0] is read next.
    ASSERT_EQ(problems.size(), 1u) << c.document;
    // Finding the text at position 0 makes this a comparison of beginnings, so the cases need not
    // spell out how a message ends.
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << c.document << ": " << problems[0];
  }
}

// Covers both ways to be refused: a keyword that is not known, and a known one whose value is
// unusable. The nested cases matter because checkSchema has to reach below properties, items and
// $defs to see them.
TEST(JsonSchema, RefusesASchemaWithWhatItCannotCheck) {
  const char* const refused[] = {
      R"({"pattern": "^D"})",                             // a keyword it does not know
      R"({"properties": {"a": {"format": "uri"}}})",      // also deep inside
      R"({"items": {"maxLength": 1}})",                   //
      R"({"$defs": {"x": {"uniqueItems": true}}})",       //
      R"({"type": "int"})",                               // no such type
      R"({"type": []})",                                  //
      R"({"$ref": "#/$defs/missing"})",                   // a definition it does not hold
      R"({"$defs": {}, "$ref": "other.json#/$defs/x"})",  // a reference outside the document
      R"({"required": "a"})",                             // keyword values of the wrong kind
      R"({"minItems": -1})",                              //
      R"({"anyOf": []})",                                 //
      R"({"enum": []})",                                  //
      R"({"properties": {"a": 3}})",                      // a schema that is none
      R"([])",                                            //
  };
  // The texts are all well-formed JSON, which parsed confirms, so a refusal comes from the schema
  // reader and not from the parser.
  for (const char* text : refused) {
    std::string error;
    EXPECT_FALSE(JsonSchema::read(parsed(text), error)) << text;
    // nullopt alone is not enough: read must also have said why.
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(JsonSchema, ListsEverySubschemaForChecksOfTheSchemasThemselves) {
  std::string error;
  // The parsed document is a temporary and is gone after this statement. The pointers asked for
  // below lead into the copy that the schema keeps.
  const auto schema = JsonSchema::read(
      parsed(R"({"$defs": {"d": {"type": "object"}}, "properties": {"a": {"items": {"type": "integer"}}},
                 "anyOf": [{"type": "null"}, true]})"),
      error);
  ASSERT_TRUE(schema) << error;
  // The root, the definition, the property, its items and the object of anyOf (a boolean has no keywords).
  EXPECT_EQ(schema->subschemas().size(), 5u);
}

}  // namespace
}  // namespace greltix::test
