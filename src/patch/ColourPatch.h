// SPDX-License-Identifier: MIT
#pragma once
// A colour patch: the first occurrence of a colour's `.org` bytes anywhere in
// the level file, found in 1000-byte windows stepped by 800, is overwritten
// with as many `.mod` bytes. One screen line with the colour name and result.

#include "patch/PatchOutcome.h"
#include "platform/BinaryFile.h"
#include "platform/Bytes.h"
#include "platform/Console.h"

namespace greltix {

/// The entry names of a colour name: the name + ".org", the name + ".mod".
ByteString colourOrgName(ByteView colourName);
ByteString colourModName(ByteView colourName);

/// Applies one colour name to file 1, with the library open as files 2 and
/// 3, and says what it did. A missing entry stops the run and a failing
/// file operation fails it (see Failure.h): the patch then returns nothing.
ColourOutcome applyColourPatch(ByteView colourName, BinaryFile& files, Console& console);
/// The same, filling the caller's outcome as it goes, so that what it did
/// survives a stop or a failure.
void applyColourPatch(ByteView colourName, BinaryFile& files, Console& console, ColourOutcome& outcome);

}  // namespace greltix
