// SPDX-License-Identifier: MIT
#include "authoring/tasks/AddColourTask.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/Objections.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/FirstMatch.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/images/ColourList.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/SourceLevel.h"
#include "level/Tr1Level.h"
#include "level/Tr1Palette.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"

namespace greltix::authoring {

namespace {

// Makes a colour entry from one source of bytes and adds it to a library, after comparing it with
// what greltix would do with it. addColour reduces the source, whether a level, a list of colours,
// a PNG palette or a plain file, to one string of bytes, and the checks work on that string alone.
// A ToolError ends the work at once, while objections are gathered and weighed together with the
// force flag just before the write. The checks must therefore all come before allowWrite, and the
// new library stays in memory until it agrees.
constexpr std::int64_t kLargestCount = kLargestColourCount;
// The longest run found wherever it stands. Between this and kLargestCount a run is found only if
// it does not cross a window boundary.
constexpr std::int64_t kSafeCount = levelformat::kColourAlwaysFound;

// The replacement is as long as the .org count, whatever the .mod entry holds.
void checkPartner(const ToolFile& library, ByteView name, std::int64_t count, const Warnings& warnings,
                  Objections& objections) {
  LibraryView view(library.bytes);
  // Drops the four characters of the extension, so "x.mod" leaves "x"; each branch below adds the
  // other extension to look up the partner.
  const ByteView base = name.substr(0, name.size() - 4);
  if (endsWithFolded(name, ".MOD")) {
    const ByteString orgName = ByteString(base) + ".org";
    const EntryFacts org = findNamedEntry(view, file::kOrgLibrary, orgName);
    if (!org.present()) {
      warnings.warning(quoted(orgName) + " is not in " + library.shown + " (yet): greltix writes as many bytes " +
                       "as it holds, so it must not hold more than " + std::to_string(count));
      // With no .org entry to compare with, the search limit stands in for its length: no .org
      // that greltix can find is longer, so bytes beyond the limit would have no use.
      if (count > kLargestCount) {
        objections.raise(quoted(name) + " would hold " + std::to_string(count) + " bytes, but greltix never finds " +
                         "a " + quoted(orgName) + " of more than " + std::to_string(kLargestCount) +
                         ", so it would never write more than that many of them");
      }
      return;
    }
    const std::int64_t orgCount = entryformat::colourCount(org.length);
    // The .org count decides how many bytes are written. With an orgCount of 6, a .mod of 3 would
    // have 3 bytes read from beyond it and is refused even under force; a .mod of 9 only loses its
    // last 3, which is an objection that force can pass.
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
    const EntryFacts mod = findNamedEntry(view, file::kModLibrary, modName);
    // The same rule seen from the other side: the .mod is already in the library and the new .org
    // sets the count. A missing or longer .mod raises nothing here.
    if (mod.present() && mod.length < count) {
      objections.raise(quoted(modName) + " at " + std::to_string(*mod.tagPosition) + " holds only " +
                       std::to_string(mod.length) + " bytes: greltix would write " + std::to_string(count) +
                       ", taking the rest from whatever follows it");
    }
  }
}

constexpr std::int64_t kColourBytes = tr1format::kPaletteBytes / tr1format::kPaletteColours;  // red, green, blue

// Both ends are included: first 4 with count 4 gives "colours 4 to 7".
std::string colourRangeText(std::int64_t first, std::int64_t count) {
  return count == 1 ? "colour " + std::to_string(first)
                    : "colours " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

// Three bytes a colour in the order of a palette, so 5 colours make 15 bytes. The entry's length
// is counted in these bytes, not in colours.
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
  // Either the signature or the name is enough. A file named .png that is no PNG thus gets the PNG
  // decoder's message instead of a complaint about the first line of a colour list.
  if (startsLikePng(file.bytes) || endsWithFolded(file.shown, ".PNG")) {
    const auto palette = decodePngPalette(file.bytes);
    if (const auto* problem = std::get_if<std::string>(&palette)) throw ToolError(file.shown + ": " + *problem);
    std::vector<Rgb6> colours;
    for (const Rgb& colour : std::get<std::vector<Rgb>>(palette)) colours.push_back(sixBitColour(colour));
    return colours;
  }
  const auto list = readColourList(file.bytes);
  if (const auto* error = std::get_if<ColourListError>(&list)) {
    // A line of 0 marks a problem that belongs to no single line, and the message then leaves the
    // line out.
    throw ToolError(file.shown + (error->line > 0 ? ", line " + std::to_string(error->line) : std::string()) + ": " +
                    error->problem);
  }
  return std::get<std::vector<Rgb6>>(list);
}

}  // namespace

// Takes the first source that is set: from, then colours, then bytes. The last is used without a
// test, so the caller must have set it when the other two are empty.
AddColourResult addColour(const AddColourRequest& request, WholeFiles& host, const Warnings& warnings) {
  const ByteString& name = request.name;
  // Only what greltix searches for is bound by its windows; a .mod entry is only written.
  const bool searched = !endsWithFolded(name, ".MOD");
  const bool force = request.force;
  const std::optional<ColourRange>& range = request.range;
  std::int64_t position = request.position.value_or(0);
  AddColourResult result;
  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, request.library, force, warnings);
  ByteString data;
  std::string source;
  // Stays null unless the bytes come from a level; the search check and the report further down go
  // by that.
  const ToolFile* level = nullptr;
  if (request.from) {
    level = &readSourceLevel(files, *request.from, force, warnings);
    const LevelPages pages(level->shown, level->bytes);
    if (range) {
      // Only a palette range needs the level parsed, to learn where its palette begins. A plain
      // position and count work without that.
      const Tr1Level read = readTr1Level(level->bytes, {level->shown});
      if (!read.tr1) {
        throw ToolError(level->shown + ": " + read.reason + "; --palette-index takes the palette of a Tomb Raider 1 " +
                        "level (--position N --count K --force takes bytes from any file)");
      }
      // The range counts colours while positions count bytes. With a palette at position 540969,
      // colours 4 to 7 begin at 540969 + 3 * 4 = 540981 and take 12 bytes.
      position = *read.palettePosition + kColourBytes * range->first;
      data = pages.bytesAt(position, kColourBytes * range->count);
      source = level->shown + " position " + std::to_string(position) + ", palette " +
               colourRangeText(range->first, range->count);
    } else {
      data = pages.bytesAt(position, request.count);
      source = level->shown + " position " + std::to_string(position);
    }
  } else if (request.colours) {
    const ToolFile& file = files.readPlain(*request.colours, FileRole::Bytes);
    std::vector<Rgb6> colours = coloursOf(file);
    const auto held = static_cast<std::int64_t>(colours.size());
    // Must come before the cut below, whose iterators would otherwise run past the end: of 16
    // colours, first 14 with count 4 needs 18 and is refused.
    if (range && range->first + range->count > held) {
      throw ToolError(file.shown + ": it holds " + std::to_string(held) + " colour" + (held == 1 ? "" : "s") +
                      ", so --palette-index " + std::to_string(range->first) + " --count " +
                      std::to_string(range->count) + " asks for " + colourRangeText(range->first, range->count) +
                      ", beyond them");
    }
    if (range) {
      colours = std::vector<Rgb6>(colours.begin() + range->first, colours.begin() + range->first + range->count);
    }
    data = bytesOf(colours);
    source = file.shown + ", " +
             (range ? "its " + colourRangeText(range->first, range->count)
                    : std::to_string(colours.size()) + (colours.size() == 1 ? " colour" : " colours"));
    result.file = file.shown;
    // Measured after the range is cut, so a long file is no obstacle when only a few of its
    // colours are asked for. A .mod entry passes, because it is written and not searched for.
    if (searched && static_cast<std::int64_t>(data.size()) > kLargestCount) {
      throw ToolError(file.shown + ": its " + std::to_string(colours.size()) + " colours make " +
                      std::to_string(data.size()) + " bytes; greltix never finds more than " +
                      std::to_string(kLargestCount) + " where it searches for " + quoted(name));
    }
  } else {
    const ToolFile& bytes = files.readPlain(*request.bytes, FileRole::Bytes);
    data = bytes.bytes;
    source = bytes.shown;
    result.file = bytes.shown;
    if (data.empty()) throw ToolError(bytes.shown + ": the file is empty; a colour entry needs at least 1 byte");
    if (searched && static_cast<std::int64_t>(data.size()) > kLargestCount) {
      throw ToolError(bytes.shown + ": the file holds " + std::to_string(data.size()) + " bytes; greltix never " +
                      "finds more than " + std::to_string(kLargestCount) + " where it searches for " + quoted(name));
    }
  }
  const auto count = static_cast<std::int64_t>(data.size());

  Objections objections(warnings);
  checkKindUsedBySets(name, EntryKind::Colour, warnings);
  checkPartner(library.input, name, count, warnings, objections);
  // The colours greltix replaces are a palette's, whose bytes are 6-bit values.
  if (const auto wide = firstNonSixBitByte(data)) {
    objections.raise(quoted(name) + " would hold " + std::to_string(static_cast<unsigned char>(data[*wide])) +
                     " at its byte " + std::to_string(*wide + 1) + ": a palette holds only values 0 to " +
                     std::to_string(tr1format::kLargestColourValue) + ", so these bytes are no palette colours");
  }
  if (level != nullptr && endsWithFolded(name, ".ORG")) {
    // Searches the level the bytes were taken from, in the way greltix will. They do stand there,
    // so finding nothing means that a window boundary hides them; a first match at another
    // position means that the entry would change that place and not the chosen one.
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
    // No search was made in this case, so the length is all there is to judge by, and the result
    // is a warning and no objection.
    warnings.warning(std::to_string(count) + " bytes can be missed where they cross a boundary of greltix's " +
                     "windows (every " + std::to_string(levelformat::kColourStep) + " bytes); up to " +
                     std::to_string(kSafeCount) + " are always found");
  }

  const ByteString entry = entryformat::encodeColourEntry(name, data);
  // Builds the whole new library in memory. The entry's position and whether it replaced another
  // can thus be reported even if an objection then stops the write.
  const AddedEntry added = addEntry(library.input, name, entry, request.replace, warnings);
  result.addition = {library.input.shown, !library.input.exists, name, added.replaced, added.position, false, {}, {}};
  result.addition.written = objections.allowWrite(force);
  if (result.addition.written) {
    files.write(library.output, added.library);
    // Compares the library before and after; asked for only when an entry could have been
    // replaced.
    if (request.replace) result.addition.stops = stopChanges(library.input.bytes, added.library, library.input.shown);
  }
  result.count = count;
  result.source = source;
  if (level != nullptr) {
    result.sourceKind = "level";
    // The other two sources filled in the file name when they were read; a level's is filled in
    // here, together with the position that only a level has.
    result.file = level->shown;
    result.position = position;
  } else {
    result.sourceKind = request.colours ? "colours" : "bytes";
  }
  result.range = request.range;
  // Read last, so that what the steps above reported is among them.
  result.addition.warnings = warnings.warnings();
  result.addition.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
