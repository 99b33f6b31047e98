// SPDX-License-Identifier: MIT
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace greltix::test {

// Makes a directory with mkdtemp and removes it in the destructor; the other methods join their
// relative paths to path_, which is set only once mkdtemp has succeeded. Trouble in writeFile and
// readFile is recorded as a test failure and the test goes on, while a directory or mode that
// cannot be set throws.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "greltix-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form reports instead of throwing; an exception leaving a destructor would end
  // the whole test run.
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::writeFile(const std::string& relative, ByteView bytes) const {
  const std::filesystem::path target = path_ / relative;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also sees a write that fails only then.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << target;
}

ByteString TempDir::readFile(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << (path_ / relative);
    return {};
  }
  return ByteString(std::istreambuf_iterator<char>(in), {});
}

bool TempDir::contains(const std::string& relative) const {
  std::error_code error;
  // Does not follow links, so a dangling symbolic link counts as contained.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / relative, error));
}

void TempDir::makeDirectory(const std::string& relative) const {
  std::filesystem::create_directories(path_ / relative);
}

void TempDir::setMode(const std::string& relative, std::filesystem::perms mode) const {
  std::filesystem::permissions(path_ / relative, mode, std::filesystem::perm_options::replace);
}

void TempDir::openToEveryone() const {
  using std::filesystem::perms;
  std::filesystem::permissions(
      path_, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
      std::filesystem::perm_options::replace);
}

std::vector<std::string> TempDir::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    std::string name = std::filesystem::relative(entry.path(), path_).string();
    // Added before sorting, so the slash takes part in the order.
    if (entry.is_directory()) name += '/';
    names.push_back(std::move(name));
  }
  // Directory iteration has no promised order; sorting makes listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace greltix::test
