// SPDX-License-Identifier: MIT
#pragma once
/// The signals by which the world asks the process to end: SIGTERM, SIGHUP
/// and SIGQUIT. When one arrives, the process still ends as the signal's
/// default action ends it, but first every terminal the run changed is put
/// back: a terminal the run draws on gets the bytes its drawing keeps for
/// such an end (the scroll region reset, the cursor shown below the last
/// line printed), and each terminal gets back the settings it had when the
/// run first used it. A terminal whose foreground belongs to another job is
/// left alone. The handler makes only async-signal-safe calls.

#include <signal.h>

#include <array>
#include <cstddef>

#include "platform/Bytes.h"

namespace greltix {

inline constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGHUP, SIGQUIT};

/// The longest byte string kept for a terminal's abrupt end.
inline constexpr std::size_t kAbruptEndBytes = 64;

/// The three signals as a set.
sigset_t terminationSignals();

/// Installs the handler for every termination signal the process does not
/// ignore (a run under nohup stays deaf to SIGHUP).
void installTerminationHandlers();

/// Takes note of a terminal's present settings, for the handler to put back.
/// Nothing happens for a descriptor that is not a terminal. A few terminals
/// at once at most; more are not remembered.
void rememberTerminal(int fd);
/// The bytes the handler sends to a remembered terminal before it puts its
/// settings back (none at first); each call replaces the last. Bytes longer
/// than kAbruptEndBytes are not kept, and nothing is sent.
void keepAbruptEndBytes(int fd, ByteView bytes);
/// Before a remembered descriptor is closed.
void forgetTerminal(int fd);

}  // namespace greltix
