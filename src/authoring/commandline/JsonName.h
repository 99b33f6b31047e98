// SPDX-License-Identifier: MIT
#pragma once
/// A file's name in a --json document, so that a script can use it: the
/// key's value is the name as text, its UTF-8 as it is (a backslash is
/// "\\" in the document, as JSON escapes it); and the key with "Hex"
/// appended is null, or, when the name holds bytes that are no valid UTF-8
/// (they stand as U+FFFD in the text), every byte of the name as two
/// upper-case hex digits, from which a script recovers the name exactly.

#include <optional>
#include <string>
#include <string_view>

#include "authoring/commandline/JsonWriter.h"

namespace greltix::authoring {

/// Writes key and key + "Hex" for the name.
void writeName(JsonWriter& json, std::string_view key, std::string_view name);
/// The same, both null when there is no name.
void writeNameOrNull(JsonWriter& json, std::string_view key, const std::optional<std::string>& name);

}  // namespace greltix::authoring
