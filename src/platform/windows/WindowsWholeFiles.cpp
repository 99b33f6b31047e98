// SPDX-License-Identifier: MIT
#include "platform/windows/WindowsWholeFiles.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "platform/windows/WideText.h"

namespace greltix {

namespace {

constexpr DWORD kShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What a replacement takes over from the file it replaces; read-only is
// refused before, and the rest (compression, encryption) is the volume's.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// One ReadFile or WriteFile moves at most this much; larger transfers loop.
constexpr std::size_t kLargestTransfer = 1u << 30;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

struct Split {
  HostPath directory;
  ByteString name;
};

// "X:name" lies in the current directory of drive X:, "\name" in the root
// of the current drive.
Split split(const HostPath& path) {
  const auto last = std::find_if(path.rbegin(), path.rend(), isSeparator);
  const bool drive = path.size() >= 2 && path[1] == ':';
  if (last == path.rend()) {
    if (drive) return {path.substr(0, 2) + ".", path.substr(2)};
    return {".", path};
  }
  const auto slash = static_cast<std::size_t>(path.rend() - last - 1);
  const bool root = slash == 0 || (drive && slash == 2);
  return {path.substr(0, root ? slash + 1 : slash), path.substr(slash + 1)};
}

HostPath childOf(const HostPath& directory, ByteView name) {
  HostPath path = directory;
  if (!path.empty() && !isSeparator(path.back()) && path.back() != ':') path += '\\';
  path += name;
  return path;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// What stands at a path, asked through a handle that reads nothing.
struct Probe {
  DWORD error = ERROR_SUCCESS;
  bool disk = true;  ///< a file or a directory, not a device or a pipe
  BY_HANDLE_FILE_INFORMATION info{};
  bool directory() const { return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

Probe probe(const HostPath& path) {
  Probe found;
  // Backup semantics: a directory opens too.
  const HANDLE handle = CreateFileW(wideOfHost(path).c_str(), FILE_READ_ATTRIBUTES, kShareEverything, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    found.error = GetLastError();
    return found;
  }
  found.disk = GetFileType(handle) == FILE_TYPE_DISK;
  if (found.disk && !GetFileInformationByHandle(handle, &found.info)) found.error = GetLastError();
  CloseHandle(handle);
  return found;
}

bool missingPath(DWORD error) { return error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY; }

// As on POSIX: a name whose directories are all missing is simply not
// there; only a file standing where a directory should be breaks the path.
HostError missingErrorOf(const HostPath& path, DWORD error) {
  if (!missingPath(error)) return hostErrorOf(error);
  HostPath above = split(path).directory;
  for (;;) {
    const DWORD attributes = GetFileAttributesW(wideOfHost(above).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? HostError::NotFound : HostError::PathNotFound;
    }
    HostPath next = split(above).directory;
    // A root, a drive or "." that is not there either.
    if (next == above) return HostError::NotFound;
    above = std::move(next);
  }
}

FilePlace placeOf(const HostPath& path) {
  const Split parts = split(path);
  FilePlace place;
  // Read as greltix reads names, so that the tool folds them as it does.
  place.name = cp437OfWide(wideOfHost(parts.name));
  const Probe directory = probe(parts.directory);
  if (directory.error == ERROR_SUCCESS && directory.disk && directory.directory()) {
    place.directory = identityOf(directory.info);
  }
  return place;
}

// The directory must be there for a new file to be made in it.
HostError directoryRefusal(const HostPath& directory) {
  const DWORD attributes = GetFileAttributesW(wideOfHost(directory).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || missingPath(error) ? HostError::PathNotFound : hostErrorOf(error);
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? HostError::None : HostError::PathNotFound;
}

// An existing file as greltix.exe would open it for writing.
HostError openForWriting(const HostPath& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return HostError::IsDirectory;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return HostError::AccessDenied;
  const HANDLE handle = CreateFileW(wideOfHost(path).c_str(), GENERIC_WRITE, kShareEverything, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return hostErrorOf(GetLastError());
  CloseHandle(handle);
  return HostError::None;
}

// The file a symbolic link leads to, when the path is one; else the path itself.
HostPath finalTarget(const HostPath& path) {
  const std::wstring wide = wideOfHost(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const HANDLE handle =
      CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareEverything, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  CloseHandle(handle);
  if (length == 0 || length >= final.size()) return path;
  final.resize(length);
  // The long-path prefix, which the other calls do not need.
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) return hostOfWide(L"\\\\" + final.substr(8));
  if (final.rfind(L"\\\\?\\", 0) == 0) return hostOfWide(final.substr(4));
  return hostOfWide(final);
}

HostError writeAll(HANDLE handle, ByteView bytes) {
  while (!bytes.empty()) {
    const auto given = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data(), given, &put, nullptr)) return hostErrorOf(GetLastError());
    if (put == 0) return HostError::NoSpace;
    bytes.remove_prefix(put);
  }
  return HostError::None;
}

bool sameLetters(ByteView a, ByteView b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return foldLetter(x) == foldLetter(y) || (isSeparator(x) && isSeparator(y));
         });
}

// The lock is let go before the handle is closed: a lock that only a close
// releases is released when the system gets round to it.
class WindowsHeldLock final : public HeldLock {
 public:
  explicit WindowsHeldLock(HANDLE handle) : handle_(handle) {}
  ~WindowsHeldLock() override {
    OVERLAPPED at{};
    UnlockFileEx(handle_, 0, 1, 0, &at);
    CloseHandle(handle_);
  }
  WindowsHeldLock(const WindowsHeldLock&) = delete;
  WindowsHeldLock& operator=(const WindowsHeldLock&) = delete;

 private:
  HANDLE handle_;
};

// How often a held lock is tried again while the wait lasts.
constexpr std::chrono::milliseconds kLockPoll{10};

}  // namespace

char WindowsWholeFiles::currentDrive() const { return names_.currentDrive(); }

std::optional<std::vector<ByteString>> WindowsWholeFiles::currentDirectory(char drive) const {
  return names_.currentDirectory(drive);
}

Resolution WindowsWholeFiles::resolve(const FullName& name) { return names_.resolve(name); }

WholeRead WindowsWholeFiles::readWhole(const HostPath& path, std::int64_t largest) {
  WholeRead read;
  read.place = placeOf(path);
  const HANDLE handle = CreateFileW(wideOfHost(path).c_str(), GENERIC_READ, kShareEverything, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wideOfHost(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      read.error = HostError::IsDirectory;
    } else {
      read.error = missingErrorOf(path, error);
    }
    return read;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    read.special = true;
  } else if (!GetFileInformationByHandle(handle, &info)) {
    read.error = hostErrorOf(GetLastError());
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    read.error = HostError::IsDirectory;
  } else {
    read.identity = identityOf(info);
    read.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    read.tooLarge = read.size > largest;
  }
  if (read.error != HostError::None || read.special || read.tooLarge) {
    CloseHandle(handle);
    return read;
  }
  read.bytes.resize(static_cast<std::size_t>(read.size));
  std::size_t done = 0;
  // Until the end of the file, which may have moved since it was measured.
  for (;;) {
    if (done == read.bytes.size()) {
      if (static_cast<std::int64_t>(done) > largest) break;
      read.bytes.resize(done + 4096);
    }
    const auto asked = static_cast<DWORD>(std::min(read.bytes.size() - done, kLargestTransfer));
    DWORD got = 0;
    if (!ReadFile(handle, read.bytes.data() + done, asked, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error != ERROR_HANDLE_EOF) read.error = hostErrorOf(error);
      break;
    }
    if (got == 0) break;
    done += got;
  }
  CloseHandle(handle);
  read.bytes.resize(done);
  read.size = static_cast<std::int64_t>(done);
  if (read.size > largest) {
    read.tooLarge = true;
    read.bytes.clear();
  }
  if (read.error != HostError::None) read.bytes.clear();
  return read;
}

HostError WindowsWholeFiles::mayWrite(const HostPath& path) {
  const DWORD attributes = GetFileAttributesW(wideOfHost(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return openForWriting(path, attributes);
  const DWORD error = GetLastError();
  if (missingPath(error)) return HostError::PathNotFound;
  if (error != ERROR_FILE_NOT_FOUND) return hostErrorOf(error);
  return directoryRefusal(split(path).directory);
}

OutputCheck WindowsWholeFiles::checkOutput(const HostPath& path) {
  OutputCheck check;
  check.place = placeOf(path);
  HostPath target = path;
  const Probe there = probe(path);
  if (there.error == ERROR_SUCCESS) {
    if (!there.disk) {
      check.special = true;
      return check;
    }
    if (there.directory()) {
      check.error = HostError::IsDirectory;
      return check;
    }
    check.existing = identityOf(there.info);
    if (const HostError refused = openForWriting(path, there.info.dwFileAttributes); refused != HostError::None) {
      check.error = refused;
      return check;
    }
    target = finalTarget(path);
  } else if (there.error != ERROR_FILE_NOT_FOUND) {
    check.error = missingPath(there.error) ? HostError::PathNotFound : hostErrorOf(there.error);
    return check;
  }
  check.error = directoryRefusal(split(target).directory);
  return check;
}

WriteResult WindowsWholeFiles::replaceWhole(const HostPath& path, ByteView bytes) {
  WriteResult result;
  const HostPath target = finalTarget(path);
  const Split parts = split(target);
  const std::wstring targetWide = wideOfHost(target);
  const DWORD old = GetFileAttributesW(targetWide.c_str());
  const bool replacing = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) == 0;

  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring newWide;
  DWORD error = ERROR_SUCCESS;
  for (int n = 0; handle == INVALID_HANDLE_VALUE && n < 100; ++n) {
    result.newFile = childOf(
        parts.directory, "." + parts.name + ".new-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n));
    newWide = wideOfHost(result.newFile);
    handle = CreateFileW(newWide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    result.error = hostErrorOf(error);
    result.step = WriteResult::Step::Create;
    return result;
  }

  result.step = WriteResult::Step::Write;
  result.error = writeAll(handle, bytes);
  if (result.error == HostError::None && !FlushFileBuffers(handle)) result.error = hostErrorOf(GetLastError());
  if (!CloseHandle(handle) && result.error == HostError::None) result.error = hostErrorOf(GetLastError());
  if (result.error == HostError::None) {
    // Hidden while it is written; then as the old file was, or as Windows makes a new one.
    DWORD attributes = replacing ? old & kKeptAttributes : FILE_ATTRIBUTE_ARCHIVE;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileAttributesW(newWide.c_str(), attributes)) result.error = hostErrorOf(GetLastError());
  }
  if (result.error == HostError::None) {
    result.step = WriteResult::Step::Rename;
    if (!MoveFileExW(newWide.c_str(), targetWide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      result.error = hostErrorOf(GetLastError());
    }
  }
  if (result.error != HostError::None) DeleteFileW(newWide.c_str());
  return result;
}

ByteString WindowsWholeFiles::greltixSpelling(ByteView argument) const {
  return cp437FromUtf16(utf16FromWtf8(argument));
}

DirectoryMade WindowsWholeFiles::makeDirectory(const HostPath& path) {
  DirectoryMade result;
  const std::wstring wide = wideOfHost(path);
  if (CreateDirectoryW(wide.c_str(), nullptr) != 0) {
    result.made = true;
    return result;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      result.notADirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
      return result;
    }
  }
  // A file where a directory of the path should be is a missing path, as on POSIX.
  result.error = error == ERROR_FILE_NOT_FOUND || missingPath(error) ? HostError::PathNotFound : hostErrorOf(error);
  return result;
}

// RemoveDirectoryW removes nothing but an empty directory.
bool WindowsWholeFiles::removeEmptyDirectory(const HostPath& path) {
  return RemoveDirectoryW(wideOfHost(path).c_str()) != 0;
}

std::optional<FileIdentity> WindowsWholeFiles::standardOutputIdentity() const {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  return identityOf(info);
}

HostPath WindowsWholeFiles::editLockPath(const HostPath& path) {
  const Split parts = split(finalTarget(path));
  return childOf(parts.directory, editLockName(parts.name));
}

LockResult WindowsWholeFiles::lockExclusively(const HostPath& lockPath, std::chrono::milliseconds wait) {
  LockResult result;
  const std::wstring wide = wideOfHost(lockPath);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Each holder opens the lock file to be deleted on close: it goes when
  // the last command that has it open is done, killed or not.
  HANDLE handle = INVALID_HANDLE_VALUE;
  while (handle == INVALID_HANDLE_VALUE) {
    handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareEverything, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) break;
    const DWORD failure = GetLastError();
    if (failure != ERROR_ACCESS_DENIED && failure != ERROR_WRITE_PROTECT && failure != ERROR_SHARING_VIOLATION) {
      result.error = hostErrorOf(failure);
      return result;
    }
    // A lock file that may be read but not deleted (another user's) still takes a lock.
    handle = CreateFileW(wide.c_str(), GENERIC_READ, kShareEverything, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) break;
    const DWORD again = GetLastError();
    // One its last holder let go of cannot be opened until it is gone.
    const auto now = std::chrono::steady_clock::now();
    if ((again != ERROR_ACCESS_DENIED && again != ERROR_SHARING_VIOLATION) || now >= deadline) {
      result.error = hostErrorOf(failure);
      return result;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLockPoll, deadline - now));
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    result.error = HostError::Other;
    return result;
  }
  for (;;) {
    OVERLAPPED at{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      result.outcome = LockResult::Outcome::Held;
      result.held = std::make_unique<WindowsHeldLock>(handle);
      return result;
    }
    const DWORD failure = GetLastError();
    const bool busy = failure == ERROR_LOCK_VIOLATION || failure == ERROR_IO_PENDING;
    const auto now = std::chrono::steady_clock::now();
    if (!busy || now >= deadline) {
      // ERROR_NOT_SUPPORTED, ERROR_INVALID_FUNCTION: a file system that keeps no locks.
      result.outcome = busy ? LockResult::Outcome::Busy : LockResult::Outcome::NoLocks;
      if (!busy) result.error = hostErrorOf(failure);
      break;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLockPoll, deadline - now));
  }
  CloseHandle(handle);
  return result;
}

ByteString WindowsWholeFiles::shownName(const HostPath& path) const {
  const char drive = names_.currentDrive();
  const auto levels = names_.currentDirectory(drive);
  if (!levels) return path;
  HostPath directory{drive, ':'};
  for (const ByteString& level : *levels) directory += "\\" + level;
  if (sameLetters(path, levels->empty() ? directory + "\\" : directory)) return ".";
  directory += "\\";
  if (path.size() > directory.size() && sameLetters(ByteView(path).substr(0, directory.size()), directory)) {
    return path.substr(directory.size());
  }
  return path;
}

}  // namespace greltix
