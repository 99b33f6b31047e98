// greltix-lib add-colour: appends a colour entry taken from a level's bytes
// or from a file.

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/EntryFacts.h"
#include "authoring/FirstMatch.h"
#include "authoring/LevelPages.h"
#include "authoring/LibraryEdit.h"
#include "authoring/MessageText.h"
#include "authoring/Objections.h"
#include "authoring/SetOptions.h"
#include "authoring/ToolFiles.h"
#include "authoring/commands/Commands.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LevelFormat.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Appends the colour entry NAME to LIBRARY (created when missing), taken\n"
    "  --from LEVEL --position N --count K\n"
    "      from K bytes of the level starting at position N (1-based), usually the\n"
    "      .org side: for a palette of 6-bit values, 3 bytes per colour;\n"
    "  --bytes FILE\n"
    "      from the whole of FILE, usually the .mod side; it must hold at least as\n"
    "      many bytes as the .org entry, since greltix writes that many.\n"
    "\n"
    "  --replace   replace an entry of that name instead of refusing\n"
    "  --force     write even when a warning says greltix would not do what you\n"
    "              want, or when LIBRARY does not look like a library\n"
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
    "fewer, so that greltix writes what follows it.\n";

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

int runAddColour(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--from", "--position", "--count", "--bytes"}, {"--replace", "--force"}});
  const auto& positional = arguments.positional(2, 2);
  const ByteString name = positional[1];
  checkEntryName(name);
  const bool fromLevel = arguments.has("--from");
  if (fromLevel == arguments.has("--bytes")) throw UsageError("give either --from LEVEL or --bytes FILE");
  for (const char* option : {"--position", "--count"}) {
    if (!fromLevel && arguments.has(option)) throw UsageError(std::string(option) + " goes with --from only");
  }
  // Only what greltix searches for is bound by its windows; a .mod entry is only written.
  const bool searched = !endsWithFolded(name, ".MOD");
  const std::int64_t largest = searched ? kLargestCount : kLargestFile;
  const std::int64_t position = fromLevel ? arguments.number("--position", 1, kLargestFile) : 0;
  const std::int64_t wanted = fromLevel ? arguments.number("--count", 1, largest) : 0;
  const bool force = arguments.has("--force");

  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, positional[0], force, output);
  ByteString data;
  std::string source;
  const ToolFile* level = nullptr;
  if (fromLevel) {
    level = &files.readLevel(arguments.required("--from"));
    data = LevelPages(level->shown, level->bytes).bytesAt(position, wanted);
    source = level->shown + " position " + std::to_string(position);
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
          "add-colour LIBRARY NAME --from LEVEL --position N --count K [--replace] [--force]\n"
          "add-colour LIBRARY NAME --bytes FILE [--replace] [--force]",
          "append a colour entry from a level's bytes or from a file", withFormatNumbers(kHelp), runAddColour};
}

}  // namespace greltix::authoring
