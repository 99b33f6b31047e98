// SPDX-License-Identifier: MIT
#include "platform/windows/WindowsHostFiles.h"

#include <algorithm>

#include "platform/windows/WideText.h"

namespace greltix {

namespace {

// Carries out file work on Windows: each path becomes UTF-16 just before a Win32 call, and each
// failure comes back as a HostError through hostErrorOf. Resolving a name and matching a pattern
// are handed to shared lookup functions together with this object, whose directory methods supply
// the drive root, the listings and the child paths. Open files travel as integers holding the
// Windows handle, which the caller must hand back to close. Reads and writes state their own
// offset, so callers need no seek between them.
constexpr DWORD kShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Any one of these bits keeps an entry from counting as an ordinary file.
constexpr DWORD kNotMatched = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// One ReadFile or WriteFile moves at most this much; larger transfers loop.
constexpr std::size_t kLargestTransfer = 1u << 30;
// Not in every SDK's headers.
constexpr DWORD kDiskQuotaExceeded = 1295;

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Changes ASCII letters only; bytes from 0x80 up pass through as they are.
constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// Bit 0 of the mask is A:, so 'D' tests bit 3 (value 8). The range test comes first to keep the
// shift within 0 to 25; a lower-case letter fails it, so callers raise the letter beforehand.
bool driveExists(char drive) {
  return drive >= 'A' && drive <= 'Z' && (GetLogicalDrives() & (DWORD{1} << (drive - 'A'))) != 0;
}

// Calls a wide Windows function that fills a buffer and returns the length
// it needs when the buffer is too small; empty on failure.
template <typename Fill>
std::wstring filledBy(Fill fill) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = fill(static_cast<DWORD>(text.size()), text.data());
    if (length == 0) return {};
    // On success the length leaves out the terminator and is below the buffer's size; otherwise it
    // is the size needed. A 300-unit path first returns 301, the buffer grows to 302, and the
    // second call returns 300. It loops because the value may grow between two calls.
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length + 1);
  }
}

HostPath driveRoot(char drive) { return HostPath{drive, ':', '\\'}; }

// A drive root already ends in a backslash: "C:\" plus "DIR" gives "C:\DIR", and a further "A"
// gives "C:\DIR\A".
void appendLevel(HostPath& path, ByteView level) {
  if (path.empty() || path.back() != '\\') path += '\\';
  path += level;
}

DWORD attributesOf(const HostPath& path) { return GetFileAttributesW(wideOfHost(path).c_str()); }

// The one entry that an existing path names, as its directory lists it:
// how the directory spells it, whatever spelling or short name reached it.
std::optional<std::wstring> storedSpelling(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  if (found.cFileName[0] == L'\0') return std::nullopt;
  return std::wstring(found.cFileName);
}

// Pipes, and handles whose type cannot be told, count as Disk too.
DeviceKind deviceOf(HANDLE handle) {
  return GetFileType(handle) == FILE_TYPE_CHAR ? DeviceKind::Character : DeviceKind::Disk;
}

// The failure of a call on an open handle, told apart by what the handle is.
HostError handleErrorOf(HANDLE handle, DWORD error) { return hostErrorOf(error, deviceOf(handle)); }

HostError transferErrorOf(HANDLE handle, DWORD error) {
  // In a transfer these two codes are taken to mean the offset; hostErrorOf alone would turn the
  // first into Other.
  if (error == ERROR_INVALID_PARAMETER || error == ERROR_NEGATIVE_SEEK) return HostError::BadPosition;
  return handleErrorOf(handle, error);
}

// Splits the offset into two 32-bit halves: 0x100000005 becomes Offset 5 and OffsetHigh 1. The
// handles from open are synchronous, so a call given this structure still finishes before it
// returns.
OVERLAPPED at(std::int64_t offset) {
  OVERLAPPED where{};
  const auto value = static_cast<std::uint64_t>(offset);
  where.Offset = static_cast<DWORD>(value & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(value >> 32);
  return where;
}

}  // namespace

HostError hostErrorOf(DWORD error, DeviceKind device) {
  switch (error) {
    case ERROR_SUCCESS: return HostError::None;
    case ERROR_FILE_NOT_FOUND: return HostError::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY: return HostError::PathNotFound;
    case ERROR_ACCESS_DENIED: return HostError::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return HostError::SharingViolation;
    case ERROR_WRITE_PROTECT: return HostError::ReadOnlyMedium;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
    case kDiskQuotaExceeded: return HostError::NoSpace;
    case ERROR_CANNOT_MAKE: return HostError::DirectoryFull;
    case ERROR_TOO_MANY_OPEN_FILES: return HostError::TooManyFiles;
    // The same code depends on the device: a failed open, which passes no device, gives NotReady,
    // while a read on a character handle gives DeviceTimeout.
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return device == DeviceKind::Character ? HostError::DeviceTimeout : HostError::NotReady;
    case ERROR_SEM_TIMEOUT: return device == DeviceKind::Character ? HostError::DeviceTimeout : HostError::IoError;
    case ERROR_BAD_UNIT: return HostError::UnknownUnit;
    // The medium's format is not one the drive reads. A wrong disk in the
    // drive or a damaged sector is readable medium that failed: I/O.
    case ERROR_NOT_DOS_DISK:
    case ERROR_UNRECOGNIZED_MEDIA: return HostError::BadMedium;
    case ERROR_WRITE_FAULT: return HostError::WriteFault;
    case ERROR_OUT_OF_PAPER: return HostError::OutOfPaper;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_WRONG_DISK:
    case ERROR_IO_DEVICE:
    case ERROR_DEVICE_NOT_CONNECTED: return HostError::IoError;
    case ERROR_NEGATIVE_SEEK: return HostError::BadPosition;
    default: return HostError::Other;
  }
}

char WindowsHostFiles::currentDrive() const {
  const std::wstring directory = filledBy([](DWORD size, wchar_t* into) { return GetCurrentDirectoryW(size, into); });
  // The unit must be ASCII before it is narrowed: U+0143 cut to a char would pass for 'C'.
  if (directory.size() >= 2 && directory[1] == L':' && directory[0] < 0x80) {
    return upperCase(static_cast<char>(directory[0]));
  }
  return 'C';
}

std::optional<std::vector<ByteString>> WindowsHostFiles::currentDirectory(char drive) const {
  // Raised first, since driveExists knows capitals only and the comparison below needs one.
  drive = upperCase(drive);
  if (!driveExists(drive)) return std::nullopt;
  // "X:" alone names the drive's current directory, which Windows keeps
  // for every drive (the root for a drive not yet visited).
  const wchar_t relative[] = {static_cast<wchar_t>(drive), L':', L'\0'};
  const std::wstring full =
      filledBy([&relative](DWORD size, wchar_t* into) { return GetFullPathNameW(relative, size, into, nullptr); });
  std::vector<ByteString> levels;
  // An answer that is not a path on this drive gives an empty list, which reads as the root, not
  // nullopt, since the drive does exist.
  if (full.size() < 3 || full[0] >= 0x80 || upperCase(static_cast<char>(full[0])) != drive || full[1] != L':') {
    return levels;
  }
  // Each level as its directory stores it: the current directory may have
  // been set under any spelling, and one file must have one path.
  std::wstring walked(full, 0, 3);
  // For "C:\Progra~1\Sub" the first level runs from 3 to 11. If the directory stores it as
  // "Program Files", walked becomes "C:\Program Files\" and the next lookup starts from there.
  // After the last level, start passes the end and the loop stops.
  std::size_t start = 3;
  while (start < full.size()) {
    std::size_t end = full.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) end = full.size();
    if (end > start) {
      std::wstring level = full.substr(start, end - start);
      // A level that cannot be looked up keeps the spelling Windows gave.
      if (auto stored = storedSpelling(walked + level)) level = std::move(*stored);
      walked += level;
      walked += L'\\';
      levels.push_back(hostOfWide(level));
    }
    start = end + 1;
  }
  return levels;
}

// Only the drive is checked here; the base levels are joined as text, so one that has since gone
// shows up in a later call.
Resolution WindowsHostFiles::startOf(const FullName& name) {
  if (!driveExists(name.drive)) return {HostError::UnknownUnit, {}};
  HostPath path = driveRoot(name.drive);
  for (const ByteString& level : name.hostBase) appendLevel(path, level);
  return {HostError::None, path};
}

HostListing WindowsHostFiles::list(const HostPath& directory) {
  std::wstring pattern = wideOfHost(directory);
  if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Only a drive's root can be empty of "." and "..".
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return {};
    return {hostErrorOf(error), {}};
  }
  HostListing listing;
  do {
    const std::wstring_view name(found.cFileName);
    // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on.
    if (name == L"." || name == L"..") continue;
    HostPath path = directory;
    appendLevel(path, hostOfWide(name));
    // The path is built from the wide name, not from its code page 437 form, so characters which
    // that page lacks still lead to the right file.
    listing.entries.push_back(HostEntry{cp437OfWide(name), cp437OfWide(found.cAlternateFileName), std::move(path)});
  } while (FindNextFileW(search, &found));
  // Read before FindClose, which may change the last error.
  const DWORD ended = GetLastError();
  FindClose(search);
  // Any other ending means the listing is incomplete, so the entries gathered so far are dropped.
  if (ended != ERROR_NO_MORE_FILES) return {hostErrorOf(ended), {}};
  return listing;
}

// Joins text without asking the disk, so the child need not exist. Byte 0x81 of code page 437 is
// U+00FC and goes into the path as C3 BC.
HostPath WindowsHostFiles::childPath(const HostPath& directory, ByteView spelling) {
  HostPath path = directory;
  appendLevel(path, wtf8FromUtf16(utf16FromCp437(spelling)));
  return path;
}

bool WindowsHostFiles::exists(const HostPath& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool WindowsHostFiles::isDirectory(const HostPath& path) {
  const DWORD attributes = attributesOf(path);
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // for a directory.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WindowsHostFiles::isOrdinaryFile(const HostPath& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotMatched) == 0;
}

Resolution WindowsHostFiles::resolve(const FullName& name) { return resolveInDirectories(name, *this); }

OpenResult WindowsHostFiles::open(const HostPath& path, AccessMode mode) {
  DWORD access = 0;
  switch (mode) {
    case AccessMode::ReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    case AccessMode::WriteOnly: access = GENERIC_WRITE; break;
    case AccessMode::ReadOnly: access = GENERIC_READ; break;
  }
  // OPEN_EXISTING makes no file, so a missing one is reported as NotFound; create is the separate
  // step that makes it.
  const HANDLE handle = CreateFileW(wideOfHost(path).c_str(), access, kShareEverything, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Saved before isDirectory makes another Windows call that may replace it.
    const DWORD error = GetLastError();
    // Windows refuses to open a directory as a file with plain "access denied".
    if (error == ERROR_ACCESS_DENIED && isDirectory(path)) return {HostError::IsDirectory, -1};
    return {hostErrorOf(error), -1};
  }
  return {HostError::None, reinterpret_cast<std::intptr_t>(handle)};
}

HostError WindowsHostFiles::create(const HostPath& path) {
  // CREATE_NEW fails when the name is taken, so an existing file is not emptied; hostErrorOf has
  // no case for that code and gives Other.
  const HANDLE handle = CreateFileW(wideOfHost(path).c_str(), GENERIC_WRITE, kShareEverything, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return hostErrorOf(GetLastError());
  CloseHandle(handle);
  return HostError::None;
}

// Fills the whole span unless the file ends or a call fails, so a short count with None means the
// end. With a 10-byte file, offset 4 and room for 20, the first pass gets 6 bytes, the next asks
// at offset 10 and meets the end, and the result is 6.
TransferResult WindowsHostFiles::read(std::intptr_t handle, std::int64_t offset, std::span<char> into) {
  if (offset < 0) return {HostError::BadPosition, 0};
  std::size_t done = 0;
  while (done < into.size()) {
    // Cut down before the cast: 4 GiB cast straight to a DWORD would ask for 0 bytes.
    const auto asked = static_cast<DWORD>(std::min(into.size() - done, kLargestTransfer));
    OVERLAPPED where = at(offset + static_cast<std::int64_t>(done));
    DWORD got = 0;
    if (!ReadFile(handleOf(handle), into.data() + done, asked, &got, &where)) {
      // Saved first, because transferErrorOf queries the handle's type. The bytes already moved
      // are reported along with the error.
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;  // at or beyond the end of the file
      return {transferErrorOf(handleOf(handle), error), done};
    }
    if (got == 0) break;
    done += got;
  }
  return {HostError::None, done};
}

TransferResult WindowsHostFiles::write(std::intptr_t handle, std::int64_t offset, ByteView data) {
  // An offset of -1 would set both OVERLAPPED halves to all ones, which WriteFile takes as a
  // request to append.
  if (offset < 0) return {HostError::BadPosition, 0};
  std::size_t done = 0;
  // Empty data makes no call at all, so the file keeps its length.
  while (done < data.size()) {
    const auto given = static_cast<DWORD>(std::min(data.size() - done, kLargestTransfer));
    OVERLAPPED where = at(offset + static_cast<std::int64_t>(done));
    DWORD put = 0;
    if (!WriteFile(handleOf(handle), data.data() + done, given, &put, &where)) {
      const DWORD error = GetLastError();
      return {transferErrorOf(handleOf(handle), error), done};
    }
    // Nothing written without an error: the device takes no more.
    if (put == 0) return {HostError::NoSpace, done};
    done += put;
  }
  return {HostError::None, done};
}

SizeResult WindowsHostFiles::size(std::intptr_t handle) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handleOf(handle), &size)) {
    const DWORD error = GetLastError();
    return {handleErrorOf(handleOf(handle), error), 0};
  }
  return {HostError::None, static_cast<std::int64_t>(size.QuadPart)};
}

void WindowsHostFiles::close(std::intptr_t handle) {
  // Nothing is buffered, so a failing close loses nothing.
  CloseHandle(handleOf(handle));
}

std::vector<HostPath> WindowsHostFiles::match(const FullName& pattern) { return matchInDirectories(pattern, *this); }

HostError WindowsHostFiles::remove(const HostPath& path) {
  // A file still open through this class can be deleted, since open shares deletion; its name may
  // linger until the last handle closes.
  if (!DeleteFileW(wideOfHost(path).c_str())) return hostErrorOf(GetLastError());
  return HostError::None;
}

}  // namespace greltix
