// SPDX-License-Identifier: MIT
#pragma once
/// Names greltix cannot be given. Its command tail is one line that it cuts
/// at the first blank: a level's name with a blank anywhere in its path
/// reaches greltix cut short, and no name with a blank reaches it whole.

#include <optional>
#include <string>

namespace greltix::authoring {

/// The warning for a name as the author gives it, when it holds a blank; nullopt otherwise.
std::optional<std::string> blankInName(const std::string& argument);

}  // namespace greltix::authoring
