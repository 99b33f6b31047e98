#pragma once
/// The signals by which the world asks the process to end: SIGTERM, SIGHUP
/// and SIGQUIT. When one arrives, the process still ends as the signal's
/// default action ends it, but first every terminal the run changed is put
/// back: the reset sequence ESC[r ESC[?25h (scroll region the whole window,
/// cursor shown) goes to a terminal the run draws on, and each terminal gets
/// back the settings it had when the run first used it. A terminal whose
/// foreground belongs to another job is left alone. The handler makes only
/// async-signal-safe calls.

#include <signal.h>

#include <array>

namespace greltix {

inline constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGHUP, SIGQUIT};

/// The three signals as a set.
sigset_t terminationSignals();

/// Installs the handler for every termination signal the process does not
/// ignore (a run under nohup stays deaf to SIGHUP).
void installTerminationHandlers();

/// Takes note of a terminal's present settings, for the handler to put back;
/// `drawnOn`: the run sends control sequences to it. Nothing happens for a
/// descriptor that is not a terminal. A few terminals at once at most; more
/// are not remembered.
void rememberTerminal(int fd, bool drawnOn);
/// Before a remembered descriptor is closed.
void forgetTerminal(int fd);

}  // namespace greltix
