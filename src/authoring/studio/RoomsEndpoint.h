// SPDX-License-Identifier: MIT
#pragma once
/// GET /api/rooms?level=LEVEL&texture=I[&set=/X&library=LIB]: the rooms
/// that show object texture I, as the 3D view draws them (RoomsView.h):
/// the level as it is, or, with a set option and a library of the folder,
/// with the pages and the palette the set's run on a copy leaves. A set
/// without a library, or a library without a set, is refused (400).

#include "authoring/studio/StudioEndpoints.h"

namespace greltix::authoring {

StudioAnswer roomsAnswer(const StudioRequest& request, StudioContext& context);

}  // namespace greltix::authoring
