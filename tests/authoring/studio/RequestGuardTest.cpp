// SPDX-License-Identifier: MIT
#include "authoring/studio/RequestGuard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace greltix::authoring {
namespace {

// Puts hand-made requests through RequestGuard::judge, without a server, and compares the kind of
// each verdict and a piece of its reason. By the table, a request must name the studio's loopback
// host and port. A read is then admitted on the token in the cookie or in the header, while a
// changing method needs the header and an origin matching its own Host. The token as a parameter
// is traded on GET of / and refused on another path or on POST. The last tests hold the cookie's
// attributes and the methods that count as changing.
constexpr const char* kToken = "00112233445566778899aabbccddeeff";
// As long as kToken and of the same hex digits, so only comparing the values can tell the two
// apart.
constexpr const char* kOther = "ffeeddccbbaa99887766554433221100";

using Kind = GuardVerdict::Kind;

TEST(RequestGuardTest, AdmitsTheStudiosOwnPageAndTurnsEverythingElseAway) {
  const RequestGuard guard(StudioToken(kToken), 8080);
  const std::string cookie = std::string("greltix-studio=") + kToken;
  // The extra blanks around the pair are deliberate: the cookie must be found between others with
  // its surrounding spaces trimmed.
  const std::string among = "a=1;  " + cookie + " ; b=2";
  const std::string otherCookie = std::string("greltix-studio=") + kOther;
  const std::optional<std::string_view> none;
  const struct {
    const char* what;
    GuardedRequest request;
    Kind kind;
    const char* reason;
  } cases[] = {
      {"the page with its cookie", {"GET", "/", none, "127.0.0.1:8080", none, cookie, none}, Kind::Admit, ""},
      {"the cookie among others", {"GET", "/x", none, "127.0.0.1:8080", none, among, none}, Kind::Admit, ""},
      {"the token in the header",
       {"GET", "/x", none, "[::1]:8080", none, none, std::string_view(kToken)},
       Kind::Admit,
       ""},
      {"localhost in any case", {"HEAD", "/x", none, "LOCALHOST:8080", none, cookie, none}, Kind::Admit, ""},
      {"the printed address",
       {"GET", "/", std::string_view(kToken), "127.0.0.1:8080", none, none, none},
       Kind::TradeToken,
       ""},
      {"the printed address with another token",
       {"GET", "/", std::string_view(kOther), "127.0.0.1:8080", none, none, none},
       Kind::Refuse,
       "token is not"},
      {"the token as a parameter elsewhere",
       {"GET", "/api/folder", std::string_view(kToken), "127.0.0.1:8080", none, none, none},
       Kind::Refuse,
       "carries no token"},
      {"no Host", {"GET", "/", none, none, none, cookie, none}, Kind::Refuse, "no Host"},
      {"another site's Host",
       {"GET", "/", none, "evil.example:8080", none, cookie, none},
       Kind::Refuse,
       "not this studio's loopback"},
      {"another port",
       {"GET", "/", none, "127.0.0.1:8081", none, cookie, none},
       Kind::Refuse,
       "not this studio's loopback"},
      {"a port that only begins like it",
       {"GET", "/", none, "127.0.0.1:80800", none, cookie, none},
       Kind::Refuse,
       "not this studio's loopback"},
      {"no cookie", {"GET", "/", none, "127.0.0.1:8080", none, none, none}, Kind::Refuse, "carries no token"},
      {"another token in the cookie",
       {"GET", "/", none, "127.0.0.1:8080", none, otherCookie, none},
       Kind::Refuse,
       "carries no token"},
      {"an empty cookie",
       {"GET", "/", none, "127.0.0.1:8080", none, "greltix-studio=", none},
       Kind::Refuse,
       "carries no token"},
      {"a change from the page",
       {"POST", "/x", none, "127.0.0.1:8080", "http://127.0.0.1:8080", cookie, std::string_view(kToken)},
       Kind::Admit,
       ""},
      {"a change with the origin in capitals",
       {"POST", "/x", none, "localhost:8080", "HTTP://LOCALHOST:8080", cookie, std::string_view(kToken)},
       Kind::Admit,
       ""},
      {"a change with the cookie alone",
       {"POST", "/x", none, "127.0.0.1:8080", "http://127.0.0.1:8080", cookie, none},
       Kind::Refuse,
       "X-Greltix-Token header"},
      {"a change from another site",
       {"POST", "/x", none, "127.0.0.1:8080", "http://evil.example", cookie, std::string_view(kToken)},
       Kind::Refuse,
       "own page"},
      {"a change from the other loopback name",
       {"POST", "/x", none, "127.0.0.1:8080", "http://localhost:8080", cookie, std::string_view(kToken)},
       Kind::Refuse,
       "own page"},
      {"a change without an origin",
       {"DELETE", "/x", none, "127.0.0.1:8080", none, cookie, std::string_view(kToken)},
       Kind::Refuse,
       "own page"},
      {"a change to the printed address",
       {"POST", "/", std::string_view(kToken), "127.0.0.1:8080", none, none, none},
       Kind::Refuse,
       "carries no token"},
  };
  for (const auto& c : cases) {
    const GuardVerdict verdict = guard.judge(c.request);
    EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.reason;
    // An empty expected reason is found at position 0 of whatever string comes back, so the rows
    // that expect Admit or TradeToken check the kind alone.
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << c.what << ": " << verdict.reason;
  }
}

// HttpOnly hides the cookie from scripts, and SameSite=Strict keeps the browser from sending it
// with requests that other sites start. The whole string is compared, so an attribute added or
// dropped fails here.
TEST(RequestGuardTest, TheCookieIsForThisSiteAloneAndNoScriptReadsIt) {
  EXPECT_EQ(RequestGuard(StudioToken(kToken), 1).cookie(),
            std::string("greltix-studio=") + kToken + "; Path=/; HttpOnly; SameSite=Strict");
}

// HTTP method names are case-sensitive, so "get" is not GET and counts as changing. A name outside
// the two readers thus meets the stricter checks on header and origin.
TEST(RequestGuardTest, OnlyGetAndHeadChangeNothing) {
  for (const char* method : {"GET", "HEAD"}) EXPECT_FALSE(changingMethod(method)) << method;
  for (const char* method : {"POST", "PUT", "PATCH", "DELETE", "OPTIONS", "get"})
    EXPECT_TRUE(changingMethod(method)) << method;
}

}  // namespace
}  // namespace greltix::authoring
