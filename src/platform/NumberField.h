#pragma once
/// The 8-column number field "########": the sign and digits of a value,
/// blank-padded on the left to 8 characters, or "%" and the sign and digits
/// when they need more than 8.

#include <cstdint>

#include "platform/Bytes.h"

namespace greltix {

/// The characters of the field for `value` (8, or 10 to 12 with the "%").
ByteString numberField(std::int32_t value);

}  // namespace greltix
