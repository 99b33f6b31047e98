// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioRouter.h"

#include <mutex>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/studio/StudioAssets.h"
#include "authoring/studio/StudioEndpoints.h"
#include "authoring/studio/StudioRefusal.h"

namespace greltix::authoring {

namespace {

// Where the page holds the token it sends with a change.
constexpr std::string_view kTokenMark = "{{token}}";

// Works on a copy, since the built-in bytes are shared by every request. Only the first token mark
// is filled in, so the page must hold it once.
StudioAnswer pageAnswer(const StudioAsset& asset, const StudioToken& token) {
  std::string page(asset.bytes);
  if (const auto at = page.find(kTokenMark); at != std::string::npos) page.replace(at, kTokenMark.size(), token.text());
  return {200, std::string(assetContentType(asset.path)), std::move(page), {}};
}

}  // namespace

// Builds a new list at each call, so callers may move the headers out of it.
std::vector<std::pair<std::string, std::string>> commonHeaders() {
  return {
      {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'"},
      {"X-Content-Type-Options", "nosniff"},
      {"X-Frame-Options", "DENY"},
      {"Referrer-Policy", "no-referrer"},
      {"Cross-Origin-Resource-Policy", "same-origin"},
      {"Cache-Control", "no-store"}};
}

// Gives the reason as text, or an empty string for a path that may go on. It expects a path
// already decoded once.
std::string pathRefusal(std::string_view path) {
  if (path.empty() || path.front() != '/') return "the path does not start with \"/\"";
  if (path.find("..") != std::string_view::npos) return "the path holds \"..\"";
  if (path.find('\\') != std::string_view::npos) return "the path holds a backslash";
  // After one decoding a percent sign can only come from an encoded one: "/a%252e" arrives as
  // "/a%2e" and is refused.
  if (path.find('%') != std::string_view::npos) return "the path was percent-encoded twice";
  if (path.find("//") != std::string_view::npos) return "the path holds an empty step";
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "the path holds a control character";
  }
  if (!validUtf8(path)) return "the path is not valid UTF-8";
  return {};
}

// The one place where exceptions become answers. The general std::exception handler must stay
// last, or it would take the refusals derived from it. Memory and unforeseen failures get a fixed
// sentence, so their own text does not reach the client.
StudioAnswer StudioRouter::answer(const StudioRequest& request) {
  StudioAnswer answered;
  try {
    answered = routed(request);
  } catch (const StudioRefusal& refusal) {
    answered = errorAnswer(refusal.status(), refusal.what());
  } catch (const ToolError& error) {
    answered = errorAnswer(400, error.what());
  } catch (const UsageError& error) {
    answered = errorAnswer(400, error.what());
  } catch (const Refusal& refusal) {
    answered = errorAnswer(400, refusal.what());
  } catch (const std::bad_alloc&) {
    answered = errorAnswer(500, "the studio ran out of memory");
  } catch (const std::exception&) {
    answered = errorAnswer(500, "the studio failed to answer");
  }
  // Added after the handlers, so refusals and errors carry these headers as well.
  for (auto& header : commonHeaders()) answered.headers.push_back(std::move(header));
  return answered;
}

// Makes the same judgement as routed() without running an endpoint. It needs just the method,
// path, query and headers, not the body.
std::optional<StudioAnswer> StudioRouter::turnedAway(const StudioRequest& request) const {
  std::optional<StudioAnswer> refused = refusal(request);
  if (refused) {
    for (auto& header : commonHeaders()) refused->headers.push_back(std::move(header));
  }
  return refused;
}

// A value means the request ends here, which includes the redirect that trades a token for a
// cookie; nullopt lets it go on. The guard judges first, so a request it refuses learns nothing
// about its path.
std::optional<StudioAnswer> StudioRouter::refusal(const StudioRequest& request) const {
  const auto tokenParameter = request.query.find(kTokenParameter);
  const GuardVerdict verdict = guard_.judge({
      request.method,
      request.path,
      tokenParameter == request.query.end() ? std::nullopt : std::optional<std::string_view>(tokenParameter->second),
      request.header("host"),
      request.header("origin"),
      request.header("cookie"),
      request.header("x-greltix-token"),
  });
  if (verdict.kind == GuardVerdict::Kind::Refuse) return errorAnswer(403, verdict.reason);
  if (verdict.kind == GuardVerdict::Kind::TradeToken) {
    // Sent on to the page without the token in its address, so it stays in no history.
    return StudioAnswer{
        303, "text/plain; charset=utf-8", "See /\n", {{"Location", "/"}, {"Set-Cookie", guard_.cookie()}}};
  }
  if (const std::string why = pathRefusal(request.path); !why.empty()) return errorAnswer(400, why);
  return std::nullopt;
}

StudioAnswer StudioRouter::routed(const StudioRequest& request) {
  if (auto refused = refusal(request)) return std::move(*refused);

  const bool reading = request.method == "GET" || request.method == "HEAD";
  // The result is used without a null check, so "/index.html" must be among the built-in files.
  if (reading && request.path == "/") return pageAnswer(*findStudioAsset("/index.html"), guard_.token());
  // Left out because the raw file still holds the token mark; its own path therefore ends in 404,
  // and the page is served at "/" alone.
  if (reading && request.path != "/index.html") {
    if (const StudioAsset* asset = findStudioAsset(request.path)) {
      return {200, std::string(assetContentType(asset->path)), ByteString(asset->bytes), {}};
    }
  }
  const Endpoint* found = nullptr;
  // Tells a wrong method from a wrong path: DELETE on "/api/sets" gives 405, while a path in no
  // row gives 404.
  bool pathKnown = false;
  for (const Endpoint& endpoint : studioEndpoints()) {
    if (endpoint.path != request.path) continue;
    pathKnown = true;
    const bool sameMethod = endpoint.method == request.method || (endpoint.method == "GET" && request.method == "HEAD");
    if (sameMethod) found = &endpoint;
  }
  if (found == nullptr) {
    return pathKnown ? errorAnswer(405, "the path does not take " + request.method) : errorAnswer(404, "no such page");
  }
  StudioContext context{folder_, overviews_};
  if (found->access == EndpointAccess::Changes) {
    // Every request queues at turn_ before it asks for edits_. A change waiting for running reads
    // to finish holds turn_ meanwhile, so later reads line up behind it instead of slipping in and
    // putting it off without end. Reads must take the two locks in this same order.
    std::unique_lock turn(turn_);
    const std::unique_lock alone(edits_);
    // Given up once edits_ is held, so the next request can move up and wait there; edits_ itself
    // stays locked until the answer is made.
    turn.unlock();
    return found->answer(request, context);
  }
  std::unique_lock turn(turn_);
  // Shared, so reads run side by side, while a change waits for the last of them to let go.
  const std::shared_lock together(edits_);
  turn.unlock();
  return found->answer(request, context);
}

}  // namespace greltix::authoring
