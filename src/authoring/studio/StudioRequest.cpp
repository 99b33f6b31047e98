// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioRequest.h"

#include <charconv>

#include "authoring/studio/StudioRefusal.h"

namespace greltix::authoring {

// Finds headers, query parameters and upload parts by name, and turns a missing or repeated one
// into a 400 refusal. The optional forms report absence as nullopt or null but still refuse a
// repeat; number() builds on parameter(), and part() on optionalPart(). The views, references and
// pointers handed out lead into the request, so they must not outlive it.
std::optional<std::string_view> StudioRequest::header(std::string_view lowerCaseName) const {
  const auto found = headers.find(lowerCaseName);
  if (found == headers.end()) return std::nullopt;
  return std::string_view(found->second);
}

std::optional<std::string> StudioRequest::optionalParameter(std::string_view key) const {
  const auto [first, last] = query.equal_range(key);
  if (first == last) return std::nullopt;
  // A second value is refused rather than ignored, so no answer rests on which of the two was
  // picked.
  if (std::next(first) != last) throw StudioRefusal(400, "the parameter \"" + std::string(key) + "\" is given twice");
  return first->second;
}

const std::string& StudioRequest::parameter(std::string_view key) const {
  const auto [first, last] = query.equal_range(key);
  if (first == last) throw StudioRefusal(400, "the parameter \"" + std::string(key) + "\" is missing");
  if (std::next(first) != last) throw StudioRefusal(400, "the parameter \"" + std::string(key) + "\" is given twice");
  return first->second;
}

std::int64_t StudioRequest::number(std::string_view key, std::int64_t min, std::int64_t max) const {
  const std::string& text = parameter(key);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must use up the whole text: "12a" yields 12 but stops at the "a", and is refused. A
  // leading "+" or blank fails outright, and a number too large for 64 bits sets the error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw StudioRefusal(400, "the parameter \"" + std::string(key) + "\" must be a whole number from " +
                                 std::to_string(min) + " to " + std::to_string(max));
  }
  return value;
}

const UploadedPart* StudioRequest::optionalPart(std::string_view name) const {
  const UploadedPart* found = nullptr;
  for (const UploadedPart& part : parts) {
    if (part.name != name) continue;
    // The search goes on after the first match just to catch this repeat.
    if (found != nullptr) throw StudioRefusal(400, "the upload holds the part \"" + std::string(name) + "\" twice");
    found = &part;
  }
  return found;
}

const UploadedPart& StudioRequest::part(std::string_view name) const {
  if (const UploadedPart* found = optionalPart(name)) return *found;
  throw StudioRefusal(400, "the upload has no part \"" + std::string(name) + "\"");
}

}  // namespace greltix::authoring
