// SPDX-License-Identifier: MIT
#pragma once
/// The soft checks of a Tomb Raider 1 level whose walk is complete: things
/// a level that the game loads should not hold, but that do not stop its
/// layout from being read (a portal into a room the level lacks, a sample
/// index that points at no sample, an unused word that is not 0). Each check
/// gives one warning, naming its first case by position (1-based) and how
/// many more there are. The texturing read from the same sections is
/// checked too: a face that names an object texture the level lacks, an
/// attribute that is neither opaque nor see-through, a damaged mesh; and the
/// geometry: a face or a sprite that names a vertex its room or mesh lacks,
/// a placed static mesh the static-mesh table does not know, an entry of the
/// table whose mesh pointer the level lacks.

#include <string>
#include <vector>

#include "level/Tr1Geometry.h"
#include "level/Tr1Section.h"
#include "level/Tr1Texturing.h"
#include "platform/Bytes.h"

namespace greltix {

/// The warnings for the file whose complete walk (Tr1Walk.h) gave
/// `sections` and whose records are `texturing` and `geometry`; a room or
/// array missing from them is passed over.
std::vector<std::string> checkTr1Level(ByteView file, const std::vector<Tr1Section>& sections,
                                       const Tr1Texturing& texturing, const Tr1Geometry& geometry);

}  // namespace greltix
