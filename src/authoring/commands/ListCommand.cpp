// SPDX-License-Identifier: MIT
// greltix-lib list: every entry of a library in file order, with warnings.

#include <cstdio>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

namespace {

// Lists a library's entries with warnings about how they would be looked up. runList does the
// printing itself: it reads the file through ToolFiles, has listLibrary split the bytes into
// entries, lets notALibrary judge bytes and listing together, and only then writes a line for each
// entry. dataText supplies the last column. Warnings are added up on the way for the closing line,
// but they leave the exit status at 0; failures leave as exceptions.
constexpr std::string_view kHelp =
    "Lists every entry of the library in file order: the position of its tag, its\n"
    "name as stored, its kind and size (texture: row length x row count from its\n"
    "header; colour: byte count; \"pass-over\" for the entries init makes, which\n"
    "greltix never finds) and whether its data is all there.\n"
    "\n"
    "Below an entry, warnings say where greltix's lookup would surprise you:\n"
    "  - a later entry with the same tag: the lookup takes the first, never this one;\n"
    "  - a tag inside the data of an earlier entry: the lookup takes it all the same;\n"
    "  - a length field of 0: the lookup reads the entry as missing;\n"
    "  - a name that fills all {NAME} bytes: a longer name was cut to {NAME};\n"
    "  - header values or length fields that greltix reads otherwise than you may think;\n"
    "and, at the end, a tag that the end of the library cuts short.\n"
    "\n"
    "The names that the built-in sets look up decide an entry's kind; any other\n"
    "name is taken as a texture when its length field is 4 + its rows' bytes.\n"
    "Exit status 1 when the library cannot be read, or when the file is no library\n"
    "at all (a PNG image, a level, a file without a single entry).\n";

// Gives the words for the data column. The order of the tests counts: with a length field that is
// itself cut short there is no full data size to compare with, so that case is answered before the
// sizes are used. An entry that announces 16 bytes and has 10 yields "incomplete: 10 of 16 bytes".
std::string dataText(const ListedEntry& entry) {
  if (entry.lengthCutShort) return "incomplete: the length field is cut short";
  if (entry.complete()) return "complete";
  return "incomplete: " + std::to_string(entry.available) + " of " + std::to_string(entry.dataBytes) + " bytes";
}

int runList(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // An empty specification: the command has no options at all, and at most one positional word.
  const Arguments arguments(words, {});
  const auto& positional = arguments.positional(0, 1);
  // library and path below are references, so this object stays in scope for as long as they are
  // used.
  ToolFiles files(host);
  // Without a word the default library is read. The constant is turned into a string explicitly so
  // that both arms of the choice have one type. Missing::Refused is chosen because a library that
  // is not there has nothing to list.
  const ToolFile& library = files.readLibrary(positional.empty() ? std::string(kDefaultLibrary) : positional.front(),
                                              ToolFiles::Missing::Refused);
  const std::string& path = library.shown;
  const LibraryListing listing = listLibrary(library.bytes);
  // Comes after listLibrary, whose listing it needs, and before the first output, so a refused
  // file leaves no half-printed list.
  if (const auto foreign = notALibrary(library.bytes, listing, path)) throw ToolError(*foreign);

  std::ostream& out = output.out;
  out << path << ": " << listing.entries.size() << (listing.entries.size() == 1 ? " entry" : " entries") << " in "
      << listing.libraryBytes << " bytes\n";
  std::size_t warnings = 0;
  if (!listing.entries.empty()) out << "  position  name          kind and size       data\n";
  for (const ListedEntry& entry : listing.entries) {
    char line[200];
    // The widths are minimums: a longer name or size is not cut but pushes the later columns to
    // the right. The whole row, newline included, has to fit the 200 characters of the buffer,
    // terminator and all. The cast makes the position match %lld whatever its own integer type is.
    std::snprintf(line, sizeof line, "  %8lld  %-12s  %-18s  %s\n", static_cast<long long>(entry.position),
                  printable(entry.name).c_str(), entry.sizeText().c_str(), dataText(entry).c_str());
    out << line;
    for (const std::string& warning : entry.warnings) out << "            warning: " << warning << "\n";
    warnings += entry.warnings.size();
  }
  // A tag cut short is no entry, so the loop above has not mentioned it. It is told and counted
  // separately, which means the total can exceed the sum over the entries by one.
  if (listing.cutTagPosition) {
    out << "  warning: the library ends inside a tag: " << quoted(listing.cutTag) << " at position "
        << *listing.cutTagPosition << " holds " << listing.cutTag.size() << " of the " << entryformat::kTagBytes
        << " bytes of a tag, and the lookup never finds a tag cut short\n";
    ++warnings;
  }
  // With no entry and no cut tag the first line has said everything, so the closing line is left
  // out. A cut tag alone still gets its count.
  if (listing.entries.empty() && warnings == 0) return 0;
  // Two entries with 1 and 2 warnings and a cut tag at the end give "4 warnings"; a single one is
  // written without the s.
  out << (warnings == 0 ? std::string("no warnings")
                        : std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings"))
      << "\n";
  return 0;
}

}  // namespace

// LIBRARY is in square brackets because runList falls back to the default library.
Command listCommand() {
  return {"list", "list [LIBRARY]", "every entry of a library, with warnings where the lookup surprises",
          withFormatNumbers(kHelp), runList};
}

}  // namespace greltix::authoring
