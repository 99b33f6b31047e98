// SPDX-License-Identifier: MIT
#pragma once
/// What greltix-lib info tells about one level file, from the level
/// reader's findings alone: as text for people, or as one JSON object for
/// programs. Both forms say the same things; neither adds a judgement of
/// its own. Values the reader did not find are said to be unknown in the
/// text and are null in the JSON object, whose keys are always all there.

#include <string>

#include "authoring/tasks/InfoTask.h"

namespace greltix::authoring {

/// The report for people: a summary, the sections in aligned columns, and
/// the reader's warnings (only a TR1 level has them).
std::string infoText(const InfoResult& info);
/// One JSON object and a newline.
std::string infoJson(const InfoResult& info);
/// 0 for a Tomb Raider 1 level, 1 for any other file.
int exitStatus(const InfoResult& info);

}  // namespace greltix::authoring
