#pragma once
// Ending a run. Nothing that fails returns to its caller: raiseFailure,
// stopRun and endRun throw RunEnd, which only the program entry catches;
// the entry closes every file, prints the report and exits with status 0.

#include <cstdint>

#include "platform/Bytes.h"
#include "platform/Location.h"

namespace greltix {

namespace failure {
inline constexpr std::uint16_t kIllegalCall = 5;        // "Chiamata di funzione non lecita"
inline constexpr std::uint16_t kOutOfMemory = 7;
inline constexpr std::uint16_t kStringSpace = 14;
inline constexpr std::uint16_t kDeviceTimeout = 24;
inline constexpr std::uint16_t kDeviceFault = 25;
inline constexpr std::uint16_t kOutOfPaper = 27;
inline constexpr std::uint16_t kBadFileNumber = 52;
inline constexpr std::uint16_t kFileNotFound = 53;
inline constexpr std::uint16_t kFileAlreadyOpen = 55;
inline constexpr std::uint16_t kIoError = 57;
inline constexpr std::uint16_t kDiskFull = 61;
inline constexpr std::uint16_t kBadRecordNumber = 63;
inline constexpr std::uint16_t kBadFileName = 64;
inline constexpr std::uint16_t kTooManyFiles = 67;
inline constexpr std::uint16_t kDeviceUnavailable = 68;
inline constexpr std::uint16_t kPermissionDenied = 70;
inline constexpr std::uint16_t kDiskNotReady = 71;
inline constexpr std::uint16_t kMediaError = 72;
inline constexpr std::uint16_t kPathAccessError = 75;
inline constexpr std::uint16_t kPathNotFound = 76;
inline constexpr std::uint16_t kStop = 0x9006;
inline constexpr std::uint16_t kFirstStartUpCode = 0x9800;
}  // namespace failure

/// The one way a run ends. failureCode 0 is the normal end.
struct RunEnd {
  std::uint16_t failureCode = 0;
  Location location;
  bool stopped = false;  // stopRun: one more line end before the report
};

/// Ends the run with a numbered failure, reported at the caller's location.
[[noreturn]] void raiseFailure(std::uint16_t code,
                               greltix::CallSite where = greltix::CallSite::current());
/// Ends the run with the STOP report (a library entry is missing).
[[noreturn]] void stopRun(greltix::CallSite where = greltix::CallSite::current());
/// Ends the run normally: files closed, nothing printed, status 0.
[[noreturn]] void endRun();

/// The message table text of a failure code (code page 437);
/// "Errore non visualizzabile" for a code without a row.
ByteView failureText(std::uint16_t code);

/// The bytes that the report of this end writes to standard output, up to
/// and including its last line end (the key prompt is not part of it).
ByteString failureReport(const RunEnd& end);

}  // namespace greltix
