// SPDX-License-Identifier: MIT
#pragma once
/// The studio's page, its script, its stylesheet and its icon, built into
/// the program from the files of src/authoring/studio/page/ (a build step
/// turns them into a C++ source): nothing is fetched and nothing needs to
/// stand beside the program.

#include <span>
#include <string_view>

namespace greltix::authoring {

struct StudioAsset {
  std::string_view path;  ///< "/index.html", "/studio.js", ...
  std::string_view bytes;
};

std::span<const StudioAsset> studioAssets();

/// The asset of a path, or null.
const StudioAsset* findStudioAsset(std::string_view path);
/// The media type its name's ending gives.
std::string_view assetContentType(std::string_view path);

}  // namespace greltix::authoring
