// SPDX-License-Identifier: MIT
#pragma once
/// Every request to the studio passes here, whatever carried it. The
/// guard judges it first (RequestGuard.h); a path that is no plain path
/// ("..", "\", "%" left after decoding, a control character, no UTF-8) is
/// refused (400); "/" is the page, with the token in it for the page's
/// changes; then the page's own files, then the endpoints of the table
/// (StudioEndpoints.h). Endpoints that read run side by side; one that
/// changes runs alone, so edits are one at a time and no read sees half of
/// one. A StudioRefusal becomes its status, a ToolError, UsageError or
/// Refusal of the tool's code 400, each with its sentence in the JSON error
/// answer; anything else 500, without details. Every answer, refusals too, carries the headers
/// of commonHeaders().

#include <cstddef>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "authoring/studio/LevelOverviews.h"
#include "authoring/studio/RequestGuard.h"
#include "authoring/studio/ServedFolder.h"
#include "authoring/studio/StudioAnswer.h"
#include "authoring/studio/StudioRequest.h"

namespace greltix::authoring {

/// The largest request body the studio reads, by default: more than any level or image an author uploads.
inline constexpr std::size_t kLargestUpload = 32 * 1024 * 1024;

/// The headers of every answer: the content security policy (nothing but
/// the studio's own files, no framing), no guessing of media types, no
/// referrer, no caching.
std::vector<std::pair<std::string, std::string>> commonHeaders();

class StudioRouter {
 public:
  StudioRouter(RequestGuard guard, const ServedFolder& folder, std::size_t uploadLimit = kLargestUpload)
      : guard_(std::move(guard)), folder_(folder), uploadLimit_(uploadLimit) {}

  StudioAnswer answer(const StudioRequest& request);
  /// The answer that turns the request away before its body is read (the
  /// guard's), with the common headers; nullopt when it may go on.
  std::optional<StudioAnswer> turnedAway(const StudioRequest& request) const;
  std::size_t uploadLimit() const { return uploadLimit_; }
  const RequestGuard& guard() const { return guard_; }

 private:
  StudioAnswer routed(const StudioRequest& request);
  std::optional<StudioAnswer> refusal(const StudioRequest& request) const;

  RequestGuard guard_;
  const ServedFolder& folder_;
  std::size_t uploadLimit_;
  std::shared_mutex edits_;
  // Taken in turn before edits_, so that an edit waiting for the reads in
  // progress holds back the reads that come after it: a page that keeps
  // asking never starves an edit.
  std::mutex turn_;
  LevelOverviews overviews_;
};

/// Why a request's path is no plain path, or an empty text.
std::string pathRefusal(std::string_view path);

}  // namespace greltix::authoring
