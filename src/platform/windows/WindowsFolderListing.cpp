// SPDX-License-Identifier: MIT
#include <cwctype>
#include <optional>
#include <string>

#include "platform/FolderListing.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "platform/windows/WindowsHostFiles.h"

namespace greltix {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The final path of what the name leads to, every link followed, in the
// system's form ("\\?\C:\..."); a folder too.
std::optional<std::wstring> finalPath(const std::wstring& path) {
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  CloseHandle(handle);
  if (length == 0 || length >= final.size()) return std::nullopt;
  final.resize(length);
  return final;
}

// A final path ("\\?\C:\A\B") as its drive and levels; none for one on
// no drive letter ("\\?\UNC\SERVER\SHARE").
std::optional<DirectoryLevels> levelsOf(const std::wstring& final) {
  const std::wstring prefix = L"\\\\?\\";
  const std::wstring path = final.compare(0, prefix.size(), prefix) == 0 ? final.substr(prefix.size()) : final;
  if (path.size() < 2 || path[1] != L':' || path[0] >= 0x80 || !std::iswalpha(path[0])) return std::nullopt;
  DirectoryLevels levels{static_cast<char>(std::towupper(path[0])), {}};
  for (std::size_t start = 2; start < path.size();) {
    std::size_t end = path.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) end = path.size();
    if (end > start) levels.levels.push_back(hostOfWide(path.substr(start, end - start)));
    start = end + 1;
  }
  return levels;
}

// Names on Windows compare without regard to letter case.
bool inside(const std::wstring& folder, const std::wstring& path) {
  std::wstring prefix = folder;
  if (prefix.empty() || prefix.back() != L'\\') prefix += L'\\';
  if (path.size() <= prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::towupper(path[i]) != std::towupper(prefix[i])) return false;
  }
  return true;
}

}  // namespace

FolderListing listFolder(const HostPath& folder) {
  FolderListing listing;
  const std::wstring wideFolder = wideOfHost(folder);
  const DWORD attributes = GetFileAttributesW(wideFolder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    listing.error = hostErrorOf(GetLastError());
    return listing;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    listing.error = HostError::Other;
    return listing;
  }
  const auto real = finalPath(wideFolder);
  if (!real) {
    listing.error = hostErrorOf(GetLastError());
    return listing;
  }
  listing.folder = hostOfWide(*real);
  listing.levels = levelsOf(*real);
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((*real + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) listing.error = hostErrorOf(error);
    return listing;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = *real + L"\\" + name;
    FolderEntry entry{hostOfWide(name), hostOfWide(path)};
    DWORD kind = found.dwFileAttributes;
    std::int64_t size = static_cast<std::int64_t>((std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow);
    if ((kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      const auto target = finalPath(path);
      WIN32_FILE_ATTRIBUTE_DATA data{};
      if (!target || !GetFileAttributesExW(target->c_str(), GetFileExInfoStandard, &data)) {
        listing.leftOut.push_back({entry.name, LeftOutEntry::Kind::BrokenLink});
        continue;
      }
      kind = data.dwFileAttributes;
      size = static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
      entry.link = true;
      entry.path = hostOfWide(*target);
      entry.leadsOutside = !inside(*real, *target);
    }
    if ((kind & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
      listing.leftOut.push_back({entry.name, (kind & FILE_ATTRIBUTE_DIRECTORY) != 0 ? LeftOutEntry::Kind::Folder
                                                                                    : LeftOutEntry::Kind::Special});
      continue;
    }
    entry.size = size;
    listing.entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return listing;
}

}  // namespace greltix
