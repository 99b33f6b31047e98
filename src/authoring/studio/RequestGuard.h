// SPDX-License-Identifier: MIT
#pragma once
/// Who may use the studio, judged on every request before anything else:
///   - the Host header must name the loopback address the studio listens on
///     and its port ("127.0.0.1:P", "[::1]:P" or "localhost:P"), so a page
///     of another site that a DNS trick sends here is refused;
///   - the address the studio prints carries the token ("/?token=T"): that
///     request trades it for a cookie (HttpOnly, SameSite=Strict) and is
///     sent on to "/";
///   - every other request must bring the token, in the cookie or in the
///     X-Greltix-Token header;
///   - a request that may change anything (any method but GET and HEAD)
///     must also come from the studio's own page: its Origin header is the
///     studio's origin, and it carries the token in the header, which no
///     other site's page can read or forge.
/// Everything refused is 403, with the reason.

#include <optional>
#include <string>
#include <string_view>

#include "authoring/studio/StudioToken.h"

namespace greltix::authoring {

inline constexpr std::string_view kTokenHeader = "X-Greltix-Token";
inline constexpr std::string_view kTokenCookie = "greltix-studio";
inline constexpr std::string_view kTokenParameter = "token";

/// What the guard reads of a request; an absent header is nullopt.
struct GuardedRequest {
  std::string_view method;
  std::string_view path;
  std::optional<std::string_view> tokenParameter;  ///< the query's "token", on "/"
  std::optional<std::string_view> host;
  std::optional<std::string_view> origin;
  std::optional<std::string_view> cookie;
  std::optional<std::string_view> tokenHeader;
};

struct GuardVerdict {
  enum class Kind { Admit, TradeToken, Refuse };
  Kind kind = Kind::Refuse;
  std::string reason;  ///< why it is refused
};

class RequestGuard {
 public:
  RequestGuard(StudioToken token, int port) : token_(std::move(token)), port_(port) {}

  GuardVerdict judge(const GuardedRequest& request) const;
  /// The Set-Cookie header's value that trades the token.
  std::string cookie() const;
  const StudioToken& token() const { return token_; }

 private:
  bool loopbackHost(std::string_view host) const;

  StudioToken token_;
  int port_;
};

/// Whether the method may change anything.
bool changingMethod(std::string_view method);

}  // namespace greltix::authoring
