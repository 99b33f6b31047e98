// SPDX-License-Identifier: MIT
#include "platform/RandomBytes.h"
#include "platform/windows/Win32.h"
// After windows.h, which it needs.
#include <bcrypt.h>

namespace greltix {

// Fills a string from the system's preferred random generator, which needs no algorithm handle; a
// negative status gives nullopt, so callers never receive partly filled bytes.
std::optional<ByteString> randomBytes(std::size_t count) {
  ByteString bytes(count, '\0');
  const NTSTATUS status = BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(count),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) return std::nullopt;
  return bytes;
}

}  // namespace greltix
