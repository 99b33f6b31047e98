// SPDX-License-Identifier: MIT
#include "authoring/studio/LibraryEntries.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/entries/NotALibrary.h"

namespace greltix::authoring {

// Lists the entries of a library's bytes, then has notALibrary judge the bytes together with that
// listing, which is why the problem is filled in second. A file with a problem still keeps its
// listing. The JSON function reads nothing from the file again: it writes the finished value,
// entries in the listing's order.
LibraryEntries libraryEntries(const ServedRead& file) {
  LibraryEntries entries{file.name, listLibrary(file.bytes), std::nullopt};
  entries.problem = notALibrary(file.bytes, entries.listing, file.name);
  return entries;
}

std::string libraryEntriesJson(const LibraryEntries& entries) {
  const LibraryListing& listing = entries.listing;
  JsonWriter json;
  json.beginObject();
  json.key("name");
  json.string(entries.name);
  json.key("bytes");
  json.number(listing.libraryBytes);
  json.key("problem");
  json.textOrNull(entries.problem.value_or(""));
  json.key("entries");
  json.beginArray();
  for (const ListedEntry& entry : listing.entries) {
    json.beginObject();
    json.key("position");
    json.number(entry.position);
    writeName(json, "name", entry.name);
    json.key("kind");
    // Every kind but Texture is written as "colour", so a further kind would need its own word
    // here.
    json.string(entry.kind == EntryKind::Texture ? "texture" : "colour");
    json.key("size");
    json.string(entry.sizeText());
    // Width and rows come from the header, which must be there before it is read. A colour, or a
    // texture without a header, gets null for both, so the keys stand in every entry.
    const bool shaped = entry.kind == EntryKind::Texture && entry.header;
    json.key("width");
    json.numberOrNull(shaped ? std::optional<std::int64_t>(entry.header->width()) : std::nullopt);
    json.key("rows");
    json.numberOrNull(shaped ? std::optional<std::int64_t>(entry.header->rows()) : std::nullopt);
    json.key("dataBytes");
    json.number(entry.dataBytes);
    json.key("complete");
    json.boolean(entry.complete());
    json.key("passOver");
    json.boolean(entry.passOver);
    json.key("insideOf");
    json.numberOrNull(entry.insideOf);
    json.key("warnings");
    json.strings(entry.warnings);
    json.endObject();
  }
  json.endArray();
  json.key("cutTagPosition");
  json.numberOrNull(listing.cutTagPosition);
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
