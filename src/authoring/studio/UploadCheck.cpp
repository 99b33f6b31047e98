// SPDX-License-Identifier: MIT
#include "authoring/studio/UploadCheck.h"

#include <variant>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/images/HoleMapping.h"
#include "authoring/images/PngImage.h"
#include "authoring/studio/StudioRefusal.h"

namespace greltix::authoring {

namespace {

// Judges an uploaded file and gathers what the studio says of it, refusing with a 400 whatever is
// empty or cannot be read as its kind. checkUpload fills what both kinds share and passes the same
// UploadCheck on to checkImage or checkLevel, which add their own part. The file's name must be
// settled before either runs, since their refusals name the file by it. uploadCheckJson turns the
// result into text and writes only the keys of the kind that was checked.
void checkImage(UploadCheck& check, ByteView bytes, const LevelOverview* palette) {
  if (!startsLikePng(bytes)) throw StudioRefusal(400, check.fileName + " is not a PNG image");
  auto decoded = decodePng(bytes, kLargestUploadWidth, kLargestUploadHeight);
  if (const auto* problem = std::get_if<std::string>(&decoded)) {
    throw StudioRefusal(400, check.fileName + " cannot be read as a PNG image: " + *problem);
  }
  const DecodedImage& image = std::get<DecodedImage>(decoded);
  check.width = image.width;
  check.height = image.height;
  check.indexed = image.indexed;
  if (palette == nullptr) return;
  // A level named without a palette refuses the upload, so an empty paletteOf in a finished check
  // means that no level was given.
  if (!palette->palette)
    throw StudioRefusal(400, palette->name + " has no palette to judge the image by: " + palette->level.reason);
  check.paletteOf = palette->name;
  auto colours = coloursWithHoles(image);
  // One partly transparent pixel is enough to leave no set of colours to count. offPalette then
  // stays empty and becomes null in the JSON, as it does when no level was named; paletteOf tells
  // the two cases apart.
  if (const auto* partly = std::get_if<SeeThroughPixel>(&colours)) {
    check.partlyTransparent = partly->count;
    return;
  }
  check.offPalette = countOffPalette(std::get<ImageColours>(colours), *palette->palette);
}

void checkLevel(UploadCheck& check, ByteView bytes) {
  const Tr1Level level = readTr1Level(bytes, Tr1Hint{check.fileName});
  // The reader's reason completes the sentence begun by the file name, so it has to read well
  // after "is".
  if (!level.tr1) throw StudioRefusal(400, check.fileName + " is " + level.reason);
  check.version = level.version;
  check.pages = level.texturePages;
  check.objectTextures = static_cast<std::int64_t>(level.texturing.objectTextures.size());
  check.spriteTextures = static_cast<std::int64_t>(level.texturing.spriteTextures.size());
  check.warnings = level.warnings;
}

}  // namespace

std::optional<UploadKind> uploadKindOf(std::string_view word) {
  if (word == "image") return UploadKind::Image;
  if (word == "level") return UploadKind::Level;
  return std::nullopt;
}

UploadCheck checkUpload(UploadKind kind, const std::string& fileName, ByteView bytes, const LevelOverview* palette) {
  UploadCheck check;
  check.kind = kind;
  check.fileName = fileName.empty() ? std::string("the upload") : fileName;
  check.bytes = static_cast<std::int64_t>(bytes.size());
  if (bytes.empty()) throw StudioRefusal(400, check.fileName + " is empty");
  if (kind == UploadKind::Image) {
    checkImage(check, bytes, palette);
  } else {
    checkLevel(check, bytes);
  }
  return check;
}

std::string uploadCheckJson(const UploadCheck& check) {
  JsonWriter json;
  json.beginObject();
  json.key("kind");
  json.string(check.kind == UploadKind::Image ? "image" : "level");
  json.key("fileName");
  json.string(check.fileName);
  json.key("bytes");
  json.number(check.bytes);
  if (check.kind == UploadKind::Image) {
    json.key("width");
    json.number(check.width);
    json.key("height");
    json.number(check.height);
    json.key("indexed");
    json.boolean(check.indexed);
    json.key("paletteOf");
    json.textOrNull(check.paletteOf.value_or(""));
    json.key("offPalette");
    if (check.offPalette) {
      json.beginObject();
      json.key("pixels");
      json.number(static_cast<std::int64_t>(check.offPalette->pixels));
      json.key("colours");
      json.number(static_cast<std::int64_t>(check.offPalette->colours));
      json.endObject();
    } else {
      json.null();
    }
    json.key("partlyTransparent");
    json.number(static_cast<std::int64_t>(check.partlyTransparent));
  } else {
    json.key("version");
    // The version is rewrapped because the writer takes an optional 64-bit number; a 32-bit
    // unsigned value fits in it whole.
    json.numberOrNull(check.version ? std::optional<std::int64_t>(*check.version) : std::nullopt);
    json.key("pages");
    json.numberOrNull(check.pages);
    json.key("objectTextures");
    json.number(check.objectTextures);
    json.key("spriteTextures");
    json.number(check.spriteTextures);
    json.key("warnings");
    json.strings(check.warnings);
  }
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
