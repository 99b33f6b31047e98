// SPDX-License-Identifier: MIT
#include "support/JsonSchema.h"

#include <set>
#include <stdexcept>

namespace greltix::test {

namespace {

// Checks a schema once and then holds values against it. JsonSchema::read sends the document
// through Checker::checkSchema, which stops at the first fault by throwing BadSchema, and keeps a
// copy if none is found. problems runs Checker::validate, which recurses through schema and value
// together and gathers its findings in one list instead of stopping. validate relies on the
// earlier check: it takes keyword values to be of the right kind without testing them again. Both
// walks carry a path, built up by one "/name" or "/index" per level, for their messages.
const std::set<std::string> kKeywords = {
    "$schema", "$id",         "title",    "description", "type",     "properties", "required", "additionalProperties",
    "items",   "prefixItems", "enum",     "const",       "$ref",     "$defs",      "anyOf",    "oneOf",
    "minimum", "maximum",     "minItems", "maxItems",    "minLength"};

const std::set<std::string> kTypes = {"null", "boolean", "object", "array", "number", "integer", "string"};

// Lets checkSchema leave any depth of recursion at once. JsonSchema::read catches it and turns it
// into its error text, so callers of read see nullopt and not an exception.
struct BadSchema : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool isArray(const JsonValue& v) { return std::holds_alternative<JsonValue::Array>(v.value); }
bool isString(const JsonValue& v) { return std::holds_alternative<std::string>(v.value); }
bool isBool(const JsonValue& v) { return std::holds_alternative<bool>(v.value); }
bool isInteger(const JsonValue& v) { return std::holds_alternative<std::int64_t>(v.value); }
bool isNumber(const JsonValue& v) { return isInteger(v) || std::holds_alternative<double>(v.value); }

// The value must be a number already; for any other kind std::get throws.
double numberOf(const JsonValue& v) {
  return isInteger(v) ? static_cast<double>(v.integer()) : std::get<double>(v.value);
}

bool hasType(const JsonValue& value, const std::string& type) {
  if (type == "null") return value.isNull();
  if (type == "boolean") return isBool(value);
  if (type == "object") return value.isObject();
  if (type == "array") return isArray(value);
  if (type == "string") return isString(value);
  // Decided by how the value is stored, not by its size or fraction: a number held as a double is
  // no integer here.
  if (type == "integer") return isInteger(value);
  return isNumber(value);  // "number"
}

// Equality of JSON values: integers and doubles of one value are one number.
bool same(const JsonValue& a, const JsonValue& b) {
  // Must come before the comparison of alternatives below, which would call 7 and 7.0 different
  // because one is held as an integer and the other as a double.
  if (isNumber(a) && isNumber(b)) return numberOf(a) == numberOf(b);
  if (a.value.index() != b.value.index()) return false;
  if (isArray(a)) {
    if (a.array().size() != b.array().size()) return false;
    for (std::size_t i = 0; i < a.array().size(); ++i) {
      if (!same(a.array()[i], b.array()[i])) return false;
    }
    return true;
  }
  if (a.isObject()) {
    // Comparing the sizes first means that looking up the keys of a is enough; a key that only b
    // holds shows up as a different size.
    if (a.object().size() != b.object().size()) return false;
    for (const auto& [key, value] : a.object()) {
      if (!b.has(key) || !same(value, b[key])) return false;
    }
    return true;
  }
  if (isBool(a)) return a.boolean() == b.boolean();
  if (isString(a)) return a.string() == b.string();
  return true;  // both null
}

// Characters, as minLength counts them: every byte but UTF-8's continuation bytes.
std::int64_t characters(const std::string& text) {
  std::int64_t count = 0;
  // Continuation bytes have the top bits 10. U+00E9 is C3 A9 in UTF-8: C3 counts, A9 does not, so
  // it is one character.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string describe(const JsonValue& v) {
  if (v.isNull()) return "null";
  if (isBool(v)) return v.boolean() ? "true" : "false";
  if (isInteger(v)) return std::to_string(v.integer());
  // std::to_string writes six decimals, so 1.5 appears as 1.500000 in a problem.
  if (isNumber(v)) return std::to_string(numberOf(v));
  if (isString(v)) return "\"" + v.string() + "\"";
  return isArray(v) ? "an array" : "an object";
}

class Checker {
 public:
  // Keeps a reference, not a copy: the root must outlive the checker. It is needed apart from the
  // schema being walked because references are looked up from the root, however deep they occur.
  explicit Checker(const JsonValue& root) : root_(root) {}

  // The schema itself: known keywords, values of the right kind, references that resolve.
  void checkSchema(const JsonValue& schema, const std::string& at, std::vector<const JsonValue*>* all) const {
    if (isBool(schema)) return;
    if (!schema.isObject()) throw BadSchema(at + ": a schema is an object or a boolean");
    // Added before its children are visited, which puts the root first and each parent ahead of
    // its subschemas. Boolean schemas have returned by now and are not listed.
    if (all != nullptr) all->push_back(&schema);
    for (const auto& [keyword, value] : schema.object()) {
      const std::string here = at + "/" + keyword;
      // A keyword that passes here but has no branch below takes any value, as const does.
      if (kKeywords.count(keyword) == 0) throw BadSchema(here + ": the validator does not know this keyword");
      if (keyword == "type") {
        // A single name is treated as a list of one, so both spellings share the checks that
        // follow.
        const std::vector<JsonValue> types = isArray(value) ? value.array() : std::vector<JsonValue>{value};
        if (types.empty()) throw BadSchema(here + ": no type");
        for (const JsonValue& type : types) {
          if (!isString(type) || kTypes.count(type.string()) == 0) throw BadSchema(here + ": not a type");
        }
      } else if (keyword == "properties" || keyword == "$defs") {
        if (!value.isObject()) throw BadSchema(here + ": an object of schemas is needed");
        // The names under these keywords are free and are not held against the known keywords; the
        // schemas they lead to are.
        for (const auto& [name, sub] : value.object()) checkSchema(sub, here + "/" + name, all);
      } else if (keyword == "required") {
        if (!isArray(value)) throw BadSchema(here + ": a list of names is needed");
        for (const JsonValue& name : value.array()) {
          if (!isString(name)) throw BadSchema(here + ": a list of names is needed");
        }
      } else if (keyword == "additionalProperties" || keyword == "items") {
        checkSchema(value, here, all);
      } else if (keyword == "prefixItems" || keyword == "anyOf" || keyword == "oneOf") {
        if (!isArray(value) || value.array().empty()) throw BadSchema(here + ": a list of schemas is needed");
        for (std::size_t i = 0; i < value.array().size(); ++i) {
          checkSchema(value.array()[i], here + "/" + std::to_string(i), all);
        }
      } else if (keyword == "enum") {
        if (!isArray(value) || value.array().empty()) throw BadSchema(here + ": a list of values is needed");
      } else if (keyword == "$ref") {
        if (!isString(value)) throw BadSchema(here + ": a reference is text");
        // Called for its exception alone. The target is not walked from here, so a definition that
        // refers to itself does not make this recursion endless; definitions are checked where
        // $defs holds them.
        resolve(value.string(), here);
      } else if (keyword == "minimum" || keyword == "maximum") {
        if (!isNumber(value)) throw BadSchema(here + ": a number is needed");
      } else if (keyword == "minItems" || keyword == "maxItems" || keyword == "minLength") {
        if (!isInteger(value) || value.integer() < 0) throw BadSchema(here + ": a count is needed");
      } else if (keyword == "$schema" || keyword == "$id" || keyword == "title" || keyword == "description") {
        if (!isString(value)) throw BadSchema(here + ": text is needed");
      }
    }
  }

  const JsonValue& resolve(const std::string& reference, const std::string& at) const {
    const std::string prefix = "#/$defs/";
    // rfind with position 0 can match only at the start, so this asks whether the reference begins
    // with the prefix.
    if (reference.rfind(prefix, 0) != 0) throw BadSchema(at + ": only references to #/$defs/NAME are known");
    const std::string name = reference.substr(prefix.size());
    if (!root_.has("$defs") || !root_["$defs"].has(name)) throw BadSchema(at + ": no definition " + name);
    return root_["$defs"][name];
  }

  // Appends to problems and never clears it, so one list can serve the whole recursion. The schema
  // must have passed checkSchema.
  void validate(const JsonValue& schema, const JsonValue& value, const std::string& at,
                std::vector<std::string>& problems) const {
    if (isBool(schema)) {
      if (!schema.boolean()) problems.push_back(at + ": nothing is allowed here");
      return;
    }
    // The root's path is empty, so it is shown as "/" in these messages.
    const auto say = [&](const std::string& what) { problems.push_back((at.empty() ? "/" : at) + ": " + what); };
    // A reference does not replace its neighbours: the keywords beside it are checked as well, and
    // both add to the same list.
    if (schema.has("$ref")) validate(resolve(schema["$ref"].string(), at), value, at, problems);
    if (schema.has("type")) {
      const JsonValue& type = schema["type"];
      const std::vector<JsonValue> types = isArray(type) ? type.array() : std::vector<JsonValue>{type};
      bool any = false;
      for (const JsonValue& t : types) any = any || hasType(value, t.string());
      if (!any) {
        say(describe(value) + " is of none of the types allowed");
        // A value of the wrong type is reported once and the remaining keywords are passed over,
        // since they would mostly restate the same mistake.
        return;
      }
    }
    if (schema.has("const") && !same(schema["const"], value)) say(describe(value) + " is not the constant");
    if (schema.has("enum")) {
      bool listed = false;
      for (const JsonValue& allowed : schema["enum"].array()) listed = listed || same(allowed, value);
      if (!listed) say(describe(value) + " is none of the values listed");
    }
    // The bounds themselves are allowed, and values that are not numbers pass unchecked; the same
    // goes for text and minLength below.
    if (isNumber(value)) {
      if (schema.has("minimum") && numberOf(value) < numberOf(schema["minimum"]))
        say(describe(value) + " is too small");
      if (schema.has("maximum") && numberOf(value) > numberOf(schema["maximum"]))
        say(describe(value) + " is too large");
    }
    if (isString(value) && schema.has("minLength") && characters(value.string()) < schema["minLength"].integer()) {
      say(describe(value) + " is shorter than its minLength");
    }
    if (value.isObject()) validateObject(schema, value, at, problems);
    if (isArray(value)) validateArray(schema, value, at, problems);
    if (schema.has("anyOf")) {
      bool any = false;
      // Once one option has matched, the short circuit leaves the rest untried. oneOf below has to
      // try them all, because a second match is a failure there.
      for (const JsonValue& option : schema["anyOf"].array()) any = any || valid(option, value, at);
      if (!any) say("matches none of anyOf");
    }
    if (schema.has("oneOf")) {
      int matching = 0;
      for (const JsonValue& option : schema["oneOf"].array()) matching += valid(option, value, at) ? 1 : 0;
      if (matching != 1) say("matches " + std::to_string(matching) + " of oneOf, not exactly one");
    }
  }

 private:
  // Collects into a list of its own and drops it, so the complaints of an option that does not
  // match stay out of the caller's problems.
  bool valid(const JsonValue& schema, const JsonValue& value, const std::string& at) const {
    std::vector<std::string> problems;
    validate(schema, value, at, problems);
    return problems.empty();
  }

  void validateObject(const JsonValue& schema, const JsonValue& value, const std::string& at,
                      std::vector<std::string>& problems) const {
    if (schema.has("required")) {
      // Missing names are reported before any problem inside the members, in the order in which
      // required lists them.
      for (const JsonValue& name : schema["required"].array()) {
        if (!value.has(name.string())) problems.push_back(at + "/" + name.string() + ": required, and missing");
      }
    }
    for (const auto& [key, member] : value.object()) {
      const std::string here = at + "/" + key;
      if (schema.has("properties") && schema["properties"].has(key)) {
        validate(schema["properties"][key], member, here, problems);
      } else if (schema.has("additionalProperties")) {
        const JsonValue& additional = schema["additionalProperties"];
        // Handled apart from validate to give a message about the unnamed key itself. The schema
        // true goes to validate, which accepts anything. Without additionalProperties, unnamed
        // keys pass.
        if (isBool(additional) && !additional.boolean()) {
          problems.push_back(here + ": a key the schema does not name");
        } else {
          validate(additional, member, here, problems);
        }
      }
    }
  }

  void validateArray(const JsonValue& schema, const JsonValue& value, const std::string& at,
                     std::vector<std::string>& problems) const {
    const auto& items = value.array();
    const auto size = static_cast<std::int64_t>(items.size());
    if (schema.has("minItems") && size < schema["minItems"].integer()) {
      problems.push_back(at + ": " + std::to_string(size) + " items, fewer than allowed");
    }
    if (schema.has("maxItems") && size > schema["maxItems"].integer()) {
      problems.push_back(at + ": " + std::to_string(size) + " items, more than allowed");
    }
    // Counts the items already taken by prefixItems, so that items covers just the rest. With one
    // prefix schema and three items, items starts at index 1; without prefixItems it starts at 0.
    std::size_t first = 0;
    if (schema.has("prefixItems")) {
      const auto& prefix = schema["prefixItems"].array();
      // Stops at the shorter of the two lists: a short array is no problem here, and minItems is
      // what demands a length.
      for (; first < prefix.size() && first < items.size(); ++first) {
        validate(prefix[first], items[first], at + "/" + std::to_string(first), problems);
      }
    }
    if (schema.has("items")) {
      for (std::size_t i = first; i < items.size(); ++i) {
        validate(schema["items"], items[i], at + "/" + std::to_string(i), problems);
      }
    }
  }

  const JsonValue& root_;
};

}  // namespace

std::optional<JsonSchema> JsonSchema::read(const JsonValue& document, std::string& error) {
  try {
    // No list is wanted here, hence nullptr. The document is copied only after it has passed.
    Checker(document).checkSchema(document, "", nullptr);
  } catch (const BadSchema& bad) {
    error = bad.what();
    return std::nullopt;
  }
  return JsonSchema(document);
}

std::vector<std::string> JsonSchema::problems(const JsonValue& value) const {
  std::vector<std::string> problems;
  Checker(*root_).validate(*root_, value, "", problems);
  return problems;
}

// The pointers lead into the shared root, so they stay valid only while this schema or a copy of
// it lives. Walking again cannot throw BadSchema, as read has already accepted this document.
std::vector<const JsonValue*> JsonSchema::subschemas() const {
  std::vector<const JsonValue*> all;
  Checker(*root_).checkSchema(*root_, "", &all);
  return all;
}

}  // namespace greltix::test
