#pragma once
/// The tool's own access to files on disk, all of it here. Levels and
/// libraries are read whole, once, and levels are never opened for writing.
/// A library grows only by appending; a library that must change otherwise
/// is written as a new file next to it and renamed into place. Every failure
/// is a ToolError that names the file.

#include <cstdint>
#include <string>

#include "platform/Bytes.h"

namespace greltix::authoring {

/// Positions are signed 32-bit in the program, so no file may be longer.
inline constexpr std::int64_t kLargestFile = 0x7FFFFFFE;

/// The whole file, opened for reading only.
ByteString readWholeFile(const std::string& path);
bool fileExists(const std::string& path);
/// Appends to the end of the file, creating it when it does not exist.
void appendToFile(const std::string& path, ByteView bytes);
/// Writes the bytes as a new file beside path, then renames it over path,
/// keeping path's permissions.
void replaceFile(const std::string& path, ByteView bytes);
/// Creates or overwrites a file of the tool's output (an image, a copy).
void writeOutputFile(const std::string& path, ByteView bytes);
/// Whether the two names lead to one existing file.
bool sameFile(const std::string& first, const std::string& second);

}  // namespace greltix::authoring
