// SPDX-License-Identifier: MIT
#pragma once
/// The words given to one command: positional words, options with a value
/// ("--page 3" or "--page=3") and switches ("--replace"), each allowed only
/// where the command says. Anything else is a UsageError that names the
/// word. "--" ends the options: every word after it is positional, even one
/// that starts with "-". (The entry point answers "--help" before a command
/// sees its words, unless it stands after "--".)

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace greltix::authoring {

inline constexpr std::string_view kEndOfOptions = "--";

struct ArgumentRules {
  std::vector<std::string> valueOptions;  ///< e.g. "--page"
  std::vector<std::string> switches;      ///< e.g. "--replace"
};

class Arguments {
 public:
  Arguments(const std::vector<std::string>& words, const ArgumentRules& rules);

  const std::vector<std::string>& positional() const { return positional_; }
  /// The positional words, after checking that there are between min and max of them.
  const std::vector<std::string>& positional(std::size_t min, std::size_t max) const;
  bool has(const std::string& option) const;
  std::optional<std::string> value(const std::string& option) const;
  /// The value of an option the command cannot do without.
  std::string required(const std::string& option) const;
  /// The value as a whole number between min and max; decimal, or hex after "0x".
  std::int64_t number(const std::string& option, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optionalNumber(const std::string& option, std::int64_t min, std::int64_t max) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> switches_;
};

/// A whole number written in decimal, or hex after "0x"; nullopt for anything else.
std::optional<std::int64_t> parseNumber(const std::string& text);

}  // namespace greltix::authoring
