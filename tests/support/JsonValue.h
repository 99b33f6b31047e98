// SPDX-License-Identifier: MIT
#pragma once
/// A strict JSON reader for tests that check the tools' --json documents:
/// the whole text must be one value (trailing blanks aside), or parsing
/// fails with where and why. It shares no code with the tool's writer.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace greltix::test {

struct JsonValue {
  using Array = std::vector<JsonValue>;
  using Object = std::map<std::string, JsonValue>;
  /// Numbers are kept as written when they are integers, as double otherwise.
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> value;

  bool isNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  bool isObject() const { return std::holds_alternative<Object>(value); }
  bool has(const std::string& key) const { return isObject() && std::get<Object>(value).count(key) > 0; }
  /// These throw std::bad_variant_access (or std::out_of_range for a
  /// missing key) when the value is of another kind, which fails the test.
  const JsonValue& operator[](const std::string& key) const { return std::get<Object>(value).at(key); }
  const JsonValue& operator[](std::size_t index) const { return std::get<Array>(value).at(index); }
  const Array& array() const { return std::get<Array>(value); }
  const Object& object() const { return std::get<Object>(value); }
  const std::string& string() const { return std::get<std::string>(value); }
  std::int64_t integer() const { return std::get<std::int64_t>(value); }
  bool boolean() const { return std::get<bool>(value); }
};

struct JsonParse {
  std::optional<JsonValue> value;
  std::string error;  ///< "at byte N: ..." when value is empty
};

JsonParse parseJson(std::string_view text);

}  // namespace greltix::test
