// SPDX-License-Identifier: MIT
// greltix-lib add-colour: appends a colour entry taken from a level's bytes
// or from a file of colours or bytes.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/Objections.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/FirstMatch.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/images/ColourList.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/SourceLevel.h"
#include "level/Tr1Format.h"
#include "level/Tr1Level.h"
#include "level/Tr1Palette.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "patch/LevelFormat.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Appends the colour entry NAME to LIBRARY (created when missing), taken\n"
    "  --from LEVEL --palette-index I --count K\n"
    "      from K colours of the level's palette from colour I (0 to 255), 3 bytes\n"
    "      of 6-bit values a colour as the level holds them, usually the .org side;\n"
    "      the level must be a Tomb Raider 1 level, whose palette the level\n"
    "      reader finds;\n"
    "  --from LEVEL --position N --count K\n"
    "      from K bytes of the level starting at position N (1-based); the level\n"
    "      must be a Tomb Raider 1 level here too, unless --force;\n"
    "  --colours FILE [--palette-index I --count K]\n"
    "      from the colours in FILE, usually the .mod side: the palette of an\n"
    "      indexed PNG, all its colours in order, or a text file of colours, one\n"
    "      a line: R G B, three 6-bit values (0 to 63), or #RRGGBB, an 8-bit\n"
    "      colour in hex as export writes it, rounded to the nearest 6-bit values;\n"
    "      a # followed by a blank, a tab, # or the line's end starts a comment,\n"
    "      and blank lines are skipped (LF or CR LF line ends, and a UTF-8 byte\n"
    "      order mark at the start, are taken). With --palette-index and --count, K\n"
    "      colours from colour I (counted from 0) of the file. Each colour\n"
    "      becomes 3 bytes, red, green, blue, as a level's palette holds them;\n"
    "  --bytes FILE\n"
    "      from the whole of FILE, usually the .mod side.\n"
    "\n"
    "A .mod entry must hold at least as many bytes as the .org entry, since\n"
    "greltix writes that many.\n"
    "\n"
    "  --replace   replace an entry of that name instead of refusing\n"
    "  --force     write even when a warning says greltix would not do what you\n"
    "              want, when LIBRARY does not look like a library, or when --from\n"
    "              names a file that is no Tomb Raider 1 level\n"
    "\n"
    "LIBRARY comes first, then NAME: a LIBRARY named as an entry is (color1.org)\n"
    "and a NAME that names a file here (user.mod) are refused.\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place; nothing already in it changes when appending. greltix searches\n"
    "for the bytes of a .org entry: up to {ALWAYS} bytes are always found where they\n"
    "stand, longer runs can be missed where they cross the boundary of greltix's\n"
    "{WINDOW}-byte windows, and more than {WINDOW} bytes are never found, so such .org\n"
    "entries are refused. It writes as many bytes of the .mod entry as the .org\n"
    "entry holds. These warnings stop the command (exit status 1, nothing\n"
    "written) unless --force is given: for a .org entry taken from a level,\n"
    "greltix would not find the bytes, or would replace an earlier place with the\n"
    "same bytes instead; the .mod entry holds more bytes than greltix writes, or\n"
    "fewer, so that greltix writes what follows it; the entry holds a byte above\n"
    "63, which no palette colour has (a palette holds 6-bit values).\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

constexpr std::int64_t kLargestCount = levelformat::kColourWindow;  // longer is never found
constexpr std::int64_t kSafeCount = levelformat::kColourAlwaysFound;

// The replacement is as long as the .org count, whatever the .mod entry holds.
void checkPartner(const ToolFile& library, ByteView name, std::int64_t count, const ToolOutput& output,
                  Objections& objections) {
  MemoryRun run(ByteView(), library.bytes);
  const ByteView base = name.substr(0, name.size() - 4);
  if (endsWithFolded(name, ".MOD")) {
    const ByteString orgName = ByteString(base) + ".org";
    const EntryFacts org = findNamedEntry(run.files(), file::kOrgLibrary, run.library(), orgName);
    if (!org.present()) {
      output.warning(quoted(orgName) + " is not in " + library.shown + " (yet): greltix writes as many bytes " +
                     "as it holds, so it must not hold more than " + std::to_string(count));
      if (count > kLargestCount) {
        objections.raise(quoted(name) + " would hold " + std::to_string(count) + " bytes, but greltix never finds " +
                         "a " + quoted(orgName) + " of more than " + std::to_string(kLargestCount) +
                         ", so it would never write more than that many of them");
      }
      return;
    }
    const std::int64_t orgCount = entryformat::colourCount(org.length);
    if (count < orgCount) {
      throw ToolError(quoted(name) + " would hold " + std::to_string(count) + " bytes, but " + quoted(orgName) +
                      " at " + std::to_string(*org.tagPosition) + " holds " + std::to_string(orgCount) +
                      ": greltix would write bytes from beyond the entry");
    }
    if (count > orgCount) {
      objections.raise(quoted(orgName) + " holds " + std::to_string(orgCount) +
                       " bytes: greltix writes only the first " + std::to_string(orgCount) + " of these " +
                       std::to_string(count));
    }
  } else if (endsWithFolded(name, ".ORG")) {
    const ByteString modName = ByteString(base) + ".mod";
    const EntryFacts mod = findNamedEntry(run.files(), file::kModLibrary, run.library(), modName);
    if (mod.present() && mod.length < count) {
      objections.raise(quoted(modName) + " at " + std::to_string(*mod.tagPosition) + " holds only " +
                       std::to_string(mod.length) + " bytes: greltix would write " + std::to_string(count) +
                       ", taking the rest from whatever follows it");
    }
  }
}

constexpr std::int64_t kColourBytes = tr1format::kPaletteBytes / tr1format::kPaletteColours;  // red, green, blue
constexpr std::int64_t kPaletteColours = tr1format::kPaletteColours;

std::string colourRangeText(std::int64_t first, std::int64_t count) {
  return count == 1 ? "colour " + std::to_string(first)
                    : "colours " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

ByteString bytesOf(const std::vector<Rgb6>& colours) {
  ByteString bytes;
  for (const Rgb6& colour : colours) {
    bytes += static_cast<char>(colour.red);
    bytes += static_cast<char>(colour.green);
    bytes += static_cast<char>(colour.blue);
  }
  return bytes;
}

// The palette of an indexed PNG, or the colours of a text file.
std::vector<Rgb6> coloursOf(const ToolFile& file) {
  if (startsLikePng(file.bytes) || endsWithFolded(file.shown, ".PNG")) {
    const auto palette = decodePngPalette(file.bytes);
    if (const auto* problem = std::get_if<std::string>(&palette)) throw ToolError(file.shown + ": " + *problem);
    std::vector<Rgb6> colours;
    for (const Rgb& colour : std::get<std::vector<Rgb>>(palette)) colours.push_back(sixBitColour(colour));
    return colours;
  }
  const auto list = readColourList(file.bytes);
  if (const auto* error = std::get_if<ColourListError>(&list)) {
    throw ToolError(file.shown + (error->line > 0 ? ", line " + std::to_string(error->line) : std::string()) + ": " +
                    error->problem);
  }
  return std::get<std::vector<Rgb6>>(list);
}

// Colours first to first + count - 1; a count of 0 stands for no range given.
struct PaletteRange {
  std::int64_t first = 0, count = 0;
  bool given() const { return count > 0; }
};

PaletteRange paletteRangeOf(const Arguments& arguments) {
  if (arguments.has("--palette-index") != arguments.has("--count")) {
    throw UsageError("--palette-index I and --count K go together");
  }
  if (!arguments.has("--palette-index")) return {};
  const PaletteRange range{arguments.number("--palette-index", 0, kPaletteColours - 1),
                           arguments.number("--count", 1, kPaletteColours)};
  if (range.first + range.count > kPaletteColours) {
    throw UsageError("--palette-index " + std::to_string(range.first) + " and --count " + std::to_string(range.count) +
                     " leave the palette, which has colours 0 to " + std::to_string(kPaletteColours - 1));
  }
  return range;
}

int runAddColour(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--from", "--position", "--palette-index", "--count", "--bytes", "--colours"},
                                    {"--replace", "--force"}});
  const auto& positional = arguments.positional(2, 2);
  const ByteString name = positional[1];
  checkEntryName(name);
  refuseEntryNamedLibrary(positional[0], host);
  refuseFileNamedEntry(positional[1], host);
  const bool fromLevel = arguments.has("--from");
  const bool fromColours = arguments.has("--colours");
  if (int{fromLevel} + int{fromColours} + int{arguments.has("--bytes")} != 1) {
    throw UsageError("give one of --from LEVEL, --colours FILE or --bytes FILE");
  }
  if (!fromLevel && arguments.has("--position")) throw UsageError("--position goes with --from only");
  if (!fromLevel && !fromColours) {
    for (const char* option : {"--palette-index", "--count"}) {
      if (arguments.has(option)) throw UsageError(std::string(option) + " goes with --from or --colours only");
    }
  }
  if (fromLevel && arguments.has("--position") == arguments.has("--palette-index")) {
    throw UsageError("with --from, give either --position N or --palette-index I");
  }
  // Only what greltix searches for is bound by its windows; a .mod entry is only written.
  const bool searched = !endsWithFolded(name, ".MOD");
  const std::int64_t largest = searched ? kLargestCount : kLargestFile;
  const bool bytePositions = fromLevel && arguments.has("--position");
  std::int64_t position = bytePositions ? arguments.number("--position", 1, kLargestFile) : 0;
  const std::int64_t wanted = bytePositions ? arguments.number("--count", 1, largest) : 0;
  const PaletteRange range = bytePositions ? PaletteRange{} : paletteRangeOf(arguments);
  const bool force = arguments.has("--force");

  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, positional[0], force, output);
  ByteString data;
  std::string source;
  const ToolFile* level = nullptr;
  if (fromLevel) {
    level = &readSourceLevel(files, arguments.required("--from"), force, output);
    const LevelPages pages(level->shown, level->bytes);
    if (range.given()) {
      const Tr1Level read = readTr1Level(level->bytes, {level->shown});
      if (!read.tr1) {
        throw ToolError(level->shown + ": " + read.reason + "; --palette-index takes the palette of a Tomb Raider 1 " +
                        "level (--position N --count K --force takes bytes from any file)");
      }
      position = *read.palettePosition + kColourBytes * range.first;
      data = pages.bytesAt(position, kColourBytes * range.count);
      source = level->shown + " position " + std::to_string(position) + ", palette " +
               colourRangeText(range.first, range.count);
    } else {
      data = pages.bytesAt(position, wanted);
      source = level->shown + " position " + std::to_string(position);
    }
  } else if (fromColours) {
    const ToolFile& file = files.readPlain(arguments.required("--colours"), FileRole::Bytes);
    std::vector<Rgb6> colours = coloursOf(file);
    const auto held = static_cast<std::int64_t>(colours.size());
    if (range.given() && range.first + range.count > held) {
      throw ToolError(file.shown + ": it holds " + std::to_string(held) + " colour" + (held == 1 ? "" : "s") +
                      ", so --palette-index " + std::to_string(range.first) + " --count " +
                      std::to_string(range.count) + " asks for " + colourRangeText(range.first, range.count) +
                      ", beyond them");
    }
    if (range.given()) {
      colours = std::vector<Rgb6>(colours.begin() + range.first, colours.begin() + range.first + range.count);
    }
    data = bytesOf(colours);
    source = file.shown + ", " +
             (range.given() ? "its " + colourRangeText(range.first, range.count)
                            : std::to_string(colours.size()) + (colours.size() == 1 ? " colour" : " colours"));
    if (searched && static_cast<std::int64_t>(data.size()) > kLargestCount) {
      throw ToolError(file.shown + ": its " + std::to_string(colours.size()) + " colours make " +
                      std::to_string(data.size()) + " bytes; greltix never finds more than " +
                      std::to_string(kLargestCount) + " where it searches for " + quoted(name));
    }
  } else {
    const ToolFile& bytes = files.readPlain(arguments.required("--bytes"), FileRole::Bytes);
    data = bytes.bytes;
    source = bytes.shown;
    if (data.empty()) throw ToolError(bytes.shown + ": the file is empty; a colour entry needs at least 1 byte");
    if (searched && static_cast<std::int64_t>(data.size()) > kLargestCount) {
      throw ToolError(bytes.shown + ": the file holds " + std::to_string(data.size()) + " bytes; greltix never " +
                      "finds more than " + std::to_string(kLargestCount) + " where it searches for " + quoted(name));
    }
  }
  const auto count = static_cast<std::int64_t>(data.size());

  Objections objections(output);
  checkKindUsedBySets(name, EntryKind::Colour, output);
  checkPartner(library.input, name, count, output, objections);
  // The colours greltix replaces are a palette's, whose bytes are 6-bit values.
  if (const auto wide = firstNonSixBitByte(data)) {
    objections.raise(quoted(name) + " would hold " + std::to_string(static_cast<unsigned char>(data[*wide])) +
                     " at its byte " + std::to_string(*wide + 1) + ": a palette holds only values 0 to " +
                     std::to_string(tr1format::kLargestColourValue) + ", so these bytes are no palette colours");
  }
  if (level != nullptr && endsWithFolded(name, ".ORG")) {
    const auto first = firstColourMatch(level->bytes, data);
    if (!first) {
      objections.raise("greltix would not find these bytes in " + level->shown +
                       ": they cross a boundary of its windows (every " + std::to_string(levelformat::kColourStep) +
                       " bytes)");
    } else if (*first != position) {
      objections.raise("the same bytes stand earlier in " + level->shown + ", at position " + std::to_string(*first) +
                       ": greltix would replace those");
    }
  } else if (searched && count > kSafeCount) {
    output.warning(std::to_string(count) + " bytes can be missed where they cross a boundary of greltix's " +
                   "windows (every " + std::to_string(levelformat::kColourStep) + " bytes); up to " +
                   std::to_string(kSafeCount) + " are always found");
  }

  const ByteString entry = entryformat::encodeColourEntry(name, data);
  const AddedEntry added = addEntry(library.input, name, entry, arguments.has("--replace"), output);
  if (!objections.allowWrite(force)) return 1;
  files.write(library.output, added.library);
  output.out << additionText(added, name, library.input) << ": colour " << count << " bytes from " << source << "\n";
  return 0;
}

}  // namespace

Command addColourCommand() {
  return {"add-colour",
          "add-colour LIBRARY NAME --from LEVEL --palette-index I --count K [--replace] [--force]\n"
          "add-colour LIBRARY NAME --from LEVEL --position N --count K [--replace] [--force]\n"
          "add-colour LIBRARY NAME --colours FILE [--palette-index I --count K] [--replace] [--force]\n"
          "add-colour LIBRARY NAME --bytes FILE [--replace] [--force]",
          "append a colour entry from a level's palette or bytes, or from a file", withFormatNumbers(kHelp),
          runAddColour};
}

}  // namespace greltix::authoring
