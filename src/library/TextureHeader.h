// SPDX-License-Identifier: MIT
#pragma once
/// Reading the two header values at the start of a texture entry's data as
/// the texture patch reads them: signed 16-bit little-endian each, from the
/// file's current position. A value cut short by the end of the library
/// ends the run with failure 5.

#include "library/EntryFormat.h"
#include "platform/BinaryFile.h"

namespace greltix {

using TextureHeader = entryformat::TextureHeader;

/// Reads both values from the current position of the file.
TextureHeader readTextureHeader(BinaryFile& files, int number);

}  // namespace greltix
