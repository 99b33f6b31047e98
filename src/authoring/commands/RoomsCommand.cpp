// SPDX-License-Identifier: MIT
// greltix-lib rooms: a level's rooms and the static meshes in them as a
// glTF asset, before or after a set's run.

#include <algorithm>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/rooms/RoomsExport.h"
#include "authoring/rooms/RoomsReport.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Exports the rooms of a level as a glTF asset, optionally with the textures as a set's run leaves
// them. parseRooms turns the words into a RoomsCall and refuses combinations that don't fit
// together before any file is touched. runRooms then reads the inputs, claims the output, builds
// the whole asset in memory and writes it, and prints the warnings and the report last. Problems
// end the command by exception; a normal return is success.
constexpr std::string_view kHelp =
    "Reads the level as a Tomb Raider 1 PC level and writes its rooms, with the\n"
    "static meshes placed in them, as a glTF 2.0 asset: one file, its geometry\n"
    "and images inside it, that 3D viewers and editors open as it is.\n"
    "\n"
    "  --gltf OUT.gltf   where the asset goes (needed); - writes it to standard\n"
    "                    output and the report to standard error\n"
    "  --room N          only room N; give it as often as needed\n"
    "  --texture I       only the rooms that show object texture I: a face of the\n"
    "                    room, or of a static mesh placed in it, names I, or names a\n"
    "                    texture of an animated range that holds I\n"
    "  --library LIB /X  the texture pages and the palette as the run of set /X\n"
    "                    (/T /P /S /L /G) with the library LIB leaves them: the run\n"
    "                    is greltix's own, on a copy of the level in memory; the\n"
    "                    level is not written\n"
    "  --json            the report as one JSON object: \"output\", \"level\",\n"
    "                    \"texture\" (or null), \"named\", \"rooms\" (a list of\n"
    "                    {\"room\", \"rectangles\", \"triangles\", \"staticMeshes\"}),\n"
    "                    \"texturePages\", \"meshes\", \"vertices\", \"triangles\",\n"
    "                    \"leftOut\" ({\"roomFaces\", \"meshFaces\", \"staticMeshes\"}),\n"
    "                    \"run\" (null, or {\"set\", \"library\", \"itemsReplaced\",\n"
    "                    \"end\": null when the run reaches the end of the set}),\n"
    "                    \"warnings\"\n"
    "\n"
    "The asset has one node a room, named \"room N\" and placed where the room\n"
    "stands, its static meshes as its children. It is in metres ({SECTOR} level\n"
    "units, a sector, to the metre) with Y up: the level's x, y, z are x, -y, -z.\n"
    "Each texture page a face draws from is a PNG image, its pixels the page's\n"
    "palette indices in the level's palette, with index 0 transparent where the\n"
    "page holds a see-through texture or a sprite (export writes a page the same\n"
    "way); see-through faces leave index 0 undrawn. A face's texture coordinates\n"
    "are its object texture's corners, each on the edge of its pixel that its\n"
    "fraction byte names. The light of each room vertex (0 full light, black at\n"
    "{LIGHT}) is its vertex colour; a coloured mesh face is its palette colour\n"
    "times that light; a static mesh takes its placement's intensity. The\n"
    "materials are unlit and double-sided, the pixels unsmoothed. Sprites and the\n"
    "moving objects (Lara, enemies, doors) are not drawn.\n"
    "\n"
    "A face that names an object texture, a page or a vertex the level lacks, and\n"
    "a placed static mesh whose mesh the level lacks or cannot read, is left out,\n"
    "and counted; the level reader's warnings go to standard error.\n"
    "\n"
    "Exit status 1 for a file that is no TR1 level, a room or an object texture\n"
    "the level lacks, or a texture that no room shows; nothing is written then.\n";

// The words split in two: the --room values, and what is left for Arguments to read.
struct RoomsWords {
  std::vector<std::string> rest;
  std::vector<std::string> rooms;  ///< every --room's value, in order
};

// --room may be given more than once, which Arguments does not allow.
RoomsWords takeRooms(const std::vector<std::string>& words) {
  static constexpr std::string_view kRoom = "--room";
  RoomsWords split;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The end-of-options word switches --room handling off for itself and all that follows, and is
    // handed on so that Arguments stops reading options at the same point.
    if (word == kEndOfOptions) options = false;
    if (options && word == kRoom) {
      if (i + 1 == words.size()) throw UsageError("--room needs a value");
      // The value is consumed here whatever it looks like; parseRooms tests later that it is a
      // number.
      split.rooms.push_back(words[++i]);
    } else if (options && word.rfind(std::string(kRoom) + "=", 0) == 0) {
      // The extra one skips the equals sign: "--room=12" gives "12".
      split.rooms.push_back(word.substr(kRoom.size() + 1));
    } else {
      split.rest.push_back(word);
    }
  }
  return split;
}

/// What the words ask for: the files by their names, and the rest of the request.
struct RoomsCall {
  std::string level;
  std::string output;
  // Present exactly when set is present, once parseRooms has returned; runRooms depends on this.
  std::optional<std::string> library;
  std::optional<ModificationSetId> set;
  // Empty when no --room was given. Never filled together with texture, as the two ways of
  // choosing rooms exclude each other.
  std::vector<std::int32_t> rooms;
  std::optional<std::int64_t> texture;
  bool json = false;
};

// Takes the --room words out first, then lets Arguments read the options, then separates the set
// option from the level's name. The checks that compare options with each other need only the
// words, so they come before any reading of files.
RoomsCall parseRooms(const std::vector<std::string>& words) {
  const RoomsWords split = takeRooms(words);
  const Arguments arguments(split.rest, {{"--gltf", "--texture", "--library"}, {"--json"}});
  const WordsAndSet positional = takeSetOption(arguments.positional());
  if (positional.words.empty()) throw UsageError("the level file is needed");
  if (positional.words.size() > 1) throw UsageError("unexpected argument \"" + positional.words[1] + "\"");
  RoomsCall call;
  call.level = positional.words.front();
  call.output = arguments.required("--gltf");
  call.library = arguments.value("--library");
  call.set = positional.set;
  // True when just one of the two is given. The message then depends on which: a library without a
  // set, or a set without a library.
  if (call.library.has_value() != call.set.has_value()) {
    throw UsageError(call.library ? "--library needs a set (/T, /P, /S, /L or /G) to run"
                                  : "a set is run only with --library LIB");
  }
  call.texture = arguments.optionalNumber("--texture", 0, tr1format::kFaceTextureMask);
  for (const std::string& room : split.rooms) {
    const auto number = parseNumber(room);
    // The missing number is tested first, so the dereferences after it are reached only with a
    // value.
    if (!number || *number < 0 || *number > tr1format::kLargestCount16) {
      throw UsageError("--room needs a room number from 0 to " + std::to_string(tr1format::kLargestCount16) +
                       ", not \"" + room + "\"");
    }
    // Duplicates are compared as parsed numbers, not as typed text.
    if (std::find(call.rooms.begin(), call.rooms.end(), *number) != call.rooms.end()) {
      throw UsageError("--room " + room + " is given twice");
    }
    // The range check above bounds the value by a 16-bit count, so narrowing it to 32 bits loses
    // nothing.
    call.rooms.push_back(static_cast<std::int32_t>(*number));
  }
  if (call.texture && !call.rooms.empty()) throw UsageError("give --room or --texture, not both");
  call.json = arguments.has("--json");
  // Depends on both the flag and the output name, so it has to wait until both are set.
  if (call.json && call.output == kStandardOutputName) {
    throw UsageError("--json and --gltf - would both write to standard output");
  }
  return call;
}

// Inputs are read before the output is claimed, and the export is finished before anything is
// written. An exception in an earlier step thus stops the command before the asset's write.
int runRooms(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const RoomsCall call = parseRooms(words);
  ToolFiles files(host, output.out);
  const ToolFile& levelFile = files.readLevel(call.level);
  // Null stands for "no run". The pointer refers to what files handed out, so files has to stay in
  // scope while it is used.
  const ToolFile* libraryFile = call.library ? &files.readLibrary(*call.library, ToolFiles::Missing::Refused) : nullptr;
  const ToolFile& assetFile = files.claimOutput(call.output, FileRole::Scene);

  RoomsRequest request{levelFile.shown, levelFile.bytes, call.rooms, call.texture, std::nullopt};
  // Dereferencing call.set relies on parseRooms having refused a library without a set.
  if (libraryFile != nullptr) request.run = RoomsRequest::Run{*call.set, libraryFile->shown, libraryFile->bytes};
  // The document is complete in memory at this point, so a failed export doesn't reach the write
  // below.
  const RoomsExport exported = exportRooms(request);

  files.write(assetFile, exported.document);
  for (const std::string& warning : exported.warnings) output.warning(warning);
  // With the asset on standard output, the report goes to standard error.
  std::ostream& report = assetFile.standardOutput ? output.err : output.out;
  // The asset's shown name goes into the report, and both formats go to the stream picked above.
  report << (call.json ? roomsReportJson(exported, assetFile.shown) : roomsReportText(exported, assetFile.shown));
  return 0;
}

// Fills in the marks that stand for numbers of the level format. Each mark must occur in the help,
// since replace throws std::out_of_range when find returns npos, and only its first occurrence is
// replaced. A new mark needs its own pair in the list.
std::string helpWithNumbers() {
  std::string text(kHelp);
  for (const auto& [mark, number] : {std::pair<std::string_view, int>("{SECTOR}", tr1format::kSectorUnits),
                                     std::pair<std::string_view, int>("{LIGHT}", tr1format::kLightScale)}) {
    text.replace(text.find(mark), mark.size(), std::to_string(number));
  }
  return text;
}

}  // namespace

Command roomsCommand() {
  return {"rooms", "rooms LEVEL --gltf OUT.gltf [--room N]... [--texture I] [--library LIB /X] [--json]",
          "a level's rooms and their static meshes as a glTF 3D asset", helpWithNumbers(), runRooms};
}

}  // namespace greltix::authoring
