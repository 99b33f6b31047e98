/*
 * Reads and writes whole files and turns each failure it reports into a ToolError that begins with
 * the path. Appending, replacing and plain output share one write routine and differ in the open
 * mode and the target name. Replacing writes a complete new file first and only then renames it
 * over the old one.
 */
#include "authoring/ToolFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "authoring/CommandErrors.h"

namespace greltix::authoring {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw ToolError(path + ": " + what);
}

void writeWhole(const std::string& path, ByteView bytes, std::ios::openmode mode, const char* doing) {
  // Cleared so that a stale value from an earlier call is not reported as the cause; if it stays
  // 0, the message says "unknown error".
  errno = 0;
  std::ofstream file(path, std::ios::binary | mode);
  if (!file) fail(path, std::string("cannot be opened for ") + doing + ": " + reason(errno));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may fail only when they are pushed out, so the state is checked after the flush
  // and again after the close, whose failure the destructor would swallow.
  file.flush();
  if (!file) fail(path, std::string("writing failed: ") + reason(errno));
  file.close();
  if (!file) fail(path, std::string("closing failed: ") + reason(errno));
}

}  // namespace

ByteString readWholeFile(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) fail(path, "no such file");
  if (fs::is_directory(status)) fail(path, "is a directory, not a file");
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) fail(path, "cannot be read: " + reason(errno));
  ByteString bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) fail(path, "reading failed: " + reason(errno));
  // A file of exactly 2147483646 bytes still passes.
  if (static_cast<std::int64_t>(bytes.size()) > kLargestFile) {
    fail(path, "is too large: positions beyond 2147483646 cannot be reached");
  }
  return bytes;
}

bool fileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::status(path, error));
}

void appendToFile(const std::string& path, ByteView bytes) {
  writeWhole(path, bytes, std::ios::app, "appending");
}

void replaceFile(const std::string& path, ByteView bytes) {
  std::string fresh = path + ".new";
  // Tries path.new, then path.new1, path.new2 and so on, so a file already lying there is not
  // overwritten.
  for (int n = 1; fileExists(fresh); ++n) fresh = path + ".new" + std::to_string(n);
  // A failed write throws here, before the rename, and leaves path as it was.
  writeWhole(fresh, bytes, std::ios::trunc, "writing");
  std::error_code error;
  const fs::perms mode = fs::status(path, error).permissions();
  if (!error) fs::permissions(fresh, mode, fs::perm_options::replace, error);
  // Sets error afresh, so a failure to copy the permissions does not stop the replacement.
  fs::rename(fresh, path, error);
  if (error) {
    // A separate code, so that error still holds the reason for the failed rename.
    std::error_code ignored;
    fs::remove(fresh, ignored);
    fail(path, "cannot be replaced by the new file " + fresh + ": " + error.message());
  }
}

void writeOutputFile(const std::string& path, ByteView bytes) {
  writeWhole(path, bytes, std::ios::trunc, "writing");
}

bool sameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  // Names that cannot be compared, such as two missing files, count as different and raise no
  // error.
  return fs::equivalent(first, second, error) && !error;
}

}  // namespace greltix::authoring
