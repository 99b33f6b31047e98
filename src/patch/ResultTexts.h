// SPDX-License-Identifier: MIT
#pragma once
/// The texts with which a patch ends its screen line, the one place that
/// spells them: the patches print them, and the tool quotes them where it
/// says what greltix prints.

#include <string_view>

namespace greltix::resulttext {

inline constexpr std::string_view kReplaced = "sostituzione eseguita";
inline constexpr std::string_view kNotReplaced = "sostituzione NON eseguita";
/// The texture patch's, when the two entries' headers differ.
inline constexpr std::string_view kHeadersDiffer = "Intestazione File Sorgente diversi";

}  // namespace greltix::resulttext
