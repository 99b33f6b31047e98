// greltix-lib export-entry: a texture entry of a library as an indexed PNG.

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/EntryFacts.h"
#include "authoring/ExportPalette.h"
#include "authoring/ItemCheck.h"
#include "authoring/MessageText.h"
#include "authoring/PngImage.h"
#include "authoring/SetOptions.h"
#include "authoring/ToolFiles.h"
#include "authoring/commands/Commands.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Writes the texture entry NAME, as greltix's lookup finds it in LIBRARY, as an\n"
    "8-bit indexed PNG of its row length x row count, whose pixels are its bytes.\n"
    "\n"
    "  --level LEVEL --palette N   colour it with the palette of LEVEL: the 768\n"
    "                              bytes of 6-bit values at position N; grey\n"
    "                              levels without them\n"
    "\n"
    "Export NAME.org and NAME.mod to see a block before and after; paint on the\n"
    "image of the .org side and add it back with add-texture --image.\n";

int runExportEntry(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--level", "--palette"}, {}});
  const auto& positional = arguments.positional(3, 3);
  const ByteString name = positional[1];
  checkPaletteOptions(arguments);
  if (kindUsedBySets(name) == EntryKind::Colour) {
    throw ToolError("the built-in sets use " + quoted(name) + " as a colour entry, which is no image");
  }

  ToolFiles files(host);
  const ToolFile& libraryFile = files.readLibrary(positional[0], ToolFiles::Missing::Refused);
  const ToolFile& imageFile = files.claimOutput(positional[2], FileRole::Image);
  const std::string& libraryPath = libraryFile.shown;
  const std::string& imagePath = imageFile.shown;
  const ExportPalette palette = paletteOf(files, arguments);
  MemoryRun run(ByteView(), libraryFile.bytes);
  const EntryFacts found = findNamedEntry(run.files(), file::kOrgLibrary, run.library(), name);
  if (!found.present()) throw ToolError(found.whyMissing(libraryPath));
  const std::string where = libraryPath + ": " + quoted(name) + " at " + std::to_string(*found.tagPosition);
  const ByteView data = found.data(run.library());
  const auto decoded = entryformat::decodeTextureHeader(data);
  if (!decoded) throw ToolError(where + ": its header is cut short by the end of the file");
  const TextureHeader header = *decoded;
  if (header.width() <= 0 || header.rows() <= 0) {
    throw ToolError(where + ": its header (" + std::to_string(header.first) + ", " + std::to_string(header.second) +
                    ") gives no rows to show");
  }
  const std::int64_t blockBytes = std::int64_t{header.width()} * header.rows();
  const std::int64_t rowBytes = found.bytesAfter - entryformat::kTextureHeaderBytes;
  if (rowBytes < blockBytes) {
    throw ToolError(where + ": it holds only " + std::to_string(std::max<std::int64_t>(rowBytes, 0)) + " of its " +
                    shapeText(header) + " = " + std::to_string(blockBytes) + " row bytes");
  }
  IndexedImage image;
  image.width = header.width();
  image.height = header.rows();
  // The rows one after the other, as the patch reads them.
  image.pixels = ByteString(data.substr(entryformat::kTextureHeaderBytes, static_cast<std::size_t>(blockBytes)));
  image.palette = palette.colours;
  const EncodedPng encoded = encodePng(image);
  if (!encoded.problem.empty()) throw ToolError(imagePath + ": " + encoded.problem);
  files.write(imageFile, encoded.bytes);
  output.out << "wrote " << imagePath << ": " << quoted(name) << " at position " << *found.tagPosition << " of "
             << libraryPath << ", " << shapeText(header) << ", " << palette.summary << "\n";
  return 0;
}

}  // namespace

Command exportEntryCommand() {
  return {"export-entry", "export-entry LIBRARY NAME FILE.png [--level LEVEL --palette N]",
          "a texture entry of a library as an indexed PNG", withFormatNumbers(kHelp), runExportEntry};
}

}  // namespace greltix::authoring
