// SPDX-License-Identifier: MIT
#include "authoring/studio/RequestGuard.h"

#include <algorithm>

namespace greltix::authoring {

namespace {

// Judges a request in a fixed order, and the first test that fails gives the reason: Host, then
// the token in the address, then the token in header or cookie, then the extra demands on changes.
// The later steps rely on the earlier ones, as the Origin is compared with a Host already
// accepted. This helper lowers ASCII letters alone, whatever the locale.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The values of the cookie's name among "a=1; b=2".
bool cookieMatches(std::string_view header, const StudioToken& token) {
  while (!header.empty()) {
    const auto end = header.find(';');
    const std::string_view pair = trimmed(header.substr(0, end));
    // The last pair has no semicolon. Without this case, npos + 1 would wrap to 0 and the loop
    // would read the same header forever.
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos || trimmed(pair.substr(0, equals)) != kTokenCookie) continue;
    // A wrong value does not end the search, since a header may hold the same name twice: the
    // second of two such cookies can still match.
    if (token.matches(trimmed(pair.substr(equals + 1)))) return true;
  }
  return false;
}

GuardVerdict refused(std::string reason) { return {GuardVerdict::Kind::Refuse, std::move(reason)}; }

}  // namespace

// The comparison is exact, so "get" in small letters counts as changing.
bool changingMethod(std::string_view method) { return method != "GET" && method != "HEAD"; }

bool RequestGuard::loopbackHost(std::string_view host) const {
  const std::string lower = lowerCase(host);
  for (const char* address : {"127.0.0.1", "[::1]", "localhost"}) {
    // Piece by piece: g++ 12 at -O3 takes a text + a string for an overlapping copy.
    std::string expected(address);
    // The port is part of the match: with port 8080, "LOCALHOST:8080" passes and plain "localhost"
    // does not.
    expected.append(":").append(std::to_string(port_));
    if (lower == expected) return true;
  }
  return false;
}

GuardVerdict RequestGuard::judge(const GuardedRequest& request) const {
  if (!request.host) return refused("the request names no Host");
  if (!loopbackHost(*request.host)) {
    return refused("the request's Host \"" + std::string(*request.host) + "\" is not this studio's loopback address");
  }
  // Comes before the cookie test because a first visit has no cookie yet. A wrong token here is
  // refused even if a good cookie comes with it.
  if (request.tokenParameter && request.path == "/" && !changingMethod(request.method)) {
    if (!token_.matches(*request.tokenParameter)) return refused("the address's token is not this studio's");
    return {GuardVerdict::Kind::TradeToken, {}};
  }
  // Kept apart from the cookie's result: either will do for reading, but a change needs this one.
  const bool headerToken = request.tokenHeader && token_.matches(*request.tokenHeader);
  if (!headerToken && !(request.cookie && cookieMatches(*request.cookie, token_))) {
    return refused("the request carries no token of this studio: open the address the studio printed");
  }
  if (changingMethod(request.method)) {
    if (!request.origin || lowerCase(*request.origin) != "http://" + lowerCase(*request.host)) {
      return refused("a change must come from the studio's own page (its Origin)");
    }
    if (!headerToken) return refused("a change must carry the token in its " + std::string(kTokenHeader) + " header");
  }
  return {GuardVerdict::Kind::Admit, {}};
}

std::string RequestGuard::cookie() const {
  return std::string(kTokenCookie) + "=" + token_.text() + "; Path=/; HttpOnly; SameSite=Strict";
}

}  // namespace greltix::authoring
