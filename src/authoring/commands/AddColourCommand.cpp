// greltix-lib add-colour: appends a colour entry taken from a level's bytes
// or from a file.

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/EntryFacts.h"
#include "authoring/FirstMatch.h"
#include "authoring/LevelPages.h"
#include "authoring/LibraryEdit.h"
#include "authoring/SetOptions.h"
#include "authoring/MessageText.h"
#include "authoring/ToolFiles.h"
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
    "  --replace   replace an entry of that name instead of refusing: the library is\n"
    "              written anew beside the old one and renamed into place\n"
    "\n"
    "Up to {ALWAYS} bytes are always found where they stand; longer runs can be missed\n"
    "where they cross the boundary of greltix's {WINDOW}-byte windows, and more than\n"
    "{WINDOW} bytes are never found, so such counts are refused. For a .org entry taken\n"
    "from a level, you are warned when greltix would replace an earlier place with\n"
    "the same bytes instead.\n";

constexpr std::int64_t kLargestCount = levelformat::kColourWindow;  // longer is never found
constexpr std::int64_t kSafeCount = levelformat::kColourAlwaysFound;

// The replacement is as long as the .org count, whatever the .mod entry holds.
void checkPartner(const LibraryFile& library, ByteView name, std::int64_t count, const ToolOutput& output) {
  MemoryRun run(ByteView(), library.bytes);
  const ByteView base = name.substr(0, name.size() - 4);
  if (endsWithFolded(name, ".MOD")) {
    const ByteString orgName = ByteString(base) + ".org";
    const EntryFacts org = findNamedEntry(run.files(), file::kOrgLibrary, run.library(), orgName);
    if (!org.present()) {
      output.warning(quoted(orgName) + " is not in " + library.path + " (yet): greltix writes as many bytes " +
                     "as it holds, so it must not hold more than " + std::to_string(count));
      return;
    }
    const std::int64_t orgCount = entryformat::colourCount(org.length);
    if (count < orgCount) {
      throw ToolError(quoted(name) + " would hold " + std::to_string(count) + " bytes, but " + quoted(orgName) +
                      " at " + std::to_string(*org.tagPosition) + " holds " + std::to_string(orgCount) +
                      ": greltix would write bytes from beyond the entry");
    }
    if (count > orgCount) {
      output.warning(quoted(orgName) + " holds " + std::to_string(orgCount) + " bytes: greltix writes only the first " +
                     std::to_string(orgCount) + " of these " + std::to_string(count));
    }
  } else if (endsWithFolded(name, ".ORG")) {
    const ByteString modName = ByteString(base) + ".mod";
    const EntryFacts mod = findNamedEntry(run.files(), file::kModLibrary, run.library(), modName);
    if (mod.present() && mod.length < count) {
      output.warning(quoted(modName) + " at " + std::to_string(*mod.tagPosition) + " holds only " +
                     std::to_string(mod.length) + " bytes: greltix would write " + std::to_string(count) +
                     ", taking the rest from whatever follows it");
    }
  }
}

int runAddColour(const std::vector<std::string>& words, const ToolOutput& output) {
  const Arguments arguments(words, {{"--from", "--position", "--count", "--bytes"}, {"--replace"}});
  const auto& positional = arguments.positional(2, 2);
  const std::string& libraryPath = positional[0];
  const ByteString name = positional[1];
  checkEntryName(name);
  const bool fromLevel = arguments.has("--from");
  if (fromLevel == arguments.has("--bytes")) throw UsageError("give either --from LEVEL or --bytes FILE");
  for (const char* option : {"--position", "--count"}) {
    if (!fromLevel && arguments.has(option)) throw UsageError(std::string(option) + " goes with --from only");
  }

  ByteString data;
  std::string source;
  std::optional<std::int64_t> takenFrom;
  ByteString level;
  if (fromLevel) {
    const std::string levelPath = arguments.required("--from");
    const std::int64_t position = arguments.number("--position", 1, kLargestFile);
    const std::int64_t count = arguments.number("--count", 1, kLargestCount);
    level = readWholeFile(levelPath);
    data = LevelPages(levelPath, level).bytesAt(position, count);
    takenFrom = position;
    source = levelPath + " position " + std::to_string(position);
  } else {
    const std::string bytesPath = arguments.required("--bytes");
    data = readWholeFile(bytesPath);
    if (data.empty()) {
      throw ToolError(bytesPath + ": the file is empty; a colour entry needs 1 to " + std::to_string(kLargestCount) +
                      " bytes");
    }
    if (static_cast<std::int64_t>(data.size()) > kLargestCount) {
      throw ToolError(bytesPath + ": the file holds " + std::to_string(data.size()) +
                      " bytes; greltix never finds more than " + std::to_string(kLargestCount));
    }
    source = bytesPath;
  }
  const auto count = static_cast<std::int64_t>(data.size());
  if (count > kSafeCount) {
    output.warning(std::to_string(count) + " bytes can be missed where they cross a boundary of greltix's " +
                   "windows (every " + std::to_string(levelformat::kColourStep) + " bytes); up to " +
                   std::to_string(kSafeCount) + " are always found");
  }

  checkKindUsedBySets(name, EntryKind::Colour, output);
  const LibraryFile library = LibraryFile::read(libraryPath);
  checkPartner(library, name, count, output);
  if (takenFrom && endsWithFolded(name, ".ORG")) {
    const auto first = firstColourMatch(level, data);
    if (!first) {
      output.warning("greltix would not find these bytes in " + arguments.required("--from") +
                     ": they cross a window boundary");
    } else if (*first != *takenFrom) {
      output.warning("the same bytes stand earlier in " + arguments.required("--from") + ", at position " +
                     std::to_string(*first) + ": greltix would replace those");
    }
  }

  const ByteString entry = entryformat::encodeColourEntry(name, data);
  const AddedEntry added = addEntry(library, name, entry, arguments.has("--replace"), output);
  output.out << additionText(added, name, library) << ": colour " << count << " bytes from " << source << "\n";
  return 0;
}

}  // namespace

Command addColourCommand() {
  return {"add-colour",
          "add-colour LIBRARY NAME --from LEVEL --position N --count K [--replace]\n"
          "add-colour LIBRARY NAME --bytes FILE [--replace]",
          "append a colour entry from a level's bytes or from a file", withFormatNumbers(kHelp), runAddColour};
}

}  // namespace greltix::authoring
