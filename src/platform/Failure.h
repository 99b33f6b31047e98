// SPDX-License-Identifier: MIT
#pragma once
/// Ending a run. Nothing that fails returns to its caller: raiseFailure and
/// stopRun unwind to the nearest endRaisedBy, which the driver and start-up
/// put around their steps, and come back from it as a RunEnd value. The
/// program entry alone turns that value into the end of the process: it
/// closes every file, prints the report and exits with status 0.

#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "platform/Bytes.h"
#include "platform/Location.h"

namespace greltix {

namespace failure {
inline constexpr std::uint16_t kIllegalCall = 5;  // "Chiamata di funzione non lecita"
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

/// How a run ends. failureCode 0 is the normal end: nothing is reported.
struct RunEnd {
  std::uint16_t failureCode = 0;
  Location location;
  bool stopped = false;  // stopRun: one more line end before the report

  bool normal() const { return failureCode == 0; }
  friend bool operator==(const RunEnd&, const RunEnd&) = default;
};

/// Ends the run with a numbered failure, reported at the caller's location.
[[noreturn]] void raiseFailure(std::uint16_t code, greltix::CallSite where = greltix::CallSite::current());
/// Ends the run with the STOP report (a library entry is missing).
[[noreturn]] void stopRun(greltix::CallSite where = greltix::CallSite::current());

namespace detail {
/// What raiseFailure and stopRun unwind with; only endRaisedBy catches it.
struct RaisedEnd {
  RunEnd end;
};
}  // namespace detail

/// Does the work and returns the end that a failure or stop inside it
/// raised, or nullopt when it ran to its end. Running out of memory is the
/// failure "Spazio stringhe esaurito", since strings are all the run
/// allocates as it goes. This is the one place where a failure is caught.
template <typename Work>
std::optional<RunEnd> endRaisedBy(Work&& work) {
  try {
    std::forward<Work>(work)();
  } catch (const detail::RaisedEnd& raised) {
    return raised.end;
  } catch (const std::bad_alloc&) {
    return RunEnd{failure::kStringSpace, Location::of(greltix::CallSite::current()), false};
  }
  return std::nullopt;
}

/// The message table text of a failure code (code page 437);
/// "Errore non visualizzabile" for a code without a row.
ByteView failureText(std::uint16_t code);

/// The bytes that the report of this end writes to standard output, up to
/// and including its last line end (the key prompt is not part of it).
ByteString failureReport(const RunEnd& end);

}  // namespace greltix
