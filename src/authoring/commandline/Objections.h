// SPDX-License-Identifier: MIT
#pragma once
/// Warnings that predict an entry will not do what its author wants:
/// greltix would replace another place, never find the bytes, skip the
/// item, or write what the author did not give. Each is printed as a
/// warning when it is found; before anything is written they stop the
/// command (exit status 1, nothing written), unless the author forces it.

#include <cstddef>
#include <string>

#include "authoring/commandline/Warnings.h"

namespace greltix::authoring {

class Objections {
 public:
  explicit Objections(const Warnings& warnings) : warnings_(warnings) {}

  /// Prints the warning and keeps it against the write.
  void raise(const std::string& text);
  /// Whether the write may go ahead: nothing was raised, or force is given.
  /// When it may not, says that nothing was written and why.
  bool allowWrite(bool force) const;
  /// The same for a dry run, which writes nothing either way: whether the
  /// write would go ahead, said as a note.
  bool allowDryRun(bool force) const;
  /// How many were raised.
  std::size_t raised() const { return raised_; }

 private:
  const Warnings& warnings_;
  std::size_t raised_ = 0;
};

}  // namespace greltix::authoring
