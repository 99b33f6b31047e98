// SPDX-License-Identifier: MIT
#include "authoring/tasks/DeriveTask.h"

#include <limits>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/derive/ColourRuns.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/levels/ExportPalette.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

// Settles the changed level first, then whether the library may be made, and derives and writes
// last, so that each refusal before that leaves the library as it was.
DeriveResult deriveLibrary(const DeriveRequest& request, WholeFiles& host, const Warnings& warnings) {
  ToolFiles files(host);
  const ToolFile& original = files.readLevel(request.original);
  const Tr1Level read = readTr1Level(original.bytes, {original.shown});
  // The palette position and page count are dereferenced below without a test of their own, so
  // nothing may use them before this check.
  if (!read.tr1) {
    throw ToolError(original.shown + ": " + read.reason + "; derive reads the texture pages and the palette of a " +
                    "Tomb Raider 1 level");
  }
  DeriveResult result;
  result.original = original.shown;
  result.set = request.set;
  result.allowSecondRun = request.allowSecondRun;
  result.palettePosition = *read.palettePosition;
  result.texturePages = *read.texturePages;
  // The changed level as read, or the pages painted into a copy of the original.
  ByteString painted;
  // A view only: it points into the changed file's bytes or into painted, so painted is declared
  // out here to outlive the branch that fills it.
  ByteView changed;
  if (request.pages.empty()) {
    const ToolFile& changedFile = files.readLevel(request.changed.value_or(""));
    changed = changedFile.bytes;
    result.changed = changedFile.shown;
  } else {
    std::vector<PaintedPage> pages;
    result.changed = original.shown + " with";
    for (const PageFromImage& given : request.pages) {
      // With 3 texture pages, 0 to 2 pass, while 3, -1 or text that is no number is a usage error
      // naming the range 0 to 2.
      const auto page = parseNumber(given.page);
      if (!page || *page < 0 || *page >= *read.texturePages) {
        throw UsageError("--page " + given.page + ": " + original.shown + " has texture pages 0 to " +
                         std::to_string(*read.texturePages - 1));
      }
      // Compares the parsed numbers rather than the text given.
      for (const PaintedPage& earlier : pages) {
        if (earlier.page == *page) throw UsageError("--page " + given.page + " is given twice");
      }
      pages.push_back({*page, &files.readPlain(given.image, FileRole::Image)});
      // The page is already in the list here, so a size of 1 marks the first: "L.PHD with page 1
      // from p.png, page 2 from q.png".
      result.changed += (pages.size() == 1 ? " page " : ", page ") + std::to_string(*page) + " from " + given.image;
    }
    PaintedLevel level = paintPages(original, read.texturing, pages, levelPalette(original, std::nullopt, warnings));
    painted = std::move(level.level);
    result.paint = std::move(level.paint);
    // Must follow the move into painted; a view taken of level.level before it could be left
    // pointing at nothing.
    changed = painted;
    for (const PagePaint& page : result.paint) {
      if (page.paint.any()) warnings.warning(transparentPaintWarning(page.paint, page.image));
    }
  }
  // Holds for painted levels as well as for a changed file.
  if (changed.size() != original.bytes.size()) {
    throw ToolError(result.changed + " has " + std::to_string(changed.size()) + " bytes, " + original.shown + " " +
                    std::to_string(original.bytes.size()) + ": greltix never changes a level's length");
  }
  const ToolFile& library = files.readLibraryToEdit(request.library, warnings);
  // --force alone does not get past this: an existing file needs --replace, and one that does not
  // look like a library needs both.
  if (library.exists && !request.replace) {
    throw Refusal(library.shown + " is there: derive makes a library of its own; give another name, or --replace " +
                  "to replace it; nothing was written");
  }
  if (library.exists) {
    if (const auto foreign = notALibrary(library.bytes, listLibrary(library.bytes), library.shown)) {
      if (!request.force) throw Refusal(*foreign + "; nothing was written (--force replaces it)");
      warnings.warning(*foreign + "; --force: replacing it all the same");
    }
  }
  result.library = library.shown;
  result.newFile = !library.exists;
  const ToolFile& target = files.claimLibrary(library);

  // This is the overload that takes bytes, told apart by its arguments, so the call does not
  // recurse.
  result.derivation = authoring::deriveLibrary(original.bytes, changed, read, request.set);
  files.write(target, result.derivation.library);
  // Must come after the write, which takes its bytes from here; the differences stay for the count
  // below.
  result.derivation.library.clear();
  // The largest size_t as the limit keeps the list from being cut short, so its size is the full
  // count.
  result.paletteRuns =
      colourRuns(result.derivation.differences.palette, result.palettePosition, std::numeric_limits<std::size_t>::max())
          .runs.size();
  result.warnings = warnings.warnings();
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
