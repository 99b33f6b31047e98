#pragma once
// A colour patch: the first occurrence of a colour's `.org` bytes anywhere in
// the level file, found in 1000-byte windows stepped by 800, is overwritten
// with as many `.mod` bytes. One screen line with the colour name and result.

#include "platform/BinaryFile.h"
#include "platform/Bytes.h"
#include "platform/Console.h"

namespace greltix {

/// Applies one colour name to file 1, with the library open as files 2 and 3.
void applyColourPatch(ByteView colourName, BinaryFile& files, Console& console);

}  // namespace greltix
