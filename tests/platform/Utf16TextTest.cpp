// SPDX-License-Identifier: MIT
#include "platform/Utf16Text.h"

#include <gtest/gtest.h>

#include <variant>

#include "platform/Failure.h"
#include "platform/FileName.h"

namespace greltix {
namespace {

// Checks the conversions between UTF-16 text and two byte encodings, code page 437 and WTF-8, and
// how a full name is refused when its text does not fit the code page. Table rows go through
// parameterised tests that compare whole strings, and each row's label becomes its test's name.
// The code page 437 table runs from UTF-16 to bytes alone; a loop over byte values covers the way
// back. The WTF-8 rows run in both directions, and a last test feeds the decoder malformed bytes.
struct Cp437Case {
  const char* label;
  std::u16string text;
  ByteString bytes;
};

class Cp437FromUtf16 : public testing::TestWithParam<Cp437Case> {};

TEST_P(Cp437FromUtf16, GivesTheByteThatShowsEachCharacter) {
  EXPECT_EQ(cp437FromUtf16(GetParam().text), GetParam().bytes);
}

// A character the code page lacks gives one 0x1A, counted by character and not by UTF-16 unit: the
// pair for U+1F600 gives a single one. The literals break after \x1A because a hex escape takes in
// each hex digit that follows, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp437FromUtf16,
    testing::Values(Cp437Case{"AsciiIsItself", u"c:\\TOMB\\level1.phd /t", "c:\\TOMB\\level1.phd /t"},
                    Cp437Case{"ControlCharactersAreThemselves", u"a\tb\r\n", "a\tb\r\n"},
                    Cp437Case{"AccentedLetters", u"città Università ü É ñ", "citt\x85 Universit\x85 \x81 \x90 \xA4"},
                    Cp437Case{"LineDrawingAndSymbols", u"│█αß°", "\xB3\xDB\xE0\xE1\xF8"},
                    Cp437Case{"GlyphsOfTheControlBytes", u"☺♥⌂", "\x01\x03\x7F"},
                    Cp437Case{"CyrillicIsNotHeld", u"Игры", "\x1A\x1A\x1A\x1A"},
                    Cp437Case{"LettersOtherCodePagesHold", u"ÀÈ€", "\x1A\x1A\x1A"},
                    Cp437Case{"ASurrogatePairIsOneCharacter", u"a\U0001F600b",
                              "a\x1A"
                              "b"},
                    Cp437Case{"ALoneSurrogateIsOneCharacter",
                              std::u16string{u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}},
                              "a\x1A"
                              "b\x1A"}),
    [](const testing::TestParamInfo<Cp437Case>& test) { return std::string(test.param.label); });

TEST(Cp437Names, EveryByteOfANameComesBackFromItsCharacter) {
  // The counter is an int so that it can pass 0xFF and end the loop, which an 8-bit type could
  // not.
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    const ByteString name(1, static_cast<char>(byte));
    const std::u16string text = utf16FromCp437(name);
    ASSERT_EQ(text.size(), 1u) << byte;
    EXPECT_EQ(cp437FromUtf16(text), name) << byte;
  }
  EXPECT_EQ(utf16FromCp437("CITT\x85.PHD"), u"CITTà.PHD");
}

// An empty list of directories is the root, so a refusal below can come only from the name itself.
class CurrentDirectoryAtTheRoot : public DriveInfo {
 public:
  char currentDrive() const override { return 'C'; }
  std::optional<std::vector<ByteString>> currentDirectory(char) const override { return std::vector<ByteString>{}; }
};

// A name with a character code page 437 cannot hold designates no file,
// not even as a wildcard.
TEST(Cp437Names, ACharacterTheCodePageCannotHoldMakesABadName) {
  const CurrentDirectoryAtTheRoot drives;
  for (const std::u16string_view typed : {u"Игры.phd", u"CITTÀ.PHD", u"Игры\\level1.phd", u"\U0001F600"}) {
    for (const Wildcards wildcards : {Wildcards::Refused, Wildcards::Allowed}) {
      // "Игры.phd" arrives here as four 0x1A bytes and ".phd", so the refusal rests on
      // formFullName rejecting that byte under both wildcard settings.
      const auto formed = formFullName(cp437FromUtf16(typed), drives, wildcards);
      ASSERT_TRUE(std::holds_alternative<std::uint16_t>(formed));
      EXPECT_EQ(std::get<std::uint16_t>(formed), failure::kBadFileName);
    }
  }
}

struct Wtf8Case {
  const char* label;
  std::u16string text;
  ByteString bytes;
};

class Wtf8 : public testing::TestWithParam<Wtf8Case> {};

TEST_P(Wtf8, CarriesEveryUtf16NameUnchanged) {
  EXPECT_EQ(wtf8FromUtf16(GetParam().text), GetParam().bytes);
  EXPECT_EQ(utf16FromWtf8(GetParam().bytes), GetParam().text);
}

// In the last row a low surrogate comes before a high one, so they form no pair: 0xDC01 becomes ED
// B0 81 and 0xD83D becomes ED A0 BD, each on its own.
INSTANTIATE_TEST_SUITE_P(Table, Wtf8,
                         testing::Values(Wtf8Case{"Ascii", u"C:\\Tomb\\user.mod", "C:\\Tomb\\user.mod"},
                                         Wtf8Case{"TwoBytes", u"Università", "Universit\xC3\xA0"},
                                         Wtf8Case{"Cyrillic", u"Игры", "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B"},
                                         Wtf8Case{"ThreeBytes", u"€⌂", "\xE2\x82\xAC\xE2\x8C\x82"},
                                         Wtf8Case{"ASurrogatePairIsFourBytes", u"\U0001F600", "\xF0\x9F\x98\x80"},
                                         Wtf8Case{"ALoneSurrogateKeepsItsOwnThreeBytes",
                                                  std::u16string{u'a', char16_t{0xDC01}, char16_t{0xD83D}},
                                                  "a\xED\xB0\x81\xED\xA0\xBD"}),
                         [](const testing::TestParamInfo<Wtf8Case>& test) { return std::string(test.param.label); });

// Replacements are counted by byte, not by broken sequence: the cut-off E2 82 gives two.
TEST(Wtf8, EachByteThatBeginsNoCharacterBecomesAReplacement) {
  EXPECT_EQ(utf16FromWtf8("a\xFF"
                          "b"),
            u"a\uFFFDb");
  EXPECT_EQ(utf16FromWtf8("\xC0\x80"), u"\uFFFD\uFFFD");                      // overlong
  EXPECT_EQ(utf16FromWtf8("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");  // beyond Unicode
  EXPECT_EQ(utf16FromWtf8("x\xE2\x82"), u"x\uFFFD\uFFFD");                    // cut off
}

}  // namespace
}  // namespace greltix
