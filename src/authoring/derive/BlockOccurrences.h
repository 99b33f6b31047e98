// SPDX-License-Identifier: MIT
#pragma once
/// Where texture blocks and colour bytes stand in a level: every place of
/// each, as greltix's patches take a match. A block's rows each lie inside
/// one level row (256 bytes from position 9), each the next one 256 bytes
/// further on, each whole before the file ends; colour bytes stand at any
/// position. greltix's patches stop at their first match; revert needs
/// every place greltix could have written a block, and derive every place
/// a second run would find one. Several blocks are looked for in one sweep
/// of the level: each is known by two bytes of its first row side by side,
/// a table of those pairs is looked at once a level position, and only a
/// place where a block's pair stands is compared whole. Whether greltix's
/// search finds the place first, or at all (a colour's windows), is for
/// the program's own patches to say.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/derive/PageBlock.h"
#include "platform/Bytes.h"
#include "platform/OverlayFile.h"

namespace greltix::authoring {

/// A texture block's bytes, width x height, row by row.
struct BlockPattern {
  ByteString rows;
  std::int64_t width = 0, height = 0;
};

/// The places of one block or of one run of bytes: the 1-based positions
/// of its first byte, in file order.
struct Occurrences {
  std::vector<std::int64_t> places;  ///< at most as many as were asked for
  bool more = false;                 ///< it stands at places past those too
};

/// Each block's places in the level, at most `most` of each. A block of no
/// bytes, or wider than a level row, stands nowhere.
std::vector<Occurrences> findBlocks(ByteView level, std::span<const BlockPattern> blocks, std::size_t most);
/// One block's, its first row looked for as greltix's texture patch looks
/// for it (RowSearch), which is faster for one block of a level's own bytes.
Occurrences findBlock(ByteView level, const BlockPattern& block, std::size_t most);
/// Whether the block stands with its first byte at the position.
bool blockStandsAt(const OverlayFile& level, const BlockPattern& block, std::int64_t position);
/// The places of the block whose rows share a byte with the area: where a
/// write to the area can have made or unmade one.
Occurrences findBlockAround(const OverlayFile& level, const BlockPattern& block, const PageBlock& area,
                            std::size_t most);

/// Every position where the bytes stand, at most `most`; empty bytes stand nowhere.
Occurrences findBytes(ByteView level, ByteView bytes, std::size_t most);
/// Whether the bytes stand at the position.
bool bytesStandAt(const OverlayFile& level, ByteView bytes, std::int64_t position);
/// The positions where the bytes stand and share a byte with the `length`
/// bytes from `position` on.
Occurrences findBytesAround(const OverlayFile& level, ByteView bytes, std::int64_t position, std::int64_t length,
                            std::size_t most);

}  // namespace greltix::authoring
