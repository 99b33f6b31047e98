// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioAssets.h"

namespace greltix::authoring {

// Finds a built-in file by its exact path and derives a media type from the path's ending. Both
// comparisons heed letter case: "/studio.js" gets the script type, while "/studio.JS" would fall
// through to application/octet-stream, as any unlisted ending does.
const StudioAsset* findStudioAsset(std::string_view path) {
  for (const StudioAsset& asset : studioAssets()) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

std::string_view assetContentType(std::string_view path) {
  const auto endsWith = [&](std::string_view ending) {
    return path.size() >= ending.size() && path.substr(path.size() - ending.size()) == ending;
  };
  if (endsWith(".html")) return "text/html; charset=utf-8";
  if (endsWith(".js")) return "text/javascript; charset=utf-8";
  if (endsWith(".css")) return "text/css; charset=utf-8";
  if (endsWith(".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace greltix::authoring
