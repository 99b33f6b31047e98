// SPDX-License-Identifier: MIT
#pragma once
/// What `greltix-lib rooms` says of an export, as text or as one JSON
/// object with the same facts: where the asset went, which rooms of which
/// level it holds (and with how many faces and static meshes each), the
/// pages drawn as images, the meshes, vertices and triangles, what was left
/// out, the run that painted the pages, and the warnings.

#include <string>

#include "authoring/rooms/RoomsExport.h"

namespace greltix::authoring {

/// `output` is the asset's name as messages show it.
std::string roomsReportText(const RoomsExport& exported, const std::string& output);
std::string roomsReportJson(const RoomsExport& exported, const std::string& output);

}  // namespace greltix::authoring
