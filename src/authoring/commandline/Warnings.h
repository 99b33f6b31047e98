// SPDX-License-Identifier: MIT
#pragma once
/// What a command's work tells the author while it works, besides its
/// report: warnings ("greltix-lib NAME: warning: ...") and notes
/// ("greltix-lib NAME: ..."). Each is kept, in the order said, for the
/// result and its JSON; given a stream, each is also printed on it at once,
/// as the command line does on standard error, so that a warning stands
/// where it stood before the command's report or its refusal. The work
/// reports through a const sink, as it would print to a stream.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace greltix::authoring {

class Warnings {
 public:
  /// Keeps what is said, printing nothing.
  Warnings() = default;
  /// Keeps what is said and prints it on `err` at once, as said by `command`.
  Warnings(std::ostream& err, std::string_view command) : err_(&err), command_(command) {}

  void warning(std::string_view message) const;
  void note(std::string_view message) const;

  /// The warnings said so far, in order, without the prefix.
  const std::vector<std::string>& warnings() const { return warnings_; }
  /// The notes said so far, in order, without the prefix.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::ostream* err_ = nullptr;
  std::string command_;
  // Kept as said: saying is not a change of the sink's meaning, as writing to a stream is not.
  mutable std::vector<std::string> warnings_;
  mutable std::vector<std::string> notes_;
};

}  // namespace greltix::authoring
