// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib add-texture's work: a texture entry made from a rectangle of
/// a level's texture page (given, or an object texture's) or from a PNG
/// whose pixels become palette indices by their colours, checked against
/// what greltix will do with it (its item's other entry, an earlier place
/// with the same block, holes where index 0 is not drawn), and added to the
/// library (entries/LibraryEdit), which is written whole as a new file
/// renamed into place. An objection stops the write unless forced; a
/// refusal stops it always. A dry run does all of it but the write: it says
/// every warning, and whether the write would go ahead.

#include <cstdint>
#include <optional>
#include <string>

#include "authoring/commandline/Warnings.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/tasks/Addition.h"
#include "patch/LevelFormat.h"
#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

/// A row wider than a level's row is never found in one.
inline constexpr int kLargestTextureWidth = levelformat::kRowBytes;

struct AddTextureRequest {
  std::string library;  ///< as given
  ByteString name;
  /// From a level: --from LEVEL and either the rectangle or --object-texture I.
  std::optional<std::string> from;
  std::optional<Rectangle> area;
  std::optional<std::int64_t> objectTexture;
  /// From an image: --image FILE.png, read against --level LEVEL's palette
  /// (--palette N: the one at that position) or grey levels.
  std::optional<std::string> image;
  /// The image's bytes, when they come with the request (an upload) rather than from the file named.
  std::optional<ByteString> imageBytes;
  std::optional<std::string> level;
  std::optional<std::int64_t> palettePosition;
  std::optional<ByteString> like;  ///< --like NAME
  bool nearest = false;
  bool replace = false;
  bool force = false;
  bool dryRun = false;  ///< --dry-run: everything but the write
};

struct AddTextureResult {
  Addition addition;
  int width = 0, height = 0;
  std::int64_t dataBytes = 0;  ///< the header and the rows
  /// Where the block came from, as the report says it ("LEVEL1.PHD page 0 x 8 y 16").
  std::string source;
  /// From a level: the level, the page place and the object texture (if one named it).
  std::optional<std::string> level;
  std::optional<Rectangle> area;
  std::optional<std::int64_t> objectTexture;
  /// From an image: the image, and the level whose palette it was read against (none: grey levels).
  std::optional<std::string> image;
  std::optional<std::string> paletteLevel;
  std::string matching;  ///< how an image's colours became the bytes, when they were matched by colour
  bool dryRun = false;
  std::int64_t objections = 0;  ///< the warnings that stop the write unless forced
  bool wouldWrite = false;      ///< a dry run's write would go ahead: nothing objected, or forced
};

AddTextureResult addTexture(const AddTextureRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
