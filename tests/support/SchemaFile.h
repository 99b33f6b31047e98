// SPDX-License-Identifier: MIT
#pragma once
/// The schemas of doc/schema/ as the tests read them from the source tree.

#include <optional>
#include <string>

#include "support/JsonSchema.h"

namespace greltix::test {

/// The schema doc/schema/NAME.schema.json, read by the validator; a file
/// that is missing, no JSON or no schema the validator reads fails the
/// test, and gives nullopt.
std::optional<JsonSchema> loadSchema(const std::string& name);

}  // namespace greltix::test
