// SPDX-License-Identifier: MIT
#include "authoring/commandline/JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

TEST(JsonWriter, PlacesCommasAndKeysInNestedValues) {
  JsonWriter json;
  json.beginObject();
  json.key("tr1");
  json.boolean(true);
  json.key("sections");
  json.beginArray();
  json.beginObject();
  json.key("name");
  json.string("version");
  json.key("position");
  json.number(1);
  json.endObject();
  json.beginObject();
  json.endObject();
  json.endArray();
  json.key("empty");
  json.beginArray();
  json.endArray();
  json.key("reason");
  json.null();
  json.key("big");
  json.number(-9007199254740993);
  json.endObject();
  EXPECT_EQ(json.text(),
            "{\"tr1\":true,\"sections\":[{\"name\":\"version\",\"position\":1},{}],\"empty\":[],"
            "\"reason\":null,\"big\":-9007199254740993}\n");
}

// The final newline ends a whole document only: one cut off inside a value has none.
TEST(JsonWriter, EndsOnlyAFinishedDocumentWithANewline) {
  JsonWriter json;
  json.beginObject();
  json.key("list");
  json.beginArray();
  json.number(1);
  EXPECT_EQ(json.text(), "{\"list\":[1");
  json.endArray();
  EXPECT_EQ(json.text(), "{\"list\":[1]");
  json.endObject();
  EXPECT_EQ(json.text(), "{\"list\":[1]}\n");
}

// A float read back as a double must be the float: the glTF's bounds are
// compared with its data, value for value.
TEST(JsonWriter, WritesARealInTheFewestDigitsThatReadBackAsIt) {
  const std::pair<double, const char*> cases[] = {{1.0, "1"},
                                                  {-0.5, "-0.5"},
                                                  {0.0009765625, "0.0009765625"},
                                                  {1e-7, "1e-07"},
                                                  {double{0.1F}, "0.10000000149011612"},
                                                  {std::numeric_limits<double>::infinity(), "null"}};
  for (const auto& [value, text] : cases) {
    JsonWriter json;
    json.real(value);
    EXPECT_EQ(json.text(), std::string(text) + "\n");
  }
}

// Nothing to say is null; a list of texts is an array, empty or not.
TEST(JsonWriter, WritesNullForNothingAndArraysOfTexts) {
  JsonWriter json;
  json.beginArray();
  json.textOrNull("");
  json.textOrNull("x");
  json.numberOrNull(std::nullopt);
  json.numberOrNull(0);
  json.strings({});
  json.strings({"a", "b"});
  json.endArray();
  EXPECT_EQ(json.text(), "[null,\"x\",null,0,[],[\"a\",\"b\"]]\n");
}

// Each field is its key and a value of the kind given: a literal text is
// text (never taken for a boolean), a small integer a number, an empty
// optional null.
TEST(JsonWriter, WritesAFieldAsItsKeyAndAValueOfItsKind) {
  JsonWriter json;
  json.beginObject();
  json.field("literal", "D1.org");
  json.field("text", std::string("a\"b"));
  json.field("view", std::string_view("v"));
  json.field("count", std::uint16_t{65535});
  json.field("negative", -1);
  json.field("flag", false);
  json.field("some", std::optional<std::string>("x"));
  json.field("none", std::optional<std::string>());
  json.field("position", std::optional<std::int64_t>(12));
  json.field("nowhere", std::optional<std::int64_t>());
  json.field("list", std::vector<std::string>{"w1", "w2"});
  json.nullField("nothing");
  json.endObject();
  EXPECT_EQ(json.text(),
            "{\"literal\":\"D1.org\",\"text\":\"a\\\"b\",\"view\":\"v\",\"count\":65535,\"negative\":-1,"
            "\"flag\":false,\"some\":\"x\",\"none\":null,\"position\":12,\"nowhere\":null,"
            "\"list\":[\"w1\",\"w2\"],\"nothing\":null}\n");
}

TEST(JsonWriter, EscapesStringsAndReplacesBytesThatAreNotUtf8) {
  const struct {
    std::string_view text, literal;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {"a\nb\tc\x01\x1F\x7F", "\"a\\nb\\tc\\u0001\\u001F\\u007F\""},
      {"Universit\xC3\xA0 \xD0\x98", "\"Universit\xC3\xA0 \xD0\x98\""},              // valid UTF-8 kept
      {"\x85", "\"\xEF\xBF\xBD\""},                                                  // a lone code page 437 byte
      {"\xC3", "\"\xEF\xBF\xBD\""},                                                  // cut short
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // overlong
      {"\xE0\x82\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong, in three bytes
      {"\xF0\x8F\xBF\xBF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // overlong, in four bytes
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // a surrogate
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                                  // four bytes
      {std::string_view("a\0b", 3), "\"a\\u0000b\""},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.literal) << c.literal;
}

// The tests' reader takes back what the writer wrote, strings included.
TEST(JsonWriter, WritesWhatAStrictReaderTakesBack) {
  JsonWriter json;
  json.beginObject();
  json.key("name");
  json.string("D1.org \"q\"\n\x85");
  json.key("list");
  json.beginArray();
  json.number(0);
  json.boolean(false);
  json.null();
  json.endArray();
  json.endObject();
  const test::JsonParse parsed = test::parseJson(json.text());
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ((*parsed.value)["name"].string(), "D1.org \"q\"\n\xEF\xBF\xBD");
  EXPECT_EQ((*parsed.value)["list"].array().size(), 3u);
  EXPECT_TRUE((*parsed.value)["list"][2].isNull());
}

TEST(JsonReader, RefusesWhatIsNotOneValue) {
  for (const std::string_view text :
       {"", "{", "{\"a\":1,}", "[1 2]", "{\"a\":1}{}", "\"\x01\"", "01", "{\"a\":1,\"a\":2}"}) {
    EXPECT_FALSE(test::parseJson(text).value) << text;
  }
}

}  // namespace
}  // namespace greltix::authoring
