// SPDX-License-Identifier: MIT
#pragma once
// A texture patch: the `.org` block of a texture item is searched for in the
// level file, read from offset 8 as rows of 256 bytes, and its first full
// match is overwritten row by row with the `.mod` block. One screen line:
// the name, a progress counter while the scan runs, then the result.

#include "patch/PatchOutcome.h"
#include "platform/BinaryFile.h"
#include "platform/Bytes.h"
#include "platform/Console.h"

namespace greltix {

/// The `.org` entry name of an item: its first two bytes + ".org".
ByteString textureOrgName(ByteView item);
/// The `.mod` entry name of an item: the whole item + ".mod".
ByteString textureModName(ByteView item);

/// First column (1-based) at or after start at which pattern occurs wholly in
/// row, or 0. A pattern shorter than width never matches; an empty pattern
/// of width 0 matches at start while start lies inside a non-empty row.
int findInRow(ByteView row, ByteView pattern, int width, int start);

/// Applies one texture item to file 1, with the library open as files 2 and
/// 3, and says what it did. A missing entry stops the run and a failing
/// file operation fails it (see Failure.h): the patch then returns nothing.
TextureOutcome applyTexturePatch(ByteView item, BinaryFile& files, Console& console);
/// The same, filling the caller's outcome as it goes, so that what it did
/// survives a stop or a failure.
void applyTexturePatch(ByteView item, BinaryFile& files, Console& console, TextureOutcome& outcome);

}  // namespace greltix
