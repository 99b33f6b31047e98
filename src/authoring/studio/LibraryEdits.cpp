// SPDX-License-Identifier: MIT
#include "authoring/studio/LibraryEdits.h"

#include "authoring/commandline/Warnings.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/reports/AddTextureReport.h"
#include "authoring/reports/RemoveReport.h"
#include "authoring/reports/RenameReport.h"
#include "authoring/studio/RequestFields.h"
#include "authoring/studio/StudioRefusal.h"
#include "authoring/tasks/AddTextureTask.h"
#include "authoring/tasks/RemoveTask.h"
#include "authoring/tasks/RenameTask.h"

namespace greltix::authoring {

namespace {

// The largest object texture index the command line takes.
constexpr std::int64_t kLargestObjectTexture = 32767;

// A missing or null "library" is refused with 400 before the folder is asked about the name. Both
// edits that add and those that change entries get their library through here, so no task below
// sees a name that has not been through checkName.
std::string libraryOf(const RequestFields& fields, const ServedFolder& folder) {
  std::string library = fields.requiredText("library");
  folder.checkName(library, ServedKind::Library);
  return library;
}

std::string levelOf(const RequestFields& fields, const ServedFolder& folder) {
  std::string level = fields.requiredText("level");
  folder.checkName(level, ServedKind::Level);
  return level;
}

// The key is a parameter because a rename calls this field "newName" where the other edits call it
// "name"; the refusal for a missing field then names the right one.
ByteString newEntryName(const RequestFields& fields, std::string_view key) {
  ByteString name = fields.requiredText(key);
  checkEntryName(name);
  return name;
}

// Both texture edits end here and differ just in how they fill the request: a cut sets from and
// objectTexture, a painted image sets level, image and imageBytes.
StudioAnswer addTextureAnswer(const AddTextureRequest& request, const ServedFolder& folder) {
  FolderWholeFiles files = folder.commandFiles();
  const Warnings warnings;
  return jsonAnswer(addTextureJson(addTexture(request, files, warnings)));
}

}  // namespace

StudioAnswer cutTextureAnswer(const StudioRequest& request, StudioContext& context) {
  const RequestFields fields(request.body, {"library", "name", "level", "objectTexture", "replace", "force", "dryRun"});
  AddTextureRequest add;
  add.library = libraryOf(fields, context.folder);
  add.name = newEntryName(fields, "name");
  // The level goes into from, as the source of the texture; paintTextureAnswer puts its level into
  // level instead. Swapping the two would ask the task for the other kind of edit.
  add.from = levelOf(fields, context.folder);
  add.objectTexture = fields.number("objectTexture");
  // Absence is tested first, since the two comparisons read the value. 0 and 32767 pass; -1, 32768
  // and a missing field all get the same refusal.
  if (!add.objectTexture || *add.objectTexture < 0 || *add.objectTexture > kLargestObjectTexture) {
    throw StudioRefusal(
        400, "the field \"objectTexture\" must be a whole number from 0 to " + std::to_string(kLargestObjectTexture));
  }
  // An absent or null flag counts as false. For dryRun this means that a request which leaves it
  // out asks for the real write.
  add.replace = fields.flag("replace").value_or(false);
  add.force = fields.flag("force").value_or(false);
  add.dryRun = fields.flag("dryRun").value_or(false);
  return addTextureAnswer(add, context.folder);
}

StudioAnswer paintTextureAnswer(const StudioRequest& request, StudioContext& context) {
  // The fields come from the form's "request" part, not from the whole body, which also holds the
  // image.
  const RequestFields fields(request.part("request").content,
                             {"library", "name", "level", "like", "nearest", "replace", "force", "dryRun"});
  const UploadedPart& image = request.part("image");
  AddTextureRequest add;
  add.library = libraryOf(fields, context.folder);
  add.name = newEntryName(fields, "name");
  add.level = levelOf(fields, context.folder);
  // The browser's name for the upload says in messages which image is meant.
  add.image = image.fileName.empty() ? std::string("the upload") : image.fileName;
  add.imageBytes = image.content;
  // Assigned just when the request has it; otherwise the field keeps the default of
  // AddTextureRequest.
  if (const auto like = fields.text("like")) add.like = *like;
  add.nearest = fields.flag("nearest").value_or(false);
  add.replace = fields.flag("replace").value_or(false);
  add.force = fields.flag("force").value_or(false);
  add.dryRun = fields.flag("dryRun").value_or(false);
  return addTextureAnswer(add, context.folder);
}

StudioAnswer removeEntryAnswer(const StudioRequest& request, StudioContext& context) {
  const RequestFields fields(request.body, {"library", "name", "force"});
  RemoveRequest remove;
  remove.library = libraryOf(fields, context.folder);
  // The task takes a list of names; the studio removes one entry a request, so the list holds one.
  remove.names = {newEntryName(fields, "name")};
  remove.force = fields.flag("force").value_or(false);
  FolderWholeFiles files = context.folder.commandFiles();
  const Warnings warnings;
  return jsonAnswer(removeJson(removeEntries(remove, files, warnings)));
}

StudioAnswer renameEntryAnswer(const StudioRequest& request, StudioContext& context) {
  const RequestFields fields(request.body, {"library", "oldName", "newName", "force"});
  RenameRequest rename;
  rename.library = libraryOf(fields, context.folder);
  // Taken as given, without checkEntryName: this name is looked up, not created. Only the new name
  // below must pass the check.
  rename.oldName = fields.requiredText("oldName");
  rename.newName = newEntryName(fields, "newName");
  rename.force = fields.flag("force").value_or(false);
  FolderWholeFiles files = context.folder.commandFiles();
  const Warnings warnings;
  return jsonAnswer(renameJson(renameEntry(rename, files, warnings)));
}

}  // namespace greltix::authoring
