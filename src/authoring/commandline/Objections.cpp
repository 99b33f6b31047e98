// SPDX-License-Identifier: MIT
#include "authoring/commandline/Objections.h"

namespace greltix::authoring {

void Objections::raise(const std::string& text) {
  warnings_.warning(text);
  ++raised_;
}

bool Objections::allowWrite(bool force) const {
  if (raised_ == 0) return true;
  const bool one = raised_ == 1;
  const std::string warnings = one ? "the warning above" : "the " + std::to_string(raised_) + " warnings above";
  if (force) {
    warnings_.note("--force: written all the same, despite " + warnings);
    return true;
  }
  warnings_.note("nothing was written: " + warnings + (one ? " says" : " say") +
                 " that greltix would not do what you want (--force writes it all the same)");
  return false;
}

}  // namespace greltix::authoring
