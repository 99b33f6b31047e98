// SPDX-License-Identifier: MIT
#pragma once
/// Short names of long options ("-o" for "--output"): the words of a command
/// with each short name that stands alone as a word written as its long
/// one, up to a "--" that ends the options, so that Arguments reads them.

#include <map>
#include <string>
#include <vector>

namespace greltix::authoring {

std::vector<std::string> withLongNames(const std::vector<std::string>& words,
                                       const std::map<std::string, std::string>& shortToLong);

}  // namespace greltix::authoring
