// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioToken.h"

#include <gtest/gtest.h>

#include <set>

namespace greltix::authoring {
namespace {

// Draws sixteen tokens and checks the form and spread of their texts, then checks which texts a
// fixed token accepts. At four bits a digit, 32 lowercase hex digits carry the 128 bits.
TEST(StudioTokenTest, AFreshTokenIs128RandomBitsInHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 16; ++i) {
    const std::string token = StudioToken::fresh().text();
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    seen.insert(token);
  }
  // Sixteen draws of 128 bits never meet unless the source is broken.
  EXPECT_EQ(seen.size(), 16u);
}

// The refused texts differ in the last digit, the first digit, letter case or length, so a
// comparison that stops early or folds case fails here.
TEST(StudioTokenTest, MatchesItsOwnTextAlone) {
  const StudioToken token("00112233445566778899aabbccddeeff");
  EXPECT_TRUE(token.matches("00112233445566778899aabbccddeeff"));
  for (const char* other :
       {"00112233445566778899aabbccddeefe", "10112233445566778899aabbccddeeff", "00112233445566778899AABBCCDDEEFF",
        "00112233445566778899aabbccddeef", "00112233445566778899aabbccddeeff0", ""}) {
    EXPECT_FALSE(token.matches(other)) << other;
  }
}

}  // namespace
}  // namespace greltix::authoring
