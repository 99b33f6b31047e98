// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioEndpoints.h"

#include "authoring/studio/FolderOverview.h"
#include "authoring/studio/LevelOverview.h"
#include "authoring/studio/LibraryEntries.h"
#include "authoring/studio/PageImage.h"
#include "authoring/studio/RequestFields.h"
#include "authoring/studio/RoomsEndpoint.h"
#include "authoring/studio/StudioRefusal.h"
#include "authoring/studio/TextureCard.h"
#include "authoring/studio/UploadCheck.h"

namespace greltix::authoring {

namespace {

// A page number and a texture index never reach these in a level.
constexpr std::int64_t kLargestPage = 32767;
constexpr std::int64_t kLargestIndex = 0xFFFFFF;

StudioAnswer folder(const StudioRequest&, StudioContext& context) {
  return jsonAnswer(folderOverviewJson(folderOverview(context.folder)));
}

StudioAnswer level(const StudioRequest& request, StudioContext& context) {
  return jsonAnswer(
      levelOverviewJson(*context.overviews.of(context.folder.read(request.parameter("name"), ServedKind::Level))));
}

StudioAnswer page(const StudioRequest& request, StudioContext& context) {
  const ServedRead file = context.folder.read(request.parameter("level"), ServedKind::Level);
  const std::int64_t number = request.number("page", 0, kLargestPage);
  return {200, "image/png", pageImage(*context.overviews.of(file), file.bytes, number), {}};
}

StudioAnswer texture(const StudioRequest& request, StudioContext& context) {
  const ServedRead file = context.folder.read(request.parameter("level"), ServedKind::Level);
  const auto kind = textureKindOf(request.parameter("kind"));
  if (!kind) throw StudioRefusal(400, "the parameter \"kind\" must be \"object\" or \"sprite\"");
  const std::int64_t index = request.number("index", 0, kLargestIndex);
  return jsonAnswer(textureCardJson(textureCard(*context.overviews.of(file), *kind, index)));
}

StudioAnswer library(const StudioRequest& request, StudioContext& context) {
  return jsonAnswer(
      libraryEntriesJson(libraryEntries(context.folder.read(request.parameter("name"), ServedKind::Library))));
}

// An upload as form data: the part "request", a JSON object {"kind": "image"
// or "level", "level": a level of the folder whose palette judges an image},
// and the part "file", the file itself.
StudioAnswer checkUploadAnswer(const StudioRequest& request, StudioContext& context) {
  const RequestFields fields(request.part("request").content, {"kind", "level"});
  const auto kind = uploadKindOf(fields.requiredText("kind"));
  if (!kind) throw StudioRefusal(400, "the field \"kind\" must be \"image\" or \"level\"");
  const UploadedPart& file = request.part("file");
  std::optional<LevelOverview> palette;
  if (const auto levelName = fields.text("level")) {
    if (*kind != UploadKind::Image) throw StudioRefusal(400, "only an image is judged against a level's palette");
    palette = levelOverview(context.folder.read(*levelName, ServedKind::Level));
  }
  return jsonAnswer(uploadCheckJson(checkUpload(*kind, file.fileName, file.content, palette ? &*palette : nullptr)));
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/api/folder", EndpointAccess::Reads, "folder", folder},
    {"GET", "/api/level", EndpointAccess::Reads, "level", level},
    {"GET", "/api/page.png", EndpointAccess::Reads, "", page},
    {"GET", "/api/texture", EndpointAccess::Reads, "texture", texture},
    {"GET", "/api/library", EndpointAccess::Reads, "library", library},
    {"GET", "/api/rooms", EndpointAccess::Reads, "rooms", roomsAnswer},
    // A POST, so the guard asks for the page's origin and token; it writes nothing, so it reads alongside.
    {"POST", "/api/check-upload", EndpointAccess::Reads, "upload-check", checkUploadAnswer},
};

}  // namespace

std::span<const Endpoint> studioEndpoints() { return kEndpoints; }

}  // namespace greltix::authoring
