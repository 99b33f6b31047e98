// SPDX-License-Identifier: MIT
#include "authoring/studio/FolderOverview.h"

#include "authoring/commandline/JsonWriter.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/levels/LevelPages.h"
#include "level/Tr1Format.h"
#include "platform/LittleEndian.h"

namespace greltix::authoring {

namespace {

// Lists the served folder for the studio's first view, as a value and then as JSON. folderOverview
// walks the folder's files once and sorts them by kind, opening levels and libraries to look
// inside but taking images as listed. folderOverviewJson works from that value alone and reads no
// file. Both rely on the file's kind to decide which facts apply.
void writeFile(JsonWriter& json, const ServedFile& file) {
  json.key("name");
  json.string(file.name);
  json.key("bytes");
  json.number(file.bytes);
  // An image has no name or use in greltix, so its object ends after the size.
  if (file.kind == ServedKind::Image) return;
  json.key("greltixName");
  json.textOrNull(file.greltixName.value_or(""));
  // One field serves both kinds, and the key says which question it answers: whether greltix finds
  // the level, or whether its run uses the library.
  json.key(file.kind == ServedKind::Level ? "greltixFindsIt" : "greltixUses");
  json.boolean(file.greltixFindsIt);
}

}  // namespace

FolderOverview folderOverview(const ServedFolder& folder) {
  FolderOverview overview;
  overview.folder = folder.shown();
  for (const ServedFile& file : folder.files()) {
    switch (file.kind) {
      case ServedKind::Level: {
        const ServedRead read = folder.read(file.name, ServedKind::Level);
        FolderOverview::Level level{file, std::nullopt, false, std::nullopt};
        // A file too short for four bytes gives no word: the version stays empty and tombRaider1
        // false, yet the level is still listed.
        if (const auto word = littleEndianAt(read.bytes, 0, 4)) {
          level.version = *word;
          level.tombRaider1 = *word == tr1format::kVersion;
        }
        level.pages = LevelPages(read.name, read.bytes).announcedPages();
        overview.levels.push_back(std::move(level));
        break;
      }
      case ServedKind::Library: {
        const ServedRead read = folder.read(file.name, ServedKind::Library);
        const LibraryListing listing = listLibrary(read.bytes);
        // The listing is made once and serves both the entry count and the check. A file that is
        // no library is still listed, with the reason as its problem.
        overview.libraries.push_back(
            {file, static_cast<std::int64_t>(listing.entries.size()), notALibrary(read.bytes, listing, read.name)});
        break;
      }
      case ServedKind::Image: overview.images.push_back(file); break;
    }
  }
  return overview;
}

std::string folderOverviewJson(const FolderOverview& overview) {
  JsonWriter json;
  json.beginObject();
  json.key("folder");
  json.string(overview.folder);
  json.key("levels");
  json.beginArray();
  for (const FolderOverview::Level& level : overview.levels) {
    json.beginObject();
    writeFile(json, level.file);
    json.key("version");
    // Widened to 64 bits so that a version word with its top bit set, such as 0x80000000, stays
    // positive.
    json.numberOrNull(level.version ? std::optional<std::int64_t>(*level.version) : std::nullopt);
    json.key("tombRaider1");
    json.boolean(level.tombRaider1);
    json.key("pages");
    json.numberOrNull(level.pages);
    json.endObject();
  }
  json.endArray();
  json.key("libraries");
  json.beginArray();
  for (const FolderOverview::Library& library : overview.libraries) {
    json.beginObject();
    writeFile(json, library.file);
    json.key("entries");
    json.number(library.entries);
    json.key("problem");
    // No problem is passed on as an empty text, as is a missing greltix name above.
    json.textOrNull(library.problem.value_or(""));
    json.endObject();
  }
  json.endArray();
  json.key("images");
  json.beginArray();
  for (const ServedFile& image : overview.images) {
    json.beginObject();
    writeFile(json, image);
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
