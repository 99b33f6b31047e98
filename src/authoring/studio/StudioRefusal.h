// SPDX-License-Identifier: MIT
#pragma once
/// A request the studio turns down, with the HTTP status it answers and
/// the sentence the page shows: 400 for a request it cannot take (a name
/// outside the folder, a damaged upload), 403 for one it must not serve,
/// 404 for what is not there, 413 for an upload that is too large. Thrown
/// by any part of an answer; the router alone turns it into the answer.

#include <stdexcept>
#include <string>

namespace greltix::authoring {

class StudioRefusal : public std::runtime_error {
 public:
  StudioRefusal(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace greltix::authoring
