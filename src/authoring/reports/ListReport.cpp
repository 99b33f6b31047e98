// SPDX-License-Identifier: MIT
#include "authoring/reports/ListReport.h"

#include <cstdio>

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "library/EntryFormat.h"

namespace greltix::authoring {

namespace {

// Lists a library's entries as a table with each entry's warnings under its row, or as JSON. This
// helper words the data column and tests the cut length field first, since the byte counts below
// it compare against a length. A tag cut off at the library's end belongs to no entry, so
// libraryWarnings words it for both forms. The text adds it to the total of warnings, while the
// JSON keeps it apart from the entries' own.
std::string dataText(const ListedEntry& entry) {
  if (entry.lengthCutShort) return "incomplete: the length field is cut short";
  if (entry.complete()) return "complete";
  return "incomplete: " + std::to_string(entry.available) + " of " + std::to_string(entry.dataBytes) + " bytes";
}

// The library's own warnings, beside those of its entries.
std::vector<std::string> libraryWarnings(const LibraryListing& listing) {
  // The position marks whether there is a cut tag at all; without one the list is empty, and
  // otherwise it holds one warning.
  if (!listing.cutTagPosition) return {};
  return {"the library ends inside a tag: " + quoted(listing.cutTag) + " at position " +
          std::to_string(*listing.cutTagPosition) + " holds " + std::to_string(listing.cutTag.size()) + " of the " +
          std::to_string(entryformat::kTagBytes) + " bytes of a tag, and the lookup never finds a tag cut short"};
}

}  // namespace

std::string listText(const ListResult& result) {
  const LibraryListing& listing = result.listing;
  std::string text = result.library + ": " + std::to_string(listing.entries.size()) +
                     (listing.entries.size() == 1 ? " entry" : " entries") + " in " +
                     std::to_string(listing.libraryBytes) + " bytes\n";
  std::size_t warnings = 0;
  // The gaps between the headings follow the widths in the row format below (8, 12 and 18, with 2
  // spaces between), so the two strings must change together. An empty library gets no headings.
  if (!listing.entries.empty()) text += "  position  name          kind and size       data\n";
  for (const ListedEntry& entry : listing.entries) {
    char line[200];
    // When the fields keep to their widths, 46 characters come before the data text, which leaves
    // 153 of the 199 usable ones for it and the newline. Longer fields push the columns right, and
    // a row beyond the buffer is cut, its newline first. The cast makes the position match %lld
    // whatever its own integer type is.
    std::snprintf(line, sizeof line, "  %8lld  %-12s  %-18s  %s\n", static_cast<long long>(entry.position),
                  printable(entry.name).c_str(), entry.sizeText().c_str(), dataText(entry).c_str());
    text += line;
    for (const std::string& warning : entry.warnings) text += "            warning: " + warning + "\n";
    warnings += entry.warnings.size();
  }
  for (const std::string& warning : libraryWarnings(listing)) {
    text += "  warning: " + warning + "\n";
    ++warnings;
  }
  // An empty library with nothing to warn of ends after its first line. One that holds only a cut
  // tag goes on to the count, as its warning was added above.
  if (listing.entries.empty() && warnings == 0) return text;
  text += warnings == 0 ? std::string("no warnings")
                        : std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
  return text + "\n";
}

std::string listJson(const ListResult& result) {
  const LibraryListing& listing = result.listing;
  JsonWriter json;
  json.beginObject();
  writeName(json, "library", result.library);
  json.field("bytes", listing.libraryBytes);
  json.key("entries");
  json.beginArray();
  for (const ListedEntry& entry : listing.entries) {
    // Width and height need a texture whose header is present; a colour, or a texture without a
    // header, gets null for both.
    const bool shaped = entry.kind == EntryKind::Texture && entry.header;
    json.beginObject();
    json.field("position", entry.position);
    json.field("name", printable(entry.name));
    json.field("kind", entry.kind == EntryKind::Texture ? "texture" : "colour");
    json.field("passOver", entry.passOver);
    json.field("width", shaped ? std::optional<std::int64_t>(entry.header->width()) : std::nullopt);
    json.field("height", shaped ? std::optional<std::int64_t>(entry.header->rows()) : std::nullopt);
    json.field("lengthField", entry.lengthField);
    json.field("lengthCutShort", entry.lengthCutShort);
    json.field("dataBytes", entry.dataBytes);
    json.field("available", entry.available);
    json.field("complete", entry.complete());
    json.field("insideOf", entry.insideOf);
    json.field("warnings", entry.warnings);
    json.endObject();
  }
  json.endArray();
  json.key("cutTag");
  // The tag's bytes go through printable here, and the same tag is also told in words in the
  // warnings after it.
  if (listing.cutTagPosition) {
    json.beginObject();
    json.field("position", *listing.cutTagPosition);
    json.field("bytes", printable(listing.cutTag));
    json.endObject();
  } else {
    json.null();
  }
  // Holds only the warning about the library as a whole; those of the entries are in their own
  // objects, so a reader who wants the total must add both.
  json.field("warnings", libraryWarnings(listing));
  json.endObject();
  return json.text();
}

int exitStatus(const ListResult&) { return 0; }

}  // namespace greltix::authoring
