// SPDX-License-Identifier: MIT
#pragma once
/// Asks the desktop to open an address in the user's default browser: on
/// Linux through xdg-open, on Windows through the shell (ShellExecute). The
/// browser is started and left to run; nothing waits for it, and what it
/// prints goes nowhere. Whether the request could be made: false when there
/// is no xdg-open or the shell refuses, so the caller can ask the user to
/// open the address by hand.

#include <string>

namespace greltix {

bool openInBrowser(const std::string& address);

}  // namespace greltix
