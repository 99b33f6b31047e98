// SPDX-License-Identifier: MIT
#pragma once
/// How a socket the tool listens on is set up before it is bound: while it
/// listens, no other socket may take its address and port (on Windows
/// SO_EXCLUSIVEADDRUSE; on POSIX no SO_REUSEPORT, and SO_REUSEADDR only,
/// which lets a port just freed be taken again and never shares one).

#include <cstdint>

namespace greltix {

/// `socket` is the host's socket (a descriptor on POSIX, a SOCKET on Windows).
void prepareListeningSocket(std::intptr_t socket);

}  // namespace greltix
