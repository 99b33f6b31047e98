// SPDX-License-Identifier: MIT
#pragma once
/// The JSON object a request carries (its body, or a part of an upload),
/// read by a maintained JSON parser, never by hand. Only the fields the
/// endpoint names may stand in it, each a text, a whole number or a truth
/// value; null counts as absent. Anything else (no valid JSON, no object,
/// a field the endpoint does not know, a value of another type, a number
/// with a fraction or beyond 64 bits) is refused (400) with a sentence
/// that names it.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Bytes.h"

namespace greltix::authoring {

class RequestFields {
 public:
  RequestFields(ByteView json, std::initializer_list<std::string_view> known);

  std::optional<std::string> text(std::string_view key) const;
  std::string requiredText(std::string_view key) const;
  std::optional<std::int64_t> number(std::string_view key) const;
  std::optional<bool> flag(std::string_view key) const;

 private:
  using Value = std::variant<std::string, std::int64_t, bool>;
  template <typename T>
  std::optional<T> typed(std::string_view key, const char* what) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace greltix::authoring
