// SPDX-License-Identifier: MIT
#include "authoring/commandline/ShortOptions.h"

namespace greltix::authoring {

// Copies the words in order, replacing those that match a short name exactly, so a joined form
// such as "-ofile" is left alone.
std::vector<std::string> withLongNames(const std::vector<std::string>& words,
                                       const std::map<std::string, std::string>& shortToLong) {
  std::vector<std::string> long_;
  bool options = true;
  for (const std::string& word : words) {
    // Cleared before the lookup, so "--" and every word after it stay as they are: with -o for
    // --output, "-o -- -o" becomes "--output -- -o".
    if (word == "--") options = false;
    const auto found = options ? shortToLong.find(word) : shortToLong.end();
    long_.push_back(found != shortToLong.end() ? found->second : word);
  }
  return long_;
}

}  // namespace greltix::authoring
