// SPDX-License-Identifier: MIT
#pragma once
/// A small JSON Schema (draft 2020-12) validator for the tests that hold the
/// tools' --json documents and the studio's answers to the schemas in
/// doc/schema/. It knows the keywords those schemas use: type, properties,
/// required, additionalProperties, items, prefixItems, enum, const, $ref (to
/// "#/$defs/NAME") with $defs, anyOf, oneOf, minimum, maximum, minItems,
/// maxItems, minLength, the schemas true and false, and the annotations
/// $schema, $id, title and description. A schema with any other keyword,
/// anywhere in it, is refused when it is read, so that a keyword the
/// validator would not check cannot pass silently.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/JsonValue.h"

namespace greltix::test {

class JsonSchema {
 public:
  /// The schema of a document; nullopt, with why in `error`, for one that
  /// uses an unknown keyword, gives a keyword a value of the wrong kind, or
  /// refers to a definition it does not hold.
  static std::optional<JsonSchema> read(const JsonValue& document, std::string& error);

  /// Every place where the value breaks the schema, as "/path: what"; none
  /// when it is valid.
  std::vector<std::string> problems(const JsonValue& value) const;

  /// Every subschema, the root first (for checks of the schemas themselves).
  std::vector<const JsonValue*> subschemas() const;

 private:
  // Shared, not copied: a schema is read once and only looked at.
  explicit JsonSchema(const JsonValue& root) : root_(std::make_shared<const JsonValue>(root)) {}
  std::shared_ptr<const JsonValue> root_;
};

}  // namespace greltix::test
