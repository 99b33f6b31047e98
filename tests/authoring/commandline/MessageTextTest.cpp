// SPDX-License-Identifier: MIT
// How the tool writes bytes and places in its messages: names with every
// byte that is not printable ASCII (and the backslash that escapes them)
// as \xNN, the program's failure texts from code page 437 into UTF-8, a
// position of the texture pages as page, x and y, a texture's shape.

#include "authoring/commandline/MessageText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Failure.h"

namespace greltix::authoring {
namespace {

TEST(MessageTextTest, EscapesEveryByteThatIsNotPrintableAscii) {
  const struct {
    ByteString bytes;
    std::string shown;
  } cases[] = {
      {"D1.org", "D1.org"},
      {" ~!<>", " ~!<>"},
      {"a\\b", "a\\x5Cb"},
      {"\x1F\x7F", "\\x1F\\x7F"},
      {"\x85\xFF", "\\x85\\xFF"},
      {ByteString("a\0b", 3), "a\\x00b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable(c.bytes), c.shown);
    // Qualified: std::quoted is found for a std::string too.
    EXPECT_EQ(authoring::quoted(c.bytes), "\"" + c.shown + "\"");
  }
}

TEST(MessageTextTest, SaysAFailureInTheProgramsOwnWords) {
  EXPECT_EQ(failureDescription(failure::kStop), "STOP");
  EXPECT_EQ(failureDescription(failure::kBadFileName), "failure 64 \"Nome del file errato\"");
  // Code page 437's a grave, 0x85, is UTF-8's C3 A0 on a terminal.
  EXPECT_EQ(failureDescription(failure::kFileAlreadyOpen), "failure 55 \"File gi\xC3\xA0 aperto\"");
}

TEST(MessageTextTest, NamesAPositionOfThePagesByPageAndPixel) {
  // The first pixel of page p at (x, y) is at 9 + 65536 p + 256 y + x.
  const struct {
    std::int64_t position;
    std::string place;
  } cases[] = {
      {9, "page 0 x 0 y 0"},         {9 + 255, "page 0 x 255 y 0"},
      {9 + 256, "page 0 x 0 y 1"},   {9 + 65535, "page 0 x 255 y 255"},
      {9 + 65536, "page 1 x 0 y 0"}, {9 + 3 * 65536 + 256 * 17 + 40, "page 3 x 40 y 17"},
  };
  for (const auto& c : cases) EXPECT_EQ(pagePlaceText(c.position), c.place) << c.position;
}

TEST(MessageTextTest, GivesATexturesShapeAsRowLengthByRows) {
  EXPECT_EQ(shapeText(TextureHeader{256, 16}), "32 x 16");
  // The row length is the first value divided by 8, as the patch takes it.
  EXPECT_EQ(shapeText(TextureHeader{263, 1}), "32 x 1");
  EXPECT_EQ(shapeText(TextureHeader{-16, 2}), "-2 x 2");
}

}  // namespace
}  // namespace greltix::authoring
