// SPDX-License-Identifier: MIT
#include "authoring/commandline/Warnings.h"

namespace greltix::authoring {

// Prints each message with its prefix when there is a stream, and keeps it without the prefix
// either way; the lists are mutable, so a const sink can still record.
void Warnings::warning(std::string_view message) const {
  if (err_ != nullptr) *err_ << "greltix-lib " << command_ << ": warning: " << message << '\n';
  warnings_.emplace_back(message);
}

void Warnings::note(std::string_view message) const {
  if (err_ != nullptr) *err_ << "greltix-lib " << command_ << ": " << message << '\n';
  notes_.emplace_back(message);
}

}  // namespace greltix::authoring
