// SPDX-License-Identifier: MIT
#pragma once
/// A texture entry of a library as greltix's lookup finds it (on file 2,
/// as a .org entry is read): its header and its rows, one after the other,
/// as the patch reads them. An entry that is missing, cut short or without
/// rows is a ToolError that says where.

#include <cstdint>

#include "authoring/files/ToolFiles.h"
#include "library/TextureHeader.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct TextureEntryBlock {
  std::int64_t tagPosition = 0;
  TextureHeader header{};
  ByteString rows;  ///< width * height bytes
};

TextureEntryBlock readTextureEntry(const ToolFile& library, ByteView name);

}  // namespace greltix::authoring
