// SPDX-License-Identifier: MIT
#pragma once
/// The command tail of a Windows process: its command line as the user typed
/// it, without the program name and the blanks after it. The program name is
/// skipped as the C runtime skips it: up to the closing quote when it starts
/// with one, else up to the first blank or tab. The rest keeps the user's own
/// spacing and quotes.

#include <string_view>

#include "platform/Bytes.h"

namespace greltix {

ByteString tailOfCommandLine(ByteView commandLine);

/// The tail of the command line Windows keeps in UTF-16 (GetCommandLineW), in
/// code page 437 as DOS would have handed it over: a character that code page
/// cannot hold becomes a byte that the name rules refuse (Utf16Text).
ByteString tailOfWideCommandLine(std::wstring_view commandLine);

}  // namespace greltix
