#pragma once
/// The soft checks of a Tomb Raider 1 level whose walk is complete: things
/// a level that the game loads should not hold, but that do not stop its
/// layout from being read (a portal into a room the level lacks, a sample
/// index that points at no sample, an unused word that is not 0). Each check
/// gives one warning, naming its first case by position (1-based) and how
/// many more there are.

#include <string>
#include <vector>

#include "level/Tr1Section.h"
#include "platform/Bytes.h"

namespace greltix {

/// The warnings for the file whose complete walk (Tr1Walk.h) gave
/// `sections`; a room or array missing from them is passed over.
std::vector<std::string> checkTr1Level(ByteView file, const std::vector<Tr1Section>& sections);

}  // namespace greltix
