// SPDX-License-Identifier: MIT
#include "authoring/game/GameLevels.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "authoring/commandline/MessageText.h"
#include "authoring/files/GreltixNames.h"
#include "platform/DirectoryLookup.h"
#include "platform/FileName.h"
#include "platform/FolderListing.h"

namespace greltix::authoring {

namespace {

// Turns a command's arguments into three lists: levels, files passed over with a reason, and
// arguments that gave a problem. One Gathering takes the arguments one at a time and tries each as
// a folder first, then as a file through greltix's own name lookup. In a folder, a file must pass
// the checks on its name, its fold and its rivals before the host looks at it. Both routes end in
// add, which compares the file's identity with the levels gathered so far, so the same Gathering
// has to serve the whole command and be emptied by done at the end.
bool endsWithFolded(ByteView name, ByteView ending) {
  // The size must be strictly greater, so a file called just ".PHD" is no level. Only the name is
  // folded here, so callers must pass the ending in upper case.
  return name.size() > ending.size() && foldLetters(name.substr(name.size() - ending.size())) == ending;
}

// A folder given with its own separator keeps it: "game/" and "A.PHD" give "game/A.PHD", not
// "game//A.PHD".
std::string joined(const std::string& folder, ByteView name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// What a file is, without reading it: the read is refused as larger than
// any limit, which still tells the file's kind, size and identity.
WholeRead lookAt(WholeFiles& host, const HostPath& path) { return host.readWhole(path, -1); }

// Holds the host by reference, so the host must outlive it.
class Gathering {
 public:
  explicit Gathering(WholeFiles& host) : host_(host) {}

  void argument(const std::string& argument) {
    FolderListing listing = listFolder(argument);
    if (listing.error == HostError::None) return folder(argument, listing);
    // These three errors do not settle the argument: it may still be a file, or a folder spelt in
    // another letter case, so the lookup below decides. Any other error is final and is reported
    // as it stands.
    if (listing.error != HostError::NotFound && listing.error != HostError::PathNotFound &&
        listing.error != HostError::Other) {
      return problem(argument, argument + ": cannot be read: " + hostErrorText(listing.error));
    }
    // greltix's command line upper-cases the level's name before it opens it.
    const Located located = locate(foldLetters(argument), host_);
    if (located.nameFailure != 0) {
      return problem(argument, argument + ": greltix cannot open a file of this name (" +
                                   failureDescription(located.nameFailure) + ")");
    }
    if (located.found.error == HostError::NotFound || located.found.error == HostError::PathNotFound) {
      return problem(argument, argument + ": no such file or folder");
    }
    if (located.found.error != HostError::None) {
      return problem(argument, argument + ": " + hostErrorText(located.found.error));
    }
    const WholeRead look = lookAt(host_, located.found.path);
    if (look.error == HostError::IsDirectory) {
      // A folder's name in another letter case, found by the fold.
      listing = listFolder(located.found.path);
      if (listing.error == HostError::None) return folder(argument, listing);
      return problem(argument, argument + ": the folder cannot be read: " + hostErrorText(listing.error));
    }
    if (look.error != HostError::None) return problem(argument, argument + ": " + hostErrorText(look.error));
    if (look.special) return problem(argument, argument + ": not an ordinary file");
    // Only the last part of the path counts here: greltix is given the file's fold as seen from
    // the file's own folder, without the folders that lead to it.
    const ByteString& name = located.name.levels.back().folded;
    add(host_.shownName(located.found.path), located.found.path, name, look);
  }

  // Moves the lists out, so it is to be called once, after the last argument.
  GameLevels done() { return std::move(result_); }

 private:
  void problem(const std::string& argument, std::string message) {
    result_.problems.push_back({argument, std::move(message)});
  }

  void skip(std::string shown, SkipReason reason, std::string why) {
    result_.skipped.push_back({std::move(shown), reason, std::move(why)});
  }

  // Searches the levels gathered so far in order, so the first place a file is met wins and later
  // ones are listed as skipped. Comparing identity rather than path is what catches a link or a
  // second spelling.
  void add(std::string shown, const HostPath& path, ByteString greltixName, const WholeRead& look) {
    for (const GameLevel& earlier : result_.levels) {
      if (earlier.identity == look.identity) {
        std::string why = "the same file as " + earlier.shown + ", a level already";
        return skip(std::move(shown), SkipReason::NamedBefore, std::move(why));
      }
    }
    result_.levels.push_back({std::move(shown), path, std::move(greltixName), look.size, look.identity});
  }

  // Merges the listing's usable and left-out entries into one sorted list, so that skipped files
  // are reported in name order too, not in the order the system lists them.
  void folder(const std::string& argument, const FolderListing& listing) {
    std::vector<HostEntry> entries;
    // Built in the same order as listing.entries and never sorted: fileInFolder finds a file's
    // HostEntry by its position, so entries[i] must stay the counterpart of listing.entries[i].
    for (const FolderEntry& entry : listing.entries) entries.push_back({entry.name, {}, entry.path});
    struct Named {
      ByteString key;  // what the order compares: the fold, or the name where there is none
      ByteString name;
      // Points into listing.entries, which must not change while names is in use; null for a
      // left-out entry, which is why the loop below tests leftOut before it uses file.
      const FolderEntry* file = nullptr;
      std::optional<LeftOutEntry::Kind> leftOut;
    };
    std::vector<Named> names;
    for (const FolderEntry& entry : listing.entries) {
      // A name that has no fold still needs a place in the order, so its own bytes serve as the
      // key; it is refused later, in fileInFolder.
      names.push_back({foldLevel(entry.name, true, Wildcards::Refused).value_or(entry.name), entry.name, &entry, {}});
    }
    for (const LeftOutEntry& entry : listing.leftOut) {
      names.push_back(
          {foldLevel(entry.name, true, Wildcards::Refused).value_or(entry.name), entry.name, nullptr, entry.kind});
    }
    std::sort(names.begin(), names.end(),
              [](const Named& a, const Named& b) { return std::tie(a.key, a.name) < std::tie(b.key, b.name); });
    for (const Named& named : names) {
      const std::string shown = joined(argument, named.name);
      if (named.leftOut) {
        switch (*named.leftOut) {
          case LeftOutEntry::Kind::Folder:
            skip(shown, SkipReason::Folder, "a folder: the levels of a folder inside it are not taken");
            break;
          case LeftOutEntry::Kind::Special: skip(shown, SkipReason::NotOrdinary, "not an ordinary file"); break;
          case LeftOutEntry::Kind::BrokenLink: skip(shown, SkipReason::BrokenLink, "a link that leads nowhere"); break;
        }
        continue;
      }
      fileInFolder(shown, *named.file, entries, listing);
    }
  }

  // The checks run from the name to the file itself, and the first that fails gives the one reason
  // listed. The host is asked about the file only at the end, so files refused by name are never
  // opened here.
  void fileInFolder(const std::string& shown, const FolderEntry& file, const std::vector<HostEntry>& entries,
                    const FolderListing& listing) {
    if (!namedAsLevel(file.name)) {
      if (endsWithFolded(file.name, ".MOD")) return skip(shown, SkipReason::Library, "a patch library, no level");
      if (endsWithFolded(file.name, ".PNG")) return skip(shown, SkipReason::Image, "an image, no level");
      return skip(shown, SkipReason::NotALevelName, "not named as a level (.PHD, .TUB)");
    }
    const auto folded = foldLevel(file.name, true, Wildcards::Refused);
    if (!folded) {
      return skip(shown, SkipReason::NoGreltixName, "greltix cannot be given this name (the DOS name rules refuse it)");
    }
    if (const auto blank = blankInName(file.name)) return skip(shown, SkipReason::NoGreltixName, *blank);
    // The choice is made among all the folder's usable entries, since a rival of the same fold may
    // be any of them.
    const HostEntry* chosen = chooseEntry(entries, NameLevel{*folded, *folded});
    // Pointer subtraction gives the position, so file must be a reference to an element of
    // listing.entries itself; a copy would make the index meaningless.
    const std::size_t index = static_cast<std::size_t>(&file - listing.entries.data());
    // Compares addresses, not names: the file is kept only when the lookup settles on this very
    // entry. A null choice differs as well, and is then worded as "another file".
    if (chosen != &entries[index]) {
      std::string why = "greltix, given " + std::string(*folded) + ", opens " +
                        (chosen != nullptr ? std::string(chosen->name) : std::string("another file")) +
                        " of the same name";
      return skip(shown, SkipReason::Shadowed, std::move(why));
    }
    const WholeRead look = lookAt(host_, file.path);
    if (look.error != HostError::None || look.special) {
      // Both cases share the reason NotOrdinary, and the sentence tells them apart. A special file
      // is named as such even when the look also reported an error.
      std::string why = look.special ? "not an ordinary file" : "cannot be looked at: " + hostErrorText(look.error);
      return skip(shown, SkipReason::NotOrdinary, std::move(why));
    }
    add(shown, file.path, *folded, look);
  }

  WholeFiles& host_;
  GameLevels result_;
};

}  // namespace

bool namedAsLevel(ByteView name) { return endsWithFolded(name, ".PHD") || endsWithFolded(name, ".TUB"); }

GameLevels findGameLevels(std::span<const std::string> arguments, WholeFiles& host) {
  Gathering gathering(host);
  // A problem with one argument does not stop the rest; it is recorded and the loop goes on.
  for (const std::string& argument : arguments) gathering.argument(argument);
  return gathering.done();
}

}  // namespace greltix::authoring
