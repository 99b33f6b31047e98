// SPDX-License-Identifier: MIT
#include "platform/EditLock.h"

namespace greltix {

// Builds the lock's name from the text alone, without touching the disk.
ByteString editLockName(ByteView name) {
  ByteString lock = ".";
  lock += foldLetters(name);
  lock += ".lock";
  return lock;
}

}  // namespace greltix
