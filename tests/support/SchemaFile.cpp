// SPDX-License-Identifier: MIT
#include "support/SchemaFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace greltix::test {

// Reads the named schema file whole, parses it as JSON and hands the value to JsonSchema::read;
// each step that fails adds a test failure naming the path.
std::optional<JsonSchema> loadSchema(const std::string& name) {
  const std::string path = std::string(GRELTIX_SOURCE_DIR) + "/doc/schema/" + name + ".schema.json";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that did not open leaves the stream failed, so checking after the copy is enough.
  if (!in) {
    ADD_FAILURE() << path << " cannot be read";
    return std::nullopt;
  }
  const JsonParse parsed = parseJson(text.str());
  if (!parsed.value) {
    ADD_FAILURE() << path << ": " << parsed.error;
    return std::nullopt;
  }
  std::string error;
  auto schema = JsonSchema::read(*parsed.value, error);
  if (!schema) ADD_FAILURE() << path << ": " << error;
  return schema;
}

}  // namespace greltix::test
