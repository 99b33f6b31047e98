// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib derive's report: what differs and where, a line each item
/// of the set (its block or colours, grown from what and why, or passing
/// over), what no entry can express, what was written, what greltix's run
/// with it gives, and what a second run writes; or one JSON object with the
/// same.

#include <string>

#include "authoring/tasks/DeriveTask.h"

namespace greltix::authoring {

std::string deriveText(const DeriveResult& result);
std::string deriveJson(const DeriveResult& result);
/// 0 only when greltix's run with the library gives the changed level byte
/// for byte, every difference was expressed, and a second run writes
/// nothing (unless that was allowed).
int exitStatus(const DeriveResult& result);

}  // namespace greltix::authoring
