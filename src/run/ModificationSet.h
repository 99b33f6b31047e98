#pragma once
// The built-in modification sets: one table of items, each set running from
// its start point up to its own end marker.

#include <cstddef>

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

}  // namespace greltix
