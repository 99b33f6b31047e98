// SPDX-License-Identifier: MIT
#include "platform/EditLock.h"

namespace greltix {

ByteString editLockName(ByteView name) { return "." + foldLetters(name) + ".lock"; }

}  // namespace greltix
