// SPDX-License-Identifier: MIT
#pragma once
/// One JSON document written value by value, for the commands' --json
/// output: objects and arrays nest, keys and commas are placed by the
/// writer, strings are escaped. Strings are the tool's UTF-8 texts (names of
/// entries go through `printable` first); a byte that is not part of valid
/// UTF-8 is written as U+FFFD, so the document is always valid JSON.
/// Numbers are 64-bit integers: every count and position of the formats fits;
/// `real` writes a finite double in the fewest digits that read back as it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace greltix::authoring {

class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  /// The key of the next value, inside an object.
  void key(std::string_view name);

  void string(std::string_view utf8);
  void number(std::int64_t value);
  void real(double value);
  void boolean(bool value);
  void null();
  /// The text, or null for an empty one: the documents give null where there is nothing to say.
  void textOrNull(std::string_view utf8);
  void numberOrNull(const std::optional<std::int64_t>& value);
  /// An array of the texts, in order.
  void strings(const std::vector<std::string>& texts);

  /// The document, with a final newline once the outermost value is closed.
  std::string text() const;

 private:
  void beforeValue();
  void open(char bracket);
  void close(char bracket);

  std::string out_;
  /// Whether each open object or array has a value yet.
  std::vector<bool> filled_;
  bool afterKey_ = false;
};

/// The JSON string literal of a UTF-8 text, quotes included.
std::string jsonString(std::string_view utf8);
/// Whether every byte of the text belongs to a valid UTF-8 sequence.
bool validUtf8(std::string_view text);

}  // namespace greltix::authoring
