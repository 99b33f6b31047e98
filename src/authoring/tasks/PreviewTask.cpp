// SPDX-License-Identifier: MIT
#include "authoring/tasks/PreviewTask.h"

#include <functional>
#include <memory>

#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/GreltixNames.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/pictures/PreviewPictures.h"
#include "authoring/preview/PreviewRun.h"
#include "authoring/preview/PreviewText.h"
#include "level/Tr1Level.h"
#include "run/CommandLine.h"
#include "run/StartUp.h"

namespace greltix::authoring {

namespace {

// Why greltix's start-up would end the run before its first item, if it would.
std::optional<std::string> startUpEnd(const std::string& levelArgument, const ToolFile& level, const ToolFile& library,
                                      ToolFiles& files, const std::function<void(std::string)>& warn) {
  if (level.bytes.empty()) {
    return level.shown + " is empty, and greltix takes an empty level for a missing one: it says \"File " +
           ByteString(levelFileName(normaliseTail(levelArgument))) + " non trovato\" and changes nothing";
  }
  if (library.exists) return std::nullopt;
  if (const HostError refused = files.writeRefusal(library); refused != HostError::None) {
    return library.shown + " does not exist, and greltix cannot create it there (" + hostErrorText(refused) +
           "): it fails at start-up, before the first item";
  }
  warn(library.shown + " does not exist: greltix would create it empty and stop at the first item");
  return std::nullopt;
}

}  // namespace

PreviewResult previewLevel(const PreviewRequest& request, WholeFiles& host, const Warnings& warnings,
                           std::ostream* standardOutput) {
  const std::unique_ptr<ToolFiles> owned = standardOutput != nullptr
                                               ? std::make_unique<ToolFiles>(host, *standardOutput)
                                               : std::make_unique<ToolFiles>(host);
  ToolFiles& files = *owned;
  const std::string& levelArgument = request.level;
  const std::string libraryArgument = request.library.value_or(std::string(kLibraryName));
  const SetInfo& info = setInfo(request.set);
  const ToolFile& levelFile = files.readLevel(levelArgument);
  const ToolFile& libraryFile = files.readLibrary(libraryArgument, ToolFiles::Missing::Empty);
  // The directory first, so that a copy may go into it.
  std::optional<PreviewPictures> pictures;
  if (request.pictures) pictures.emplace(files, *request.pictures);
  const ToolFile* copy = request.save ? &files.claimOutput(*request.save, FileRole::Copy) : nullptr;
  const ByteString& level = levelFile.bytes;
  const ByteString& library = libraryFile.bytes;

  PreviewResult result;
  SetPreview& preview = result.preview;
  preview.set = info;
  preview.level = levelFile.shown;
  preview.library = libraryFile.shown;
  const auto warn = [&](std::string message) {
    warnings.warning(message);
    preview.warnings.push_back(std::move(message));
  };
  // greltix finds its options anywhere in its command tail, the level's name included.
  const ByteString tail = normaliseTail(levelArgument + " " + std::string(info.option));
  for (const std::string& name : {levelArgument, request.library.value_or("")}) {
    if (const auto blank = blankInName(name)) warn(*blank);
  }
  if (const ModificationSetId programSet = selectSet(tail); programSet != request.set) {
    warn("\"greltix " + levelArgument + " " + std::string(info.option) + "\" would find " +
         std::string(setInfo(programSet).option) + " in the level's name and apply " +
         std::string(setInfo(programSet).name) + "; run greltix in the level's directory");
  }
  const LibraryListing listing = listLibrary(library);
  if (const auto foreign = notALibrary(library, listing, preview.library)) warn(*foreign);
  const HostError levelRefusal = files.writeRefusal(levelFile);
  if (levelRefusal != HostError::None) {
    preview.refusedWrite = "greltix may not write " + preview.level + " (" + hostErrorText(levelRefusal) + ")";
    warn(preview.level + " may not be written by you (" + hostErrorText(levelRefusal) +
         "): greltix opens it for reading only and fails at its first write to it");
  }

  preview.startUpEnd = startUpEnd(levelArgument, levelFile, libraryFile, files, warn);
  const Tr1Level sections = readTr1Level(level, Tr1Hint{preview.level});
  if (!sections.tr1) preview.unnamedReason = sections.reason;
  std::optional<PreviewRun> run;
  if (!preview.startUpEnd) {
    if (!sections.tr1) {
      warn("the sections of " + preview.level + " that the writes land in cannot be named: " + sections.reason);
    }
    const PreviewRun& ran = run.emplace(previewSet(request.set, level, library, levelRefusal));
    preview.items = reportItems(ran, library, preview.library, listing, sections);
    preview.end = ran.end;
  }
  if (copy != nullptr) preview.copy = copy->shown;

  // Every output is drawn and claimed, then written, and only then is the
  // report made: a refusal or a failed write leaves no report that speaks
  // of files that were never written.
  std::optional<PreviewPictures::Drawing> drawing;
  if (pictures) {
    const PreviewText text = setPreviewText(preview);
    drawing.emplace(pictures->draw(
        reviewPictures({levelFile.shown, levelFile.bytes, &sections, run ? &*run : nullptr, &preview, &text})));
  }
  // The pictures are written before the copy: a clash between them was refused when they were claimed.
  if (drawing) {
    const PreviewPictures::Written drawn = pictures->write(*drawing);
    result.pictures = PreviewPicturesWritten{drawn.page, drawn.madeDirectory, drawn.images, drawn.pages, drawn.palette};
  }
  // The copy is made whole only now, to be written; with no run it is the level.
  if (copy != nullptr && run) {
    files.write(*copy, run->level.pieces());
  } else if (copy != nullptr) {
    files.write(*copy, level);
  }
  result.copyToStandardOutput = copy != nullptr && copy->standardOutput;
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
