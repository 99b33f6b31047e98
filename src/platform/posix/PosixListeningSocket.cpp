// SPDX-License-Identifier: MIT
#include <sys/socket.h>

#include "platform/ListeningSocket.h"

namespace greltix {

// Sets SO_REUSEADDR, which must precede bind to let a restarted server reuse its port.
void prepareListeningSocket(std::intptr_t socket) {
  const int yes = 1;
  ::setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace greltix
