// SPDX-License-Identifier: MIT
#pragma once
/// What the studio shows of its folder first: each level with its version
/// word and the page count its header announces, each library with how
/// many entries list finds in it (or why it is no library), and the images;
/// each under its own name; a level with the name greltix would be given
/// for it and whether greltix then finds it, a library with whether
/// greltix's own run takes it for its user.mod. As a value, and as the JSON
/// of GET /api/folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/studio/ServedFolder.h"

namespace greltix::authoring {

struct FolderOverview {
  struct Level {
    ServedFile file;
    std::optional<std::uint32_t> version;  ///< the first 32-bit word
    bool tombRaider1 = false;              ///< the version word is Tomb Raider 1's
    std::optional<std::int64_t> pages;     ///< as the header announces them, when the file holds them
  };
  struct Library {
    ServedFile file;
    std::int64_t entries = 0;
    std::optional<std::string> problem;  ///< why the file is no patch library
  };

  std::string folder;
  std::vector<Level> levels;
  std::vector<Library> libraries;
  std::vector<ServedFile> images;
};

FolderOverview folderOverview(const ServedFolder& folder);
std::string folderOverviewJson(const FolderOverview& overview);

}  // namespace greltix::authoring
