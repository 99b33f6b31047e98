// SPDX-License-Identifier: MIT
#pragma once
/// What the studio answers a request with, before HTTP carries it: a
/// status, a media type, the body's bytes and any headers of its own. The
/// headers every answer carries (the content security policy and the
/// like) are the router's business, not an endpoint's.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::authoring {

inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";

struct StudioAnswer {
  int status = 200;
  std::string contentType;
  ByteString body;
  std::vector<std::pair<std::string, std::string>> headers;
};

/// A JSON document as the answer.
StudioAnswer jsonAnswer(std::string document, int status = 200);
/// {"error": message, "status": status}: what the page shows when a request fails.
StudioAnswer errorAnswer(int status, std::string_view message);

}  // namespace greltix::authoring
