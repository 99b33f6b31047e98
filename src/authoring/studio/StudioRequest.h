// SPDX-License-Identifier: MIT
#pragma once
/// A request to the studio as its endpoints see it, whatever carried it:
/// the method, the path and the query's parameters as HTTP decodes them,
/// and a body, whole or in the named parts of a form upload. A parameter
/// or part an endpoint needs is there exactly once, or the request is
/// refused (400) with a sentence that names it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::authoring {

struct UploadedPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  ByteString content;
};

struct StudioRequest {
  std::string method;  ///< "GET", "POST", ...
  std::string path;    ///< decoded once, without the query
  std::multimap<std::string, std::string, std::less<>> query;
  /// The headers the studio reads, by their names in lower case.
  std::map<std::string, std::string, std::less<>> headers;
  std::string contentType;
  ByteString body;                  ///< when it is no form upload
  std::vector<UploadedPart> parts;  ///< a form upload's parts, in order

  /// The header's value, nullopt when the request has none.
  std::optional<std::string_view> header(std::string_view lowerCaseName) const;
  /// The parameter's one value.
  const std::string& parameter(std::string_view key) const;
  std::optional<std::string> optionalParameter(std::string_view key) const;
  /// The parameter as a whole number between min and max.
  std::int64_t number(std::string_view key, std::int64_t min, std::int64_t max) const;
  /// The part's one occurrence.
  const UploadedPart& part(std::string_view name) const;
  const UploadedPart* optionalPart(std::string_view name) const;
};

}  // namespace greltix::authoring
