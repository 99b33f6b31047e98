// SPDX-License-Identifier: MIT
#pragma once
/// The image data of a PNG, its zlib stream, made for speed rather than for
/// the smallest file: every row after the filter byte of "none"; a row that
/// repeats the one above it a few matches of that row; every other row
/// searched by a greedy matcher, one candidate a place, for repeats of four
/// bytes or more inside one row in the 32 KiB before it (the places looked
/// up, the first of a run of one byte, and the first few inside a match, so
/// that a row shifted from one before it is found); and the literals and
/// matches coded in blocks of Huffman codes of their own. The tool's
/// pictures are drawn at 2 x and more, so their rows repeat and their
/// texels stand in runs: on them the stream stays within 1.5 times what
/// zlib's default level makes of the same rows, in a small part of its time.

#include <cstddef>

#include "platform/Bytes.h"

namespace greltix::authoring {

/// The zlib stream (RFC 1950 around RFC 1951) of the rows of `rowBytes`
/// bytes each that `pixels` holds one after the other, each row preceded by
/// its filter byte 0, as a PNG's IDAT data holds them.
ByteString deflateImageRows(ByteView pixels, std::size_t rowBytes);

}  // namespace greltix::authoring
