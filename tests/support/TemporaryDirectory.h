#pragma once
// A fresh directory under the system's temporary directory (mkdtemp), removed
// with everything in it when the object goes.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace greltix::test {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "greltix-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  /// A file with these bytes, or a directory when relative ends with '/'.
  void add(const std::string& relative, const std::string& bytes = {}) const {
    if (!relative.empty() && relative.back() == '/') {
      std::filesystem::create_directories(path_ / relative);
      return;
    }
    std::ofstream out(path_ / relative, std::ios::binary);
    out << bytes;
  }

  /// The bytes of a file.
  std::string read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  /// The names in a directory (relative to this one), sorted.
  std::vector<std::string> names(const std::string& relative = {}) const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / relative)) {
      out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace greltix::test
