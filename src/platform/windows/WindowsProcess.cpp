// SPDX-License-Identifier: MIT
#include "platform/Process.h"
#include "platform/windows/ConsoleControl.h"
#include "platform/windows/Win32.h"
#include "platform/windows/WindowsCommandLine.h"
#include "platform/windows/WindowsConsoleHost.h"
#include "platform/windows/WindowsHostFiles.h"

namespace greltix {

// The command line as typed keeps the user's spacing, which joining the
// arguments again would lose, and its wide form keeps every character the
// user typed, whatever the ANSI code page. argv serves only when Windows
// gives no command line.
ByteString commandTail(int argc, char** argv) {
  if (const wchar_t* commandLine = GetCommandLineW(); commandLine != nullptr) {
    return tailOfWideCommandLine(commandLine);
  }
  return joinArguments(argc, argv);
}

void prepareProcess() {
  installConsoleControlHandler();
  // A failing device ends the run with its failure; Windows asks nobody.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

std::unique_ptr<HostFiles> makeHostFiles() { return std::make_unique<WindowsHostFiles>(); }

std::unique_ptr<ConsoleHost> makeConsoleHost() { return std::make_unique<WindowsConsoleHost>(); }

}  // namespace greltix
