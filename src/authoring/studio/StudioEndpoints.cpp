// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioEndpoints.h"

#include "authoring/commandline/SetOptions.h"
#include "authoring/reports/SetsReport.h"
#include "authoring/studio/Downloads.h"
#include "authoring/studio/FolderOverview.h"
#include "authoring/studio/LevelOverview.h"
#include "authoring/studio/LibraryEdits.h"
#include "authoring/studio/LibraryEntries.h"
#include "authoring/studio/PageImage.h"
#include "authoring/studio/RequestFields.h"
#include "authoring/studio/RoomsEndpoint.h"
#include "authoring/studio/StudioRefusal.h"
#include "authoring/studio/TextureCard.h"
#include "authoring/studio/TextureCoverage.h"
#include "authoring/studio/TexturePlaces.h"
#include "authoring/studio/UploadCheck.h"
#include "authoring/tasks/SetsTask.h"

namespace greltix::authoring {

namespace {

// A page number and a texture index never reach these in a level.
constexpr std::int64_t kLargestPage = 32767;
// In decimal 16777215, which is how the refusal of a larger index spells it.
constexpr std::int64_t kLargestIndex = 0xFFFFFF;

// Takes nothing from the request, and lists the folder anew each time.
StudioAnswer folder(const StudioRequest&, StudioContext& context) {
  return jsonAnswer(folderOverviewJson(folderOverview(context.folder)));
}

// The file is read again for each request, even when its overview may be at hand, since the
// overviews are asked with the bytes just read.
StudioAnswer level(const StudioRequest& request, StudioContext& context) {
  return jsonAnswer(
      levelOverviewJson(*context.overviews.of(context.folder.read(request.parameter("name"), ServedKind::Level))));
}

// The level is read before the page number is parsed, so an unknown level answers 404 even when
// the number is bad as well. The same order holds for the index in the texture, coverage and
// places answers.
StudioAnswer page(const StudioRequest& request, StudioContext& context) {
  const ServedRead file = context.folder.read(request.parameter("level"), ServedKind::Level);
  const std::int64_t number = request.number("page", 0, kLargestPage);
  // The overview and the bytes come from the same read, so they describe the same version of the
  // file.
  return {200, "image/png", pageImage(*context.overviews.of(file), file.bytes, number), {}};
}

StudioAnswer texture(const StudioRequest& request, StudioContext& context) {
  const ServedRead file = context.folder.read(request.parameter("level"), ServedKind::Level);
  const auto kind = textureKindOf(request.parameter("kind"));
  // Refused before the index is looked at; the message names both accepted words so that the page
  // can show it as it is.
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
  // Stays empty when no level is named, and checkUpload is then given a null pointer in its place.
  std::optional<LevelOverview> palette;
  if (const auto levelName = fields.text("level")) {
    // Comes before the read, so a level upload that names a palette level is refused whether or
    // not that level exists.
    if (*kind != UploadKind::Image) throw StudioRefusal(400, "only an image is judged against a level's palette");
    palette = levelOverview(context.folder.read(*levelName, ServedKind::Level));
  }
  // The pointer leads to the local palette above, which outlives the call; the result is rendered
  // to text before the function returns.
  return jsonAnswer(uploadCheckJson(checkUpload(*kind, file.fileName, file.content, palette ? &*palette : nullptr)));
}

StudioAnswer sets(const StudioRequest&, StudioContext&) { return jsonAnswer(setsJson(listSets({}))); }

// Turns the text of the parameter "set", such as "/T", into a set's id. A missing parameter is
// refused by parameter() with its own message, an unknown one here.
ModificationSetId setOf(const StudioRequest& request) {
  const auto set = setOption(request.parameter("set"));
  if (!set) throw StudioRefusal(400, "the parameter \"set\" must be one of /T, /P, /S, /L and /G");
  return *set;
}

// Both files are read before the set and the index are checked, so a missing file is reported
// ahead of a bad set.
StudioAnswer coverage(const StudioRequest& request, StudioContext& context) {
  const ServedRead level = context.folder.read(request.parameter("level"), ServedKind::Level);
  const ServedRead library = context.folder.read(request.parameter("library"), ServedKind::Library);
  const ModificationSetId set = setOf(request);
  const std::int64_t index = request.number("index", 0, kLargestIndex);
  // The overview is worked out for this request alone, not taken from context.overviews. As a
  // temporary it lives until the whole expression ends, by which time the JSON text is made.
  return jsonAnswer(
      textureCoverageJson(textureCoverage(levelOverview(level), level.bytes, library.name, library.bytes, set, index)));
}

// Hands over the folder besides the level, so the work on the places can go beyond the one file
// read here.
StudioAnswer places(const StudioRequest& request, StudioContext& context) {
  const ServedRead level = context.folder.read(request.parameter("level"), ServedKind::Level);
  const std::int64_t index = request.number("index", 0, kLargestIndex);
  return jsonAnswer(texturePlacesJson(texturePlaces(levelOverview(level), level.bytes, index, context.folder)));
}

// The router compares paths whole and lets a GET row answer HEAD too. It keeps the last row that
// fits, so a method and path must stand here only once. A row marked Reads runs alongside others
// and its function must not write to the folder; one that does belongs under Changes, which runs
// alone. The rows that answer with a PNG leave the schema empty.
constexpr Endpoint kEndpoints[] = {
    {"GET", "/api/folder", EndpointAccess::Reads, "studio-folder", folder},
    {"GET", "/api/level", EndpointAccess::Reads, "studio-level", level},
    {"GET", "/api/page.png", EndpointAccess::Reads, "", page},
    {"GET", "/api/texture", EndpointAccess::Reads, "studio-texture", texture},
    {"GET", "/api/library", EndpointAccess::Reads, "studio-library", library},
    {"GET", "/api/rooms", EndpointAccess::Reads, "studio-rooms", roomsAnswer},
    // A POST, so the guard asks for the page's origin and token; it writes nothing, so it reads alongside.
    {"POST", "/api/check-upload", EndpointAccess::Reads, "studio-upload-check", checkUploadAnswer},
    {"GET", "/api/sets", EndpointAccess::Reads, "sets", sets},
    {"GET", "/api/coverage", EndpointAccess::Reads, "studio-coverage", coverage},
    {"GET", "/api/places", EndpointAccess::Reads, "studio-places", places},
    {"GET", "/api/download/page.png", EndpointAccess::Reads, "", downloadPageAnswer},
    {"GET", "/api/download/texture.png", EndpointAccess::Reads, "", downloadTextureAnswer},
    {"GET", "/api/download/entry.png", EndpointAccess::Reads, "", downloadEntryAnswer},
    {"POST", "/api/cut-texture", EndpointAccess::Changes, "add-texture", cutTextureAnswer},
    {"POST", "/api/paint-texture", EndpointAccess::Changes, "add-texture", paintTextureAnswer},
    {"POST", "/api/remove-entry", EndpointAccess::Changes, "remove", removeEntryAnswer},
    {"POST", "/api/rename-entry", EndpointAccess::Changes, "rename", renameEntryAnswer},
};

}  // namespace

// The table is static, so the span stays valid for as long as the program runs.
std::span<const Endpoint> studioEndpoints() { return kEndpoints; }

}  // namespace greltix::authoring
