// SPDX-License-Identifier: MIT
#pragma once
/// A named entry as the program's lookup finds it, with the facts a mod
/// author needs: where its tag lies, what its length field says, how many
/// bytes follow. The lookup itself is the program's findEntry, asked through
/// a LibraryView; on return its file stands where findEntry leaves it.

#include <cstdint>
#include <optional>
#include <string>

#include "library/LibraryView.h"
#include "patch/PatchOutcome.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct EntryFacts {
  ByteString name;                          ///< the name looked up
  std::int32_t length = 0;                  ///< findEntry's result: 0 reads as missing
  std::optional<std::int64_t> tagPosition;  ///< 1-based, of the first matching tag, even when length is 0
  bool lengthCutShort = false;              ///< the library ends inside the length field
  std::int64_t dataPosition = 0;            ///< the first byte after the length field
  std::int64_t bytesAfter = 0;              ///< bytes from dataPosition to the end of the library

  /// Whether the lookup finds an entry: the one reading of a length field
  /// of 0 (missing) that list, check and rename share.
  bool present() const;
  /// The entry's data bytes in the library, all of them to its end.
  ByteView data(ByteView library) const;
  /// Why the lookup gives 0, for a missing entry: "is not in LIBRARY" or the like.
  std::string whyMissing(const std::string& libraryName) const;
};

/// Looks the name up on library file number 2 or 3 of the view.
EntryFacts findNamedEntry(LibraryView& library, int number, ByteView name);

/// The facts of an entry a patch's own lookup found (its outcome's FoundEntry),
/// when the outcome tells them all: where the lookup left the library shows
/// the length field whole unless it left it at its very end, which a length
/// field cut short does too; nullopt then, and the entry is looked up again.
std::optional<EntryFacts> factsFoundBy(const FoundEntry& entry, ByteView library);

/// The 1-based position of the first tag that matches the name (letter case
/// folded as the lookup folds it), or nullopt.
std::optional<std::int64_t> firstTagPosition(ByteView library, ByteView name);

}  // namespace greltix::authoring
