// SPDX-License-Identifier: MIT
#pragma once
/// Adding an entry to a patch library. The entry is appended and nothing
/// before it changes; a name that is already there is refused, unless the
/// caller asks to replace it, and then it is replaced where it stands. The
/// program's lookup is run on the new library: the new entry must be the
/// one it finds, and every other name must find the same data as before.
/// The caller writes the new library whole, as a new file renamed into
/// place. The checks and the report line that every add command shares are
/// here too.

#include <cstdint>
#include <string>

#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/ToolOutput.h"
#include "authoring/files/ToolFiles.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// Refuses (UsageError) a name the library cannot hold: empty, longer than a
/// tag holds, or bytes other than printable ASCII without blanks, "<" and ">".
void checkEntryName(ByteView name);
/// Refuses (ToolError) a name that the built-in sets look up as an entry of
/// the other kind, and warns about a name that no set looks up.
void checkKindUsedBySets(ByteView name, EntryKind kind, const ToolOutput& output);
/// Whether the name ends with `tail` (given in upper case), letter case
/// folded as the lookup folds it, after at least one byte of its own.
bool endsWithFolded(ByteView name, ByteView tail);

/// The library an entry is added to: read under the lock for editing it (a
/// missing one is empty and created by the write) and claimed as the output
/// that replaces it. A file that is not a library is refused (a Refusal)
/// unless forced.
struct LibraryToEdit {
  const ToolFile& input;
  const ToolFile& output;
};
LibraryToEdit libraryToEdit(ToolFiles& files, const std::string& argument, bool force, const ToolOutput& output);

struct AddedEntry {
  std::int64_t position = 0;  ///< of the new tag
  bool replaced = false;
  ByteString library;  ///< the whole library with the entry in it, to be written
};

/// Adds entryBytes, the whole entry named name, to the library's bytes.
AddedEntry addEntry(const ToolFile& library, ByteView name, ByteView entryBytes, bool replace,
                    const ToolOutput& output);
/// The start of the line that reports an addition: "added" or "replaced",
/// the name, the library (marked when it is a new file) and the tag's position.
std::string additionText(const AddedEntry& added, ByteView name, const ToolFile& library);

}  // namespace greltix::authoring
