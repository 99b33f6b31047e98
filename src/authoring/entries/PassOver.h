// SPDX-License-Identifier: MIT
#pragma once
/// The pass-over pair: two entries with which greltix passes over an item
/// and changes nothing, on any level. A texture pair is one row of 257
/// bytes on both sides, one byte more than a level row holds: the texture
/// patch scans the whole level, never finds the row and says "sostituzione
/// NON eseguita". A colour pair is 1001 bytes on both sides, one more than
/// the colour patch's search window holds, which it never finds either; it
/// never reads the `.mod` side. Both sides hold the same note, repeated, so
/// that the bytes say what they are; only entries of exactly these bytes are
/// taken for pass-overs, so an author's entry that is merely too large is
/// still told apart.

#include <cstdint>

#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"
#include "patch/PatchOutcome.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// A row one byte wider than a level row: never found in one.
inline constexpr int kPassOverWidth = levelformat::kRowBytes + 1;
/// A colour run one byte longer than a search window: never found in one.
inline constexpr int kPassOverCount = levelformat::kColourWindow + 1;

/// The data of a pass-over entry: a texture's header (257 x 1) and row, or a colour's bytes.
ByteString passOverData(bool colour);
/// The whole pass-over entry of this name.
ByteString passOverEntry(ByteView name, bool colour);
/// Whether an entry's data (from its first byte to the end of the library) begins as a pass-over's.
bool startsAsPassOver(ByteView data, bool colour);

/// Whether the outcome of an item that ran to its end is a pass-over's: its
/// `.org` entry, whose data start at the outcome's data position in
/// `library`, is a pass-over entry, so the patch never found it and wrote nothing.
bool passesOver(const PatchOutcome& outcome, ByteView library);

}  // namespace greltix::authoring
