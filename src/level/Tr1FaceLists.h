// SPDX-License-Identifier: MIT
#pragma once
/// A list of faces of one shape, as rooms and meshes hold them after their
/// count: each face its vertex indices and its texture word.

#include <cstdint>
#include <vector>

#include "level/Tr1Cursor.h"
#include "level/records/Tr1Face.h"

namespace greltix {

/// The bytes one face of the shape takes.
std::int64_t faceBytes(Tr1FaceShape shape);

/// Reads `count` faces from the cursor into `faces`; false, with nothing
/// read, when the count is negative or they do not all fit.
bool readFaces(Tr1Cursor& cursor, std::int64_t count, Tr1FaceShape shape, bool coloured, std::vector<Tr1Face>& faces);

}  // namespace greltix
