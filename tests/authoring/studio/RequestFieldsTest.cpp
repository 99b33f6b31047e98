// SPDX-License-Identifier: MIT
#include "authoring/studio/RequestFields.h"

#include <gtest/gtest.h>

#include "authoring/studio/StudioRefusal.h"

namespace greltix::authoring {
namespace {

// Checks how a JSON text becomes typed fields, and at which point a bad one is refused. The
// constructor takes the text and the names the caller knows, and throws StudioRefusal when the
// text is no JSON object, has an unknown name or holds a value of no supported type. The getters
// check the type of the field they are asked for, so a mismatch shows only on reading. An optional
// getter gives nullopt for null or an absent field.
TEST(RequestFieldsTest, ReadsTheFieldsItKnowsEachOfItsType) {
  const RequestFields fields(R"({"kind": "image", "level": "LEVEL1.PHD", "page": 3, "force": true, "note": null,
                                 "big": 9223372036854775807, "low": -5})",
                             {"kind", "level", "page", "force", "note", "big", "low", "absent"});
  EXPECT_EQ(fields.requiredText("kind"), "image");
  EXPECT_EQ(fields.text("level"), "LEVEL1.PHD");
  EXPECT_EQ(fields.number("page"), 3);
  EXPECT_EQ(fields.flag("force"), true);
  // The largest signed 64-bit value must come back exact; on the way through a double it would
  // round up to 9223372036854775808.
  EXPECT_EQ(fields.number("big"), INT64_MAX);
  EXPECT_EQ(fields.number("low"), -5);
  // null, and a field not given, are absent.
  EXPECT_EQ(fields.text("note"), std::nullopt);
  EXPECT_EQ(fields.text("absent"), std::nullopt);
  EXPECT_EQ(RequestFields("{\"t\": \"\\u00e9\\n\"}", {"t"}).text("t"), "\xC3\xA9\n");
}

TEST(RequestFieldsTest, RefusesWhatIsNoObjectOfTheKnownFields) {
  // 18446744073709551615 is 2^64 - 1, past a signed 64-bit number, so it is refused as 1.5 is and
  // not wrapped to -1.
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"kind\": ", "not valid JSON"},
      {"{\"kind\": \"image\"} trailing", "not valid JSON"},
      {"{\"kind\": \"\xFF\"}", "not valid JSON"},
      {"[]", "not a JSON object"},
      {"\"kind\"", "not a JSON object"},
      {R"({"other": 1})", "unknown field \"other\""},
      {R"({"kind": 1.5})", "not a text, a whole number"},
      {R"({"kind": 18446744073709551615})", "not a text, a whole number"},
      {R"({"kind": ["image"]})", "not a text, a whole number"},
      {R"({"kind": {"a": 1}})", "not a text, a whole number"},
  };
  for (const auto& c : cases) {
    try {
      RequestFields(c.json, {"kind"});
      // Reached only when the constructor did not throw; the failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << c.json << " was taken";
    } catch (const StudioRefusal& refusal) {
      EXPECT_EQ(refusal.status(), 400) << c.json;
      EXPECT_NE(std::string(refusal.what()).find(c.reason), std::string::npos) << c.json << ": " << refusal.what();
    }
  }
}

TEST(RequestFieldsTest, RefusesAFieldOfAnotherTypeOrAMissingOneWhenItIsAskedFor) {
  // Built outside a try: the wrong types must pass here and be refused by the getters below.
  const RequestFields fields(R"({"kind": 1, "page": "3", "force": "yes"})", {"kind", "page", "force", "level"});
  const auto refusedWith = [](auto ask, const char* reason) {
    try {
      ask();
      ADD_FAILURE() << "taken, where " << reason << " was expected";
    } catch (const StudioRefusal& refusal) {
      EXPECT_NE(std::string(refusal.what()).find(reason), std::string::npos) << refusal.what();
    }
  };
  refusedWith([&] { (void)fields.text("kind"); }, "\"kind\" must be a text");
  refusedWith([&] { (void)fields.number("page"); }, "\"page\" must be a whole number");
  refusedWith([&] { (void)fields.flag("force"); }, "\"force\" must be true or false");
  refusedWith([&] { (void)fields.requiredText("level"); }, "has no field \"level\"");
}

}  // namespace
}  // namespace greltix::authoring
