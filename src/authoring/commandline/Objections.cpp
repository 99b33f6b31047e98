// SPDX-License-Identifier: MIT
#include "authoring/commandline/Objections.h"

namespace greltix::authoring {

namespace {

// Counts the warnings raised against a write and decides from that count whether it goes ahead.
// Objections have to be raised before allowWrite or allowDryRun is asked, as both go by the count
// so far, and their notes speak of warnings "above", which raise has already handed to the same
// sink. Asking does not change the count.
std::string warningsAbove(std::size_t raised) {
  return raised == 1 ? "the warning above" : "the " + std::to_string(raised) + " warnings above";
}

}  // namespace

void Objections::raise(const std::string& text) {
  warnings_.warning(text);
  ++raised_;
}

bool Objections::allowWrite(bool force) const {
  // With nothing raised the write goes ahead without a note, whether or not it is forced.
  if (raised_ == 0) return true;
  const bool one = raised_ == 1;
  const std::string warnings = warningsAbove(raised_);
  if (force) {
    warnings_.note("--force: written all the same, despite " + warnings);
    return true;
  }
  warnings_.note("nothing was written: " + warnings + (one ? " says" : " say") +
                 " that greltix would not do what you want (--force writes it all the same)");
  return false;
}

bool Objections::allowDryRun(bool force) const {
  const std::string warnings = warningsAbove(raised_);
  if (raised_ == 0) {
    warnings_.note("--dry-run: nothing was written; without it, it would be");
  } else if (force) {
    warnings_.note("--dry-run: nothing was written; without it, --force would write it despite " + warnings);
  } else {
    warnings_.note("--dry-run: nothing was written; without it, " + warnings +
                   " would stop the write (--force writes it all the same)");
  }
  // The same answer as allowWrite gives for this count and force, so a dry run foretells the real
  // command's outcome.
  return raised_ == 0 || force;
}

}  // namespace greltix::authoring
