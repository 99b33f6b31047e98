// SPDX-License-Identifier: MIT
#pragma once
/// Giving an entry another name: the 12 name bytes of its tag are written
/// again, padded with blanks, and nothing else moves. An old name the
/// lookup reads as missing (no tag, or a length field of 0, as
/// EntryFacts::present reads it) is refused, as list and check say it is
/// missing. The new name is
/// refused when the lookup would then find another entry under it first
/// (the renamed one would be shadowed, never used) or when the renamed
/// entry would come first and shadow another entry of that name; so is a
/// name the built-in sets use for entries of the other kind. A later entry
/// with the old name's tag, which the lookup then finds in its place, is an
/// objection. The program's lookup is run on the new library: the new name
/// must find the entry, every other name the same data as before.

#include <cstdint>

#include "authoring/commandline/Objections.h"
#include "authoring/commandline/Warnings.h"
#include "authoring/files/ToolFiles.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct Renaming {
  std::int64_t position = 0;  ///< of the entry's tag
  ByteString library;         ///< to be written
};

Renaming renameEntry(const ToolFile& library, ByteView oldName, ByteView newName, const Warnings& warnings,
                     Objections& objections);

}  // namespace greltix::authoring
