// SPDX-License-Identifier: MIT
#pragma once
/// A small JSON Schema validator for tests (draft 2020-12, the part the
/// studio's schemas in doc/schema/ use): "type" (one name or a list),
/// "properties", "required", "additionalProperties" (false or a schema),
/// "items", "minItems", "maxItems", "minimum", "maximum", "minLength",
/// "enum", "const", "anyOf", "oneOf", "$ref" to "#/$defs/NAME", and the
/// schemas true and false. Annotations ("title", "description", "$schema",
/// "$id", "$defs") are read past; any other keyword is itself a violation,
/// so that a schema never leans on a rule this validator would not check.

#include <string>
#include <vector>

#include "support/JsonValue.h"

namespace greltix::test {

/// Every way the document breaks the schema, each with the JSON pointer of
/// the value it concerns; empty when the document is valid.
std::vector<std::string> schemaViolations(const JsonValue& document, const JsonValue& schema);

/// The schema doc/schema/NAME.schema.json of the source tree, parsed; a
/// missing or unreadable file fails the test.
JsonValue loadSchema(const std::string& name);

}  // namespace greltix::test
