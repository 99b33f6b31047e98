// SPDX-License-Identifier: MIT
#include "authoring/commandline/Arguments.h"

#include <algorithm>
#include <limits>

#include "authoring/commandline/CommandErrors.h"

namespace greltix::authoring {

namespace {

// Leaves headroom in 64 bits: one more hex digit on a value of 2^48 gives at most about 2^52.
constexpr std::int64_t kLargest = std::int64_t{1} << 48;

bool contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

// Takes an optional sign, then an optional 0x, then digits up to the end of the text: "-0x10"
// gives -16. Blanks or trailing letters make the whole text no number.
std::optional<std::int64_t> parseNumber(const std::string& text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int base = 10;
  if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
    base = 16;
    at += 2;
  }
  // Catches "", "-" and "0x", which have no digits.
  if (at == text.size()) return std::nullopt;
  std::int64_t value = 0;
  bool huge = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Far beyond any position a file can have, and well before an overflow:
    // still a number, and out of every range.
    if (value > kLargest) {
      // The scan goes on without adding digits, because a bad character further along must still
      // make the text no number.
      huge = true;
      continue;
    }
    value = value * base + digit;
  }
  // One past the limit, so that number() reports an overlong value as out of range and not as
  // something other than a number.
  if (huge) value = kLargest + 1;
  return negative ? -value : value;
}

// Sorts the words in one pass into positional words, values and switches. The first word that
// breaks the rules throws, so an Arguments object exists only for a line that was accepted whole.
Arguments::Arguments(const std::vector<std::string>& words, const ArgumentRules& rules) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == kEndOfOptions) {
      positional_.insert(positional_.end(), words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
      break;
    }
    // Only two dashes begin an option; "-" and "-5" are positional.
    if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
      positional_.push_back(word);
      continue;
    }
    std::string name = word;
    std::optional<std::string> attached;
    // Splits at the first equals sign: "--name=a=b" gives the value "a=b", and "--name=" gives an
    // empty value, which still counts as given.
    if (const auto equals = word.find('='); equals != std::string::npos) {
      name = word.substr(0, equals);
      attached = word.substr(equals + 1);
    }
    if (contains(rules.switches, name)) {
      if (attached) throw UsageError(name + " takes no value");
      if (contains(switches_, name)) throw UsageError(name + " is given twice");
      switches_.push_back(name);
    } else if (contains(rules.valueOptions, name)) {
      if (values_.count(name) != 0) throw UsageError(name + " is given twice");
      if (!attached) {
        if (i + 1 == words.size()) throw UsageError(name + " needs a value");
        // The next word is taken whatever it looks like, even "--" or another option, and the
        // increment keeps the loop from reading it again.
        attached = words[++i];
      }
      values_[name] = *attached;
    } else {
      throw UsageError("unknown option " + name);
    }
  }
}

const std::vector<std::string>& Arguments::positional(std::size_t min, std::size_t max) const {
  if (positional_.size() < min) throw UsageError("too few arguments");
  // The index is valid because there are more than max words; with max 2 and three words, the
  // third is named.
  if (positional_.size() > max) throw UsageError("unexpected argument \"" + positional_[max] + "\"");
  return positional_;
}

bool Arguments::has(const std::string& option) const {
  // Covers both kinds of option, whereas value() knows nothing of switches and gives nullopt for
  // them.
  return values_.count(option) != 0 || contains(switches_, option);
}

std::optional<std::string> Arguments::value(const std::string& option) const {
  const auto found = values_.find(option);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::string Arguments::required(const std::string& option) const {
  const auto found = value(option);
  if (!found) throw UsageError(option + " is needed");
  return *found;
}

std::int64_t Arguments::number(const std::string& option, std::int64_t min, std::int64_t max) const {
  const std::string text = required(option);
  const auto parsed = parseNumber(text);
  if (!parsed) throw UsageError(option + " needs a whole number, not \"" + text + "\"");
  // Both bounds are allowed values. The message repeats the text as typed, so hex input is shown
  // as hex.
  if (*parsed < min || *parsed > max) {
    throw UsageError(option + " " + text + " is out of range: it must lie between " + std::to_string(min) + " and " +
                     std::to_string(max));
  }
  return *parsed;
}

std::optional<std::int64_t> Arguments::optionalNumber(const std::string& option, std::int64_t min,
                                                      std::int64_t max) const {
  // Only a missing option gives nullopt; one that is present but malformed or out of range still
  // throws.
  if (!value(option)) return std::nullopt;
  return number(option, min, max);
}

}  // namespace greltix::authoring
