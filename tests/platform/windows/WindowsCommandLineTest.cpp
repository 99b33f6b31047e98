// SPDX-License-Identifier: MIT
#include "platform/windows/WindowsCommandLine.h"

#include <gtest/gtest.h>

namespace greltix::test {
namespace {

// One command line and the tail expected from it. Each case runs as a test of its own, named by
// its label, and the byte-string cases here check the splitting alone, while the wide ones further
// down also check the conversion to code page 437.
struct TailCase {
  const char* label;
  ByteString commandLine;
  ByteString tail;
};

class CommandLineTail : public testing::TestWithParam<TailCase> {};

TEST_P(CommandLineTail, IsWhatFollowsTheProgramNameAndItsBlanks) {
  EXPECT_EQ(tailOfCommandLine(GetParam().commandLine), GetParam().tail);
}

// The name ends at the first blank outside quotes. In "C:\x y\greltix".exe /G the blank after x is
// quoted and .exe still belongs to the name, so the tail is /G. With an unclosed quote the blank
// before /T counts as quoted too, and nothing is left for the tail. Blanks are dropped only
// between name and tail, not inside or after the tail.
INSTANTIATE_TEST_SUITE_P(
    Windows, CommandLineTail,
    testing::Values(TailCase{"PlainName", "greltix level1.phd /T", "level1.phd /T"},
                    TailCase{"TheUsersSpacingStays", "greltix   level1.phd    /t  ", "level1.phd    /t  "},
                    TailCase{"TabsAfterTheNameAreBlanksToo", "greltix\t \tlevel1.phd", "level1.phd"},
                    TailCase{"AQuotedNameMayHoldBlanks", "\"C:\\Program Files\\greltix.exe\" c:\\tomb\\level1.phd /s",
                             "c:\\tomb\\level1.phd /s"},
                    TailCase{"TheNameGoesOnAfterItsQuoteUpToABlank", "\"C:\\x y\\greltix\".exe /G", "/G"},
                    TailCase{"QuotesInTheTailStay", "greltix \"level 1.phd\" /P", "\"level 1.phd\" /P"},
                    TailCase{"NothingAfterTheName", "greltix", ""},
                    TailCase{"OnlyBlanksAfterTheName", "greltix   ", ""},
                    TailCase{"AnUnclosedQuoteTakesEverything", "\"C:\\greltix.exe /T", ""},
                    TailCase{"AnEmptyCommandLine", "", ""}),
    [](const testing::TestParamInfo<TailCase>& test) { return std::string(test.param.label); });

// The input is UTF-16 but the expected tail is bytes, since the conversion is part of what is
// compared.
struct WideTailCase {
  const char* label;
  std::wstring commandLine;
  ByteString tail;
};

class WideCommandLineTail : public testing::TestWithParam<WideTailCase> {};

TEST_P(WideCommandLineTail, IsWhatDosWouldHaveHandedOver) {
  EXPECT_EQ(tailOfWideCommandLine(GetParam().commandLine), GetParam().tail);
}

// A character without a code page 437 byte becomes one 0x1A. U+1F600 takes two UTF-16 units yet
// gives a single 0x1A, so surrogate pairs must be joined before conversion. The expected text
// after \x9A is a separate literal because B and E are hexadecimal digits and would be read into
// the escape.
INSTANTIATE_TEST_SUITE_P(
    Windows, WideCommandLineTail,
    testing::Values(
        WideTailCase{"AccentedLettersAreTheirCodePage437Bytes", L"greltix città.phd /T", "citt\x85.phd /T"},
        WideTailCase{"UpperCaseAccentedLetters", L"greltix ÜBER\\Ç.PHD",
                     "\x9A"
                     "BER\\\x80.PHD"},
        WideTailCase{"CharactersTheCodePageCannotHoldAreRefusedBytes", L"greltix Игры.phd /s",
                     "\x1A\x1A\x1A\x1A.phd /s"},
        WideTailCase{"OneRefusedBytePerCharacterOutsideTheBasicPlane", L"greltix a\U0001F600.phd", "a\x1A.phd"},
        WideTailCase{"AProgramNameOfAnyCharacters", L"\"C:\\Игры\\greltix.exe\" level1.phd /G", "level1.phd /G"},
        WideTailCase{"AnUnquotedProgramNameOfAnyCharacters", L"C:\\Игры\\greltix.exe  level1.phd", "level1.phd"}),
    [](const testing::TestParamInfo<WideTailCase>& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace greltix::test
