// SPDX-License-Identifier: MIT
#pragma once
/// The key prompt's wait on the console input: a pause of 200 ms, the keys
/// typed so far discarded, then one key press read, without echo, and
/// whatever else the input holds by then discarded too. Releases and lone
/// Shift, Ctrl, Alt, Windows or lock keys are not key presses.

namespace greltix {

void waitForConsoleKey();

}  // namespace greltix
