// SPDX-License-Identifier: MIT
#pragma once
/// What the studio says of a file an author uploads, before anything is
/// done with it. An image must be a PNG that decodes, at most 256 pixels
/// wide and 4096 high (a texture row is never wider; add-texture reads no
/// taller); with a level of the folder named, it is judged against that
/// level's palette: how many opaque pixels, and how many colours, the
/// palette does not hold, and how many pixels are partly transparent. A
/// level must be a Tomb Raider 1 level that the reader reads to its end.
/// Anything else is refused (400) with the decoder's or the reader's own
/// reason. Nothing is ever written: the answer of POST /api/check-upload,
/// and the first step of every upload the studio takes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/images/OffPaletteCount.h"
#include "authoring/studio/LevelOverview.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

inline constexpr int kLargestUploadWidth = 256;
inline constexpr int kLargestUploadHeight = 4096;

enum class UploadKind { Image, Level };

struct UploadCheck {
  UploadKind kind = UploadKind::Image;
  std::string fileName;  ///< as the browser named it
  std::int64_t bytes = 0;
  // An image:
  int width = 0, height = 0;
  bool indexed = false;
  std::optional<std::string> paletteOf;  ///< the level whose palette judged it
  std::optional<OffPaletteCount> offPalette;
  std::size_t partlyTransparent = 0;
  // A level:
  std::optional<std::uint32_t> version;
  std::optional<std::int64_t> pages;
  std::int64_t objectTextures = 0, spriteTextures = 0;
  std::vector<std::string> warnings;
};

/// The check; `palette`, when given, is the level an image is judged against.
UploadCheck checkUpload(UploadKind kind, const std::string& fileName, ByteView bytes, const LevelOverview* palette);
std::string uploadCheckJson(const UploadCheck& check);

/// "image" or "level", as the API names them; nullopt for another word.
std::optional<UploadKind> uploadKindOf(std::string_view word);

}  // namespace greltix::authoring
