// SPDX-License-Identifier: MIT
#include "platform/Process.h"

namespace greltix {

ByteString joinArguments(int argc, char** argv) {
  ByteString tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace greltix
