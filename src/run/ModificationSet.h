// SPDX-License-Identifier: MIT
#pragma once
// The built-in modification sets: one table of items, each set running from
// its start point up to its own end marker.

#include <cstddef>
#include <vector>

#include "platform/Bytes.h"
#include "run/ModificationSetId.h"

namespace greltix {

inline constexpr ByteView kEndMarker = ">X<";
inline constexpr ByteView kColourMarker = ">C<";  ///< the next item is a colour name

/// Reads the items of one set in order.
class ModificationSetReader {
 public:
  explicit ModificationSetReader(ModificationSetId set);
  /// The item under the cursor; the cursor moves to the next one.
  ByteView nextItem();

 private:
  std::size_t cursor_;
};

/// One patch of a set: a texture item, or the colour name after a colour marker.
struct SetItem {
  ByteString name;
  bool colour = false;

  /// The entry names its patch looks up.
  ByteString orgName() const;
  ByteString modName() const;
  friend bool operator==(const SetItem&, const SetItem&) = default;
};

/// The patches of a set in the order of the table, up to its end marker:
/// whatever follows a colour marker is a colour name, never a marker.
std::vector<SetItem> setItems(ModificationSetId set);

}  // namespace greltix
