// SPDX-License-Identifier: MIT
#include <winsock2.h>

#include "platform/ListeningSocket.h"

namespace greltix {

// Keeps other sockets from binding the same port; it must run before bind to take effect.
void prepareListeningSocket(std::intptr_t socket) {
  const BOOL yes = TRUE;
  ::setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
               sizeof yes);
}

}  // namespace greltix
