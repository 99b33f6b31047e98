// SPDX-License-Identifier: MIT
#include "authoring/studio/Downloads.h"

#include <sstream>
#include <utility>

#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/Warnings.h"
#include "authoring/studio/StudioRefusal.h"
#include "authoring/tasks/ExportEntryTask.h"
#include "authoring/tasks/ExportTask.h"

namespace greltix::authoring {

namespace {

// The largest page and object texture index the command line takes.
constexpr std::int64_t kLargestNumber = 32767;

// The name goes between the quotes unescaped, so it must hold no quote or line break; callers pass
// what downloadName returns.
StudioAnswer pngAttachment(const std::ostringstream& png, const std::string& name) {
  return {200, "image/png", png.str(), {{"Content-Disposition", "attachment; filename=\"" + name + "\""}}};
}

// Reads a file name from the request and has the folder check it for the kind wanted, so the
// endpoints below put no unchecked file name into an export request.
std::string named(const StudioRequest& request, std::string_view key, ServedKind kind, const ServedFolder& folder) {
  std::string name = request.parameter(key);
  folder.checkName(name, kind);
  return name;
}

}  // namespace

std::string downloadName(std::string_view file, std::string_view what) {
  const std::size_t dot = file.rfind('.');
  // Only the last dot counts: "A.B.PHD" keeps "A.B". A name without a dot, or whose only dot is
  // its first byte, is kept whole, so the stem is not cut down to nothing.
  std::string name(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
  name += "-";
  name += what;
  // Runs after `what` is joined on, so both parts are covered. It works byte by byte: a two-byte
  // UTF-8 letter becomes "__".
  for (char& c : name) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return name + ".png";
}

namespace {

// A level's page or one texture of it, exported to a PNG answer named for what it shows.
StudioAnswer levelPngAnswer(ExportRequest exported, StudioContext& context, const std::string& what) {
  // Built, not assigned from a literal: there g++ 12 at -O3 warns of an overlap that cannot be.
  exported.image = std::string(1, '-');
  // The export runs on the served folder's files, and the PNG lands in the stream handed over in
  // place of standard output.
  FolderWholeFiles files = context.folder.commandFiles();
  std::ostringstream png;
  const Warnings warnings;
  const ExportResult result = exportPage(exported, files, warnings, &png);
  return pngAttachment(png, downloadName(result.level, what));
}

}  // namespace

StudioAnswer downloadPageAnswer(const StudioRequest& request, StudioContext& context) {
  ExportRequest exported;
  exported.level = named(request, "level", ServedKind::Level, context.folder);
  exported.page = request.number("page", 0, kLargestNumber);
  const std::string what = "page-" + std::to_string(exported.page);
  return levelPngAnswer(std::move(exported), context, what);
}

StudioAnswer downloadTextureAnswer(const StudioRequest& request, StudioContext& context) {
  ExportRequest exported;
  exported.level = named(request, "level", ServedKind::Level, context.folder);
  // Setting the index is what asks for one texture's rectangle; the page endpoint leaves it unset
  // and sets the page.
  exported.objectTexture = request.number("index", 0, kLargestNumber);
  const std::string what = "texture-" + std::to_string(*exported.objectTexture);
  return levelPngAnswer(std::move(exported), context, what);
}

StudioAnswer downloadEntryAnswer(const StudioRequest& request, StudioContext& context) {
  ExportEntryRequest exported;
  exported.library = named(request, "library", ServedKind::Library, context.folder);
  exported.name = request.parameter("name");
  exported.image = std::string(1, '-');
  // The level is optional, but once given it is checked like the library's name. Without it the
  // entry is exported in grey levels.
  if (request.optionalParameter("level")) exported.level = named(request, "level", ServedKind::Level, context.folder);
  FolderWholeFiles files = context.folder.commandFiles();
  std::ostringstream png;
  const Warnings warnings;
  const ExportEntryResult result = exportEntry(exported, files, warnings, &png);
  // An entry's name comes from inside the library, not from the folder, so it is made printable
  // first; downloadName then replaces whatever is not plain.
  return pngAttachment(png, downloadName(result.library, printable(result.name)));
}

}  // namespace greltix::authoring
