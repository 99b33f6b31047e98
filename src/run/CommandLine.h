// SPDX-License-Identifier: MIT
#pragma once
// The command tail: normalised once, then the level file name is its first
// word and the options are found anywhere in it, the level file name included.

#include "platform/Bytes.h"
#include "run/ModificationSetId.h"

namespace greltix {

/// Leading blanks removed, a to z upper-cased, cut before the first CR or NUL.
/// Tabs, trailing blanks and every other byte stay.
ByteString normaliseTail(ByteView rawTail);
/// The part of a normalised tail before its first blank.
ByteView levelFileName(ByteView tail);
/// Parziale, unless "/T", "/P", "/S", "/L", "/G" occur: the latest of them in
/// that order wins, whatever their order in the tail.
ModificationSetId selectSet(ByteView tail);
/// Whether the tail holds "/?".
bool asksForUsage(ByteView tail);

}  // namespace greltix
