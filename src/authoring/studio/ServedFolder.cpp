// SPDX-License-Identifier: MIT
#include "authoring/studio/ServedFolder.h"

#include <algorithm>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/files/GreltixNames.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/studio/ClientFileName.h"
#include "authoring/studio/StudioRefusal.h"
#include "platform/DirectoryLookup.h"
#include "platform/FolderListing.h"
#include "run/StartUp.h"

namespace greltix::authoring {

namespace {

// Sorts the files of one folder into levels, libraries and images by their endings, lists them,
// and finds, reads or vets one by the name a client gives. Each lookup works on a listing taken
// afresh during the call, so a file added or removed since the last request is seen. The client's
// name is checked before the folder is touched, and a link leading outside is refused before its
// file is opened. Failures leave as a StudioRefusal carrying the HTTP status, so callers need no
// error path of their own.
bool endsWith(std::string_view name, std::string_view ending) {
  // At least one character must stand before the ending: a file named just ".PHD" is no level.
  if (name.size() <= ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  // Only the name is upper-cased, and only its ASCII letters, so the ending passed in must already
  // be in upper case.
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b; });
}

FolderListing listed(const HostPath& folder, const std::string& shown) {
  FolderListing listing = listFolder(folder);
  if (listing.error != HostError::None) {
    throw StudioRefusal(500, shown + ": the folder cannot be read: " + hostErrorText(listing.error));
  }
  return listing;
}

// Keeps the listing's order and length, so entry i here and entry i of the listing are the same
// file; files() relies on that.
std::vector<HostEntry> hostEntries(const FolderListing& listing) {
  std::vector<HostEntry> entries;
  for (const FolderEntry& entry : listing.entries) entries.push_back({entry.name, {}, entry.path});
  return entries;
}

}  // namespace

std::optional<ServedKind> servedKindOf(std::string_view name) {
  if (endsWith(name, ".PHD") || endsWith(name, ".TUB")) return ServedKind::Level;
  if (endsWith(name, ".MOD")) return ServedKind::Library;
  if (endsWith(name, ".PNG")) return ServedKind::Image;
  return std::nullopt;
}

std::string_view servedKindText(ServedKind kind) {
  switch (kind) {
    case ServedKind::Level: return "level";
    case ServedKind::Library: return "library";
    case ServedKind::Image: return "image";
  }
  return "file";
}

ServedFolder::ServedFolder(HostPath folder, std::string shown, WholeFiles& files)
    : folder_(std::move(folder)), shown_(std::move(shown)), host_(files) {}

std::vector<ServedFile> ServedFolder::files() const {
  const FolderListing listing = listed(folder_, shown_);
  const std::vector<HostEntry> entries = hostEntries(listing);
  std::vector<ServedFile> files;
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    const FolderEntry& entry = listing.entries[i];
    const auto kind = servedKindOf(entry.name);
    // The index i still counts skipped files, which stay among the entries: they can win greltix's
    // lookup even though they are not shown.
    if (!kind || entry.leadsOutside || clientNameRefusal(entry.name)) continue;
    ServedFile file{*kind, entry.name, entry.size, std::nullopt, false};
    const auto folded = foldLevel(entry.name, true, Wildcards::Refused);
    if (*kind != ServedKind::Image && folded && !blankInName(entry.name)) {
      file.greltixName = *folded;
      // greltix upper-cases a level's name; it opens its library as user.mod.
      const NameLevel asGiven =
          *kind == ServedKind::Level
              ? NameLevel{*folded, *folded}
              : NameLevel{*foldLevel(kLibraryName, true, Wildcards::Refused), ByteString(kLibraryName)};
      // Comparing addresses tells whether the lookup lands on this very file, not merely on one of
      // the same name. The fold comparison matters for libraries: one whose fold differs from that
      // of kLibraryName is never the one greltix opens.
      file.greltixFindsIt = asGiven.folded == *folded && chooseEntry(entries, asGiven) == &entries[i];
    }
    files.push_back(std::move(file));
  }
  // Plain byte order, in which capitals come before small letters: "B.PHD" stands ahead of
  // "a.phd".
  std::sort(files.begin(), files.end(), [](const ServedFile& a, const ServedFile& b) { return a.name < b.name; });
  return files;
}

ServedRead ServedFolder::read(std::string_view name, ServedKind kind) const {
  if (const auto refusal = clientNameRefusal(name)) throw StudioRefusal(400, *refusal);
  const FolderListing listing = listed(folder_, shown_);
  std::vector<HostEntry> entries;
  std::vector<const FolderEntry*> sources;
  for (const FolderEntry& entry : listing.entries) {
    // Filtering by kind before the lookup keeps a file of another kind from being chosen. Both
    // vectors grow together, so an index into one holds for the other.
    if (servedKindOf(entry.name) != kind) continue;
    entries.push_back({entry.name, {}, entry.path});
    sources.push_back(&entry);
  }
  // An exact spelling wins over the fold, so two files of the same fold can each still be reached
  // by their own names.
  const FolderEntry* found = nullptr;
  for (std::size_t i = 0; i < entries.size() && found == nullptr; ++i) {
    if (entries[i].name == name) found = sources[i];
  }
  if (found == nullptr) {
    const auto folded = foldLevel(name, true, Wildcards::Refused);
    const auto spelling = foldLevel(name, false, Wildcards::Refused);
    if (folded && spelling) {
      if (const HostEntry* chosen = chooseEntry(entries, NameLevel{*folded, *spelling})) {
        // The chosen pointer lies inside entries, so its distance from the start is the index of
        // the listing's entry in sources.
        found = sources[static_cast<std::size_t>(chosen - entries.data())];
      }
    }
  }
  const std::string named = quoted(name);
  if (found == nullptr) {
    throw StudioRefusal(404, shown_ + " holds no " + std::string(servedKindText(kind)) + " named " + named);
  }
  if (found->leadsOutside) {
    throw StudioRefusal(400, named + " is a link to a file outside " + shown_ + ": the studio serves only its folder");
  }
  // The bytes count only once all three outcomes below are ruled out: not an ordinary file, a host
  // error, or a size above kLargestFile.
  WholeRead whole = host_.readWhole(found->path, kLargestFile);
  if (whole.special) throw StudioRefusal(400, named + " is not an ordinary file");
  if (whole.error != HostError::None) {
    throw StudioRefusal(500, named + " cannot be read: " + hostErrorText(whole.error));
  }
  if (whole.tooLarge) throw StudioRefusal(400, named + " is larger than any file the tool reads");
  // Gives back the folder's spelling, not the client's.
  return {found->name, std::move(whole.bytes)};
}

// Passes a name that matches no file, so it also suits a file still to be made; read() is what
// answers 404.
void ServedFolder::checkName(std::string_view name, ServedKind kind) const {
  if (const auto refusal = clientNameRefusal(name)) throw StudioRefusal(400, *refusal);
  // A name with no known ending gives nullopt, which equals no kind, and so is refused here too.
  if (servedKindOf(name) != kind) {
    const std::string_view endings = kind == ServedKind::Level     ? ".PHD or .TUB"
                                     : kind == ServedKind::Library ? ".MOD"
                                                                   : ".PNG";
    throw StudioRefusal(400, "the " + std::string(servedKindText(kind)) + " " + quoted(name) + " must be named " +
                                 std::string(endings) + ", in any letter case");
  }
  // Said plainly here; the command's files refuse such a name all the same.
  const auto folded = foldLevel(name, true, Wildcards::Refused);
  // The loop's range keeps the whole temporary listing alive, not just its entries, until the loop
  // ends.
  for (const FolderEntry& entry : listed(folder_, shown_).entries) {
    // Testing folded first matters: two names that cannot be folded would both give nullopt and
    // compare equal.
    if (entry.leadsOutside &&
        (entry.name == name || (folded && foldLevel(entry.name, true, Wildcards::Refused) == folded))) {
      throw StudioRefusal(400, quoted(entry.name) + " is a link to a file outside " + shown_ +
                                   ": the studio works only on its folder's own files");
    }
  }
}

FolderWholeFiles ServedFolder::commandFiles() const {
  FolderListing listing = listed(folder_, shown_);
  // Checked before the files are handed out, so a command never starts on a folder whose listing
  // has no levels.
  if (!listing.levels) {
    throw StudioRefusal(500, shown_ +
                                 " lies on no drive letter (a network share?): the studio changes files only "
                                 "in a folder on a drive");
  }
  return FolderWholeFiles(host_, std::move(listing));
}

}  // namespace greltix::authoring
