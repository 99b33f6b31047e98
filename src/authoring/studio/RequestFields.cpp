// SPDX-License-Identifier: MIT
#include "authoring/studio/RequestFields.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/studio/StudioRefusal.h"

namespace greltix::authoring {

namespace {

// Checks a request's whole JSON object once, in the constructor, and keeps its values by key. The
// getters then look up that map through typed, which tells an absent field (nullopt) from one of
// the wrong type (refused). Every refusal raised here passes through this function as a 400.
[[noreturn]] void refuse(const std::string& message) { throw StudioRefusal(400, message); }

}  // namespace

RequestFields::RequestFields(ByteView json, std::initializer_list<std::string_view> known) {
  // Without exceptions: a document that is no JSON comes back discarded.
  const nlohmann::json document = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (document.is_discarded()) refuse("the request is not valid JSON");
  if (!document.is_object()) refuse("the request is not a JSON object");
  for (const auto& [key, value] : document.items()) {
    const std::string quotedKey = jsonString(key);
    if (std::find(known.begin(), known.end(), key) == known.end())
      refuse("the request has an unknown field " + quotedKey);
    // Skipped after the name check, so an unknown field is refused even when its value is null.
    if (value.is_null()) continue;
    if (value.is_string()) {
      values_.emplace(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      values_.emplace(key, value.get<bool>());
    } else if (value.is_number_integer() && !value.is_number_unsigned()) {
      values_.emplace(key, value.get<std::int64_t>());
    } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT64_MAX) {
      values_.emplace(key, static_cast<std::int64_t>(value.get<std::uint64_t>()));
    } else {
      refuse("the field " + quotedKey + " is not a text, a whole number or true or false");
    }
  }
}

template <typename T>
std::optional<T> RequestFields::typed(std::string_view key, const char* what) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  // The stored type must match exactly: the text "5" is not taken for the number 5, nor 1 for
  // true.
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  refuse("the field " + jsonString(key) + " must be " + what);
}

std::optional<std::string> RequestFields::text(std::string_view key) const { return typed<std::string>(key, "a text"); }

std::string RequestFields::requiredText(std::string_view key) const {
  if (auto value = text(key)) return *value;
  refuse("the request has no field " + jsonString(key));
}

std::optional<std::int64_t> RequestFields::number(std::string_view key) const {
  return typed<std::int64_t>(key, "a whole number");
}

std::optional<bool> RequestFields::flag(std::string_view key) const { return typed<bool>(key, "true or false"); }

}  // namespace greltix::authoring
