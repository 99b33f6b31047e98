// SPDX-License-Identifier: MIT
#include "platform/ToolProcess.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "platform/windows/WindowsWholeFiles.h"
// After windows.h, which it needs.
#include <shellapi.h>

namespace greltix {

// The wide command line keeps every character the user typed, whatever the
// ANSI code page; argv serves only when Windows gives none.
std::vector<std::string> toolArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(hostOfWide(words[i]));
  LocalFree(words);
  return arguments;
}

// In text mode the C runtime would write every "\n" as CR LF.
void prepareToolProcess() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A failing device is a failed read or write; Windows asks nobody.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

std::unique_ptr<WholeFiles> makeWholeFiles() { return std::make_unique<WindowsWholeFiles>(); }

}  // namespace greltix
