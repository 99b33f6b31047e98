// SPDX-License-Identifier: MIT
// Arguments and parseNumber: words sorted into positional words, options
// with a value (attached or the next word) and switches, "--" ending the
// options; every word the rules do not allow, and every value out of its
// range, a UsageError that names it.

#include "authoring/commandline/Arguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/CommandErrors.h"

namespace greltix::authoring {
namespace {

using Words = std::vector<std::string>;

// The first list holds the options that take a value, the second the switches that take none. A
// word beginning with "--" that is in neither list is an unknown option.
const ArgumentRules kRules{{"--page", "--level"}, {"--force", "--json"}};

/// The UsageError's message; "" when none is thrown.
std::string usageErrorOf(const std::function<void()>& step) {
  // Only a UsageError is turned into text; an exception of another type leaves the helper and
  // fails the test. A case that expects a message therefore also proves that the step threw.
  try {
    step();
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

TEST(ArgumentsTest, SortsTheWordsAsTheRulesSay) {
  // "3" is missing from the positional words because --page consumes it. A lone "-" and a word
  // with a single dash, such as "-x", count as positional and not as options.
  const Arguments arguments({"LEVEL1.PHD", "--page", "3", "--force", "--level=A.PHD", "out.png", "-", "-x"}, kRules);
  EXPECT_EQ(arguments.positional(), (Words{"LEVEL1.PHD", "out.png", "-", "-x"}));
  EXPECT_EQ(arguments.value("--page"), "3");
  EXPECT_EQ(arguments.value("--level"), "A.PHD");
  EXPECT_TRUE(arguments.has("--force"));
  EXPECT_TRUE(arguments.has("--page"));
  EXPECT_FALSE(arguments.has("--json"));
  // A switch that was given still has no value, so only has() tells it from an absent one.
  EXPECT_EQ(arguments.value("--force"), std::nullopt);
  // An attached value may be empty, and may hold "=".
  const Arguments attached({"--level=", "--page=a=b"}, kRules);
  // An empty attached value compares equal to "", which an absent option's nullopt would not. The
  // second value shows that the split is at the first "=".
  EXPECT_EQ(attached.value("--level"), "");
  EXPECT_EQ(attached.value("--page"), "a=b");
}

TEST(ArgumentsTest, EveryWordAfterDoubleDashIsPositional) {
  // The first "--" is dropped and the second kept as a word. The --page after the first one needs
  // no value, since it is no longer an option.
  const Arguments arguments({"--json", "a", "--", "--force", "--page", "--", "-"}, kRules);
  EXPECT_EQ(arguments.positional(), (Words{"a", "--force", "--page", "--", "-"}));
  EXPECT_TRUE(arguments.has("--json"));
  EXPECT_FALSE(arguments.has("--force"));
  EXPECT_FALSE(arguments.has("--page"));
}

TEST(ArgumentsTest, RefusesWordsTheRulesDoNotAllow) {
  const struct {
    Words words;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},     {{"--bogus=1"}, "unknown option --bogus"},
      {{"--Force"}, "unknown option --Force"},     {{"--force", "--force"}, "--force is given twice"},
      {{"--force=yes"}, "--force takes no value"}, {{"--page", "1", "--page=2"}, "--page is given twice"},
      {{"a", "--page"}, "--page needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The constructor itself must throw, before anything is looked up.
    EXPECT_EQ(usageErrorOf([&] { Arguments(c.words, kRules); }), c.message);
  }
}

TEST(ArgumentsTest, CountsThePositionalWordsAndNeedsTheRequiredOptions) {
  const Arguments two({"a", "b"}, kRules);
  EXPECT_EQ(two.positional(2, 2), (Words{"a", "b"}));
  // Both bounds are inclusive: two words pass for 2 to 2 and for 1 to 3. Over the maximum, the
  // message names the first word in excess, here "b" when one is allowed.
  EXPECT_EQ(two.positional(1, 3).size(), 2u);
  EXPECT_EQ(usageErrorOf([&] { two.positional(3, 4); }), "too few arguments");
  EXPECT_EQ(usageErrorOf([&] { two.positional(0, 1); }), "unexpected argument \"b\"");
  EXPECT_EQ(usageErrorOf([&] { two.required("--level"); }), "--level is needed");
  EXPECT_EQ(Arguments({"--level", "L.PHD"}, kRules).required("--level"), "L.PHD");
}

TEST(ArgumentsTest, ANumberMustBeWholeAndInItsRange) {
  const auto number = [](const std::string& text) {
    // The word after --page is its value even when it begins with a dash, so "-1" reaches the
    // range check.
    return Arguments({"--page", text}, kRules).number("--page", 0, 7);
  };
  EXPECT_EQ(number("7"), 7);
  EXPECT_EQ(number("0x07"), 7);
  EXPECT_EQ(usageErrorOf([&] { number("seven"); }), "--page needs a whole number, not \"seven\"");
  EXPECT_EQ(usageErrorOf([&] { number("8"); }), "--page 8 is out of range: it must lie between 0 and 7");
  EXPECT_EQ(usageErrorOf([&] { number("-1"); }), "--page -1 is out of range: it must lie between 0 and 7");
  // The low 64 bits of this number are all zero, so a value that wrapped would be 0 and pass as in
  // range. The message repeats the text as it was typed.
  EXPECT_EQ(usageErrorOf([&] { number("0x1000000000000000000"); }),
            "--page 0x1000000000000000000 is out of range: it must lie between 0 and 7");
  EXPECT_EQ(usageErrorOf([&] { Arguments({}, kRules).number("--page", 0, 7); }), "--page is needed");
  EXPECT_EQ(Arguments({}, kRules).optionalNumber("--page", 0, 7), std::nullopt);
  EXPECT_EQ(Arguments({"--page=2"}, kRules).optionalNumber("--page", 0, 7), 2);
}

TEST(ParseNumberTest, ReadsDecimalAndHexAndNothingElse) {
  const struct {
    std::string text;
    // nullopt stands for text that must be refused as a whole: parsing may not stop at the first
    // bad character and return 12 for "12a".
    std::optional<std::int64_t> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+7", 7},
      {"0x1F", 31},
      {"0XfF", 255},
      {"-0x10", -16},
      {"007", 7},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"12a", std::nullopt},
      {"0x1G", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << "\"" << c.text << "\"";
}

// Too large to hold is still a number, beyond every position a file can
// have, with its sign: never one that wrapped round into range.
TEST(ParseNumberTest, AHugeNumberStaysHugeWithItsSign) {
  // The test asks only for a value beyond 2^40 on the right side of zero, so the exact result for
  // a number too large to hold is left open.
  constexpr std::int64_t kBeyondAnyFile = std::int64_t{1} << 40;
  // The last text is one more than the largest std::int64_t; with a minus sign it is exactly the
  // smallest, so that one does fit.
  for (const std::string digits : {"99999999999999999999999", "0xFFFFFFFFFFFFFFFFFFFF", "9223372036854775808"}) {
    SCOPED_TRACE(digits);
    const auto positive = parseNumber(digits);
    ASSERT_TRUE(positive);
    EXPECT_GT(*positive, kBeyondAnyFile);
    const auto negative = parseNumber("-" + digits);
    ASSERT_TRUE(negative);
    EXPECT_LT(*negative, -kBeyondAnyFile);
  }
}

}  // namespace
}  // namespace greltix::authoring
