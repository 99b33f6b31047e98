// SPDX-License-Identifier: MIT
#include "support/SchemaCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace greltix::test {

namespace {

// Walks a document and its schema together and collects the violations instead of stopping at the
// first. check() settles true and false schemas itself and passes each keyword of an object schema
// to apply(), which calls check() again for members, elements and references, extending the path
// in `at` on the way down. The root schema stays at hand throughout because references are
// resolved against it. Branches of anyOf and oneOf are tried in a separate Checker, so their
// violations do not reach the result.
class Checker {
 public:
  explicit Checker(const JsonValue& root) : root_(root) {}

  void check(const JsonValue& value, const JsonValue& schema, const std::string& at) {
    if (const bool* all = std::get_if<bool>(&schema.value)) {
      if (!*all) fail(at, "no value is allowed here");
      return;
    }
    if (!schema.isObject()) {
      fail(at, "the schema is neither an object nor true or false");
      return;
    }
    // Every keyword is applied even after one has failed, so a single value can yield several
    // violations.
    for (const auto& [keyword, rule] : schema.object()) apply(value, schema, keyword, rule, at);
  }

  std::vector<std::string> violations;

 private:
  void fail(const std::string& at, const std::string& why) {
    // The document's root has an empty path, which is shown as "/".
    violations.push_back((at.empty() ? "/" : at) + ": " + why);
  }

  static bool isNumber(const JsonValue& value) {
    return std::holds_alternative<std::int64_t>(value.value) || std::holds_alternative<double>(value.value);
  }
  // Requires isNumber() to hold: std::get throws for a value that is neither an integer nor a
  // double.
  static double number(const JsonValue& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value.value)) return static_cast<double>(*whole);
    return std::get<double>(value.value);
  }

  static bool hasType(const JsonValue& value, const std::string& type) {
    if (type == "null") return value.isNull();
    if (type == "boolean") return std::holds_alternative<bool>(value.value);
    // Goes by how the value is stored: one held as a double is no integer here, even when it has
    // no fraction.
    if (type == "integer") return std::holds_alternative<std::int64_t>(value.value);
    if (type == "number") return isNumber(value);
    if (type == "string") return std::holds_alternative<std::string>(value.value);
    if (type == "array") return std::holds_alternative<JsonValue::Array>(value.value);
    if (type == "object") return value.isObject();
    return false;
  }

  static bool same(const JsonValue& a, const JsonValue& b) {
    // Compared before the type index, so that an integer 1 equals a double 1.0 although they are
    // different alternatives.
    if (isNumber(a) && isNumber(b)) return number(a) == number(b);
    if (a.value.index() != b.value.index()) return false;
    if (const auto* array = std::get_if<JsonValue::Array>(&a.value)) {
      const auto& other = b.array();
      if (array->size() != other.size()) return false;
      for (std::size_t i = 0; i < array->size(); ++i) {
        if (!same((*array)[i], other[i])) return false;
      }
      return true;
    }
    if (a.isObject()) {
      // The loop below looks up only the keys of a, so without the size test an extra member in b
      // would go unnoticed.
      if (a.object().size() != b.object().size()) return false;
      for (const auto& [key, member] : a.object()) {
        if (!b.has(key) || !same(member, b[key])) return false;
      }
      return true;
    }
    if (a.isNull()) return true;
    if (const auto* text = std::get_if<std::string>(&a.value)) return *text == b.string();
    return a.boolean() == b.boolean();
  }

  bool passes(const JsonValue& value, const JsonValue& schema, const std::string& at) {
    Checker inner(root_);
    inner.check(value, schema, at);
    return inner.violations.empty();
  }

  void apply(const JsonValue& value, const JsonValue& schema, const std::string& keyword, const JsonValue& rule,
             const std::string& at) {
    static const std::set<std::string> annotations = {"$schema", "$id", "$defs", "title", "description"};
    // "$defs" is skipped here because its schemas apply only where a "$ref" names them.
    if (annotations.count(keyword) > 0) return;
    if (keyword == "type") {
      // A single name and a list are brought to one form; the value passes when at least one of
      // the names fits.
      std::vector<std::string> types;
      if (std::holds_alternative<std::string>(rule.value)) {
        types.push_back(rule.string());
      } else {
        for (const JsonValue& type : rule.array()) types.push_back(type.string());
      }
      bool any = false;
      for (const std::string& type : types) any = any || hasType(value, type);
      if (!any) fail(at, "is not of the type the schema names");
    } else if (keyword == "properties") {
      // Keywords for objects say nothing about other values; rejecting those is left to "type".
      // The array, number and string rules below return early in the same way.
      if (!value.isObject()) return;
      for (const auto& [key, member] : rule.object()) {
        // An absent member is no violation here; only "required" reports it.
        if (value.has(key)) check(value[key], member, at + "/" + key);
      }
    } else if (keyword == "required") {
      if (!value.isObject()) return;
      for (const JsonValue& key : rule.array()) {
        if (!value.has(key.string())) fail(at, "has no \"" + key.string() + "\"");
      }
    } else if (keyword == "additionalProperties") {
      if (!value.isObject()) return;
      for (const auto& [key, member] : value.object()) {
        // This is why apply() receives the whole schema and not just the rule. With only "a" under
        // "properties" and the rule false, the document {"b": 1} gives "/b: no value is allowed
        // here".
        if (schema.has("properties") && schema["properties"].has(key)) continue;
        check(member, rule, at + "/" + key);
      }
    } else if (keyword == "items") {
      if (!hasType(value, "array")) return;
      for (std::size_t i = 0; i < value.array().size(); ++i) check(value[i], rule, at + "/" + std::to_string(i));
    } else if (keyword == "minItems" || keyword == "maxItems") {
      if (!hasType(value, "array")) return;
      const auto size = static_cast<std::int64_t>(value.array().size());
      // Both limits are inclusive: with minItems 2, an array of two items passes and one of a
      // single item fails.
      if (keyword == "minItems" ? size < rule.integer() : size > rule.integer()) {
        fail(at, "has " + std::to_string(size) + " items, against " + keyword + " " + std::to_string(rule.integer()));
      }
    } else if (keyword == "minimum" || keyword == "maximum") {
      if (!isNumber(value)) return;
      if (keyword == "minimum" ? number(value) < number(rule) : number(value) > number(rule)) {
        fail(at, "lies beyond its " + keyword);
      }
    } else if (keyword == "minLength") {
      if (!hasType(value, "string")) return;
      // Bytes, not code points: the studio's texts are checked for emptiness only.
      if (static_cast<std::int64_t>(value.string().size()) < rule.integer()) fail(at, "is shorter than minLength");
    } else if (keyword == "enum") {
      bool any = false;
      for (const JsonValue& allowed : rule.array()) any = any || same(value, allowed);
      if (!any) fail(at, "is none of the values of its enum");
    } else if (keyword == "const") {
      if (!same(value, rule)) fail(at, "is not its const");
    } else if (keyword == "anyOf" || keyword == "oneOf") {
      int passing = 0;
      // All branches are counted, without stopping at the first that passes, because oneOf must
      // notice a second one.
      for (const JsonValue& branch : rule.array()) passing += passes(value, branch, at) ? 1 : 0;
      if (passing == 0) fail(at, "matches none of its " + keyword);
      if (keyword == "oneOf" && passing > 1) fail(at, "matches more than one of its oneOf");
    } else if (keyword == "$ref") {
      const std::string& reference = rule.string();
      const std::string prefix = "#/$defs/";
      // rfind from position 0 matches only at the very start. "#/$defs/item" leaves the name
      // "item"; a reference of another form, or to an undefined name, is reported and not
      // followed.
      if (reference.rfind(prefix, 0) != 0 || !root_.has("$defs") ||
          !root_["$defs"].has(reference.substr(prefix.size()))) {
        fail(at, "refers to " + reference + ", which the schema does not define");
        return;
      }
      // The value and its path stay the same, as a reference swaps only the schema. Keywords
      // standing beside "$ref" are still applied by the loop in check().
      check(value, root_["$defs"][reference.substr(prefix.size())], at);
    } else {
      fail(at, "the schema uses \"" + keyword + "\", which this validator does not check");
    }
  }

  const JsonValue& root_;
};

}  // namespace

// The schema serves both as the rule for the whole document and as the root for its references.
std::vector<std::string> schemaViolations(const JsonValue& document, const JsonValue& schema) {
  Checker checker(schema);
  checker.check(document, schema, "");
  return checker.violations;
}

JsonValue loadSchema(const std::string& name) {
  const std::string path = std::string(GRELTIX_SOURCE_DIR) + "/doc/schema/" + name + ".schema.json";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tested after the read, so a failed open shows up here too. ADD_FAILURE does not leave the
  // function, and parsing goes on with whatever text was read.
  if (!in) ADD_FAILURE() << path << " cannot be read";
  const JsonParse parsed = parseJson(text.str());
  if (!parsed.value) {
    ADD_FAILURE() << path << ": " << parsed.error;
    // The test is already marked as failed; the caller still gets a default value, so the optional
    // is not dereferenced while empty.
    return JsonValue{};
  }
  return *parsed.value;
}

}  // namespace greltix::test
