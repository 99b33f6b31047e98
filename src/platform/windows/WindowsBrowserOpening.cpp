// SPDX-License-Identifier: MIT
#include "platform/BrowserOpening.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
// After windows.h, which it needs.
#include <shellapi.h>

namespace greltix {

bool openInBrowser(const std::string& address) {
  const std::wstring wide = wideOfHost(address);
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Values above 32 mean success, as the shell defines them.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace greltix
