// SPDX-License-Identifier: MIT
#include "platform/NumberField.h"

namespace greltix {

ByteString numberField(std::int32_t value) { return ByteString(NumberFieldText(value).view()); }

}  // namespace greltix
