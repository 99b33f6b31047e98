// SPDX-License-Identifier: MIT
#include "authoring/files/ToolFiles.h"

#include <utility>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/images/PngImage.h"
#include "level/Tr1Level.h"
#include "run/StartUp.h"

namespace greltix::authoring {

namespace {

// Keeps the record of what one command reads and writes, and turns failures into exceptions whose
// text names the file. Inputs and outputs share one list, and clashes are looked for both when an
// input is added and when an output is claimed, so the order of the two does not matter. Outputs
// with a path are checked at the claim and again just before the write. An edited library goes
// through readLibraryToEdit, claimLibrary and a write in that order, and its lock is held across
// all three.
std::string roleText(FileRole role) {
  switch (role) {
    case FileRole::Level: return "the level";
    case FileRole::Library: return "the library";
    case FileRole::Image: return "the image";
    case FileRole::Bytes: return "the file of bytes";
    case FileRole::Copy: return "the copy";
    case FileRole::Page: return "the picture page";
    case FileRole::Scene: return "the glTF asset";
  }
  return "the file";
}

// A full name as levels compared by their folds, the current directory's
// included: two names with the same levels are one file to greltix.
std::vector<ByteString> foldedLevels(const FullName& name) {
  std::vector<ByteString> levels{ByteString(1, name.drive)};
  // A level that has no fold is kept as it stands. Dropping it would shorten the list, and two
  // different directories could then compare equal.
  for (const ByteString& level : name.hostBase)
    levels.push_back(foldLevel(level, true, Wildcards::Refused).value_or(level));
  for (const NameLevel& level : name.levels) levels.push_back(level.folded);
  return levels;
}

// Expects a location that did fail. A failure of the name rules is reported ahead of whatever the
// host said, and a host error other than NotFound is put into words by hostErrorText.
[[noreturn]] void failLocating(const std::string& argument, const Located& located) {
  if (located.nameFailure != 0) {
    throw ToolError(argument + ": greltix cannot open a file of this name (" + failureDescription(located.nameFailure) +
                    ")");
  }
  if (located.found.error == HostError::NotFound) throw ToolError(argument + ": no such file");
  throw ToolError(argument + ": " + hostErrorText(located.found.error));
}

}  // namespace

// The bytes are not parsed: the first one after the blanks must be an opening brace, and the
// quoted word may stand anywhere. Empty input, or input of blanks alone, gives false.
bool startsLikeGltf(ByteView bytes) {
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != ByteView::npos && bytes[first] == '{' && bytes.find("\"asset\"") != ByteView::npos;
}

// Finds the record by the address of its file, not by its path, so callers must hand back the very
// reference that a read or a claim gave them. A copy of a ToolFile is refused.
ToolFiles::Known& ToolFiles::known(const ToolFile& file) {
  for (Known& each : files_) {
    if (&each.file == &file) return each;
  }
  throw ToolError(file.shown + ": not a file of this command");
}

const ToolFile& ToolFiles::readLevel(const std::string& argument) {
  // greltix's command line upper-cases the level's name before it opens it.
  return readLocated(argument, locate(foldLetters(argument), host_), FileRole::Level, Missing::Refused);
}

Located locateLibrary(const std::string& argument, WholeFiles& host) {
  Located located = locate(argument, host);
  if (located.nameFailure == 0) {
    // The second name is tried only when the argument passes the name rules. In every other case
    // the argument's own result goes back, its failure included, for the caller to report.
    Located greltixs = locate(kLibraryName, host);
    if (greltixs.nameFailure == 0 && foldedLevels(greltixs.name) == foldedLevels(located.name)) {
      located = std::move(greltixs);
    }
  }
  return located;
}

Located ToolFiles::locateLibrary(const std::string& argument) { return authoring::locateLibrary(argument, host_); }

const ToolFile& ToolFiles::readLibrary(const std::string& argument, Missing missing) {
  return readLocated(argument, locateLibrary(argument), FileRole::Library, missing);
}

// Locates the library, takes the lock belonging to the path found, and locates it again. If the
// second path has a different lock, another round starts with that one, and the first lock goes
// out of scope. The file is read only after the loop, so its bytes are no older than the lock.
const ToolFile& ToolFiles::readLibraryToEdit(const std::string& argument, const Warnings& output) {
  // Asked before any lock is requested, so a second edit is refused without waiting.
  for (const Known& each : files_) {
    if (each.edited) throw ToolError(argument + ": a command edits one library, and " + each.file.shown + " is it");
  }
  // A name greltix cannot take, or a directory that is not there, is refused by the read.
  const auto lockable = [](const Located& found) {
    // A library that is not there yet is locked as well, since two commands could otherwise both
    // create it.
    return found.nameFailure == 0 && (found.found.error == HostError::None || found.found.error == HostError::NotFound);
  };
  Located located = locateLibrary(argument);
  for (int round = 1; lockable(located); ++round) {
    const HostPath lockPath = host_.editLockPath(located.found.path);
    const std::string library = host_.shownName(located.found.path);
    const std::string lockName = host_.shownName(lockPath);
    LockResult lock = host_.lockExclusively(lockPath, kEditLockWait);
    // The breaks here leave the switch, not the loop. Held, NoLocks and NotOpened all go on to the
    // second look at the library; Busy alone ends the command at this point.
    switch (lock.outcome) {
      case LockResult::Outcome::Held: break;
      case LockResult::Outcome::Busy:
        throw ToolError(library + ": another command is changing it and still holds its lock " + lockName + " after " +
                        std::to_string(kEditLockWait.count()) + " seconds; nothing was written");
      case LockResult::Outcome::NoLocks:
        output.warning(library + ": its file system gives no locks (" + lockName + ": " + hostErrorText(lock.error) +
                       "), so another command changing it at the same time could undo this change");
        break;
      case LockResult::Outcome::NotOpened:
        // Kept instead of thrown, because claimLibrary runs checkOutput first and that may give a
        // more exact reason, such as a missing directory.
        unlocked_ = library + ": its lock " + lockName +
                    " can be neither made nor opened: " + hostErrorText(lock.error) + "; nothing was written";
        break;
    }
    // What was found before the wait may have been made, replaced or linked elsewhere since.
    Located now = locateLibrary(argument);
    // A name that can no longer be locked ends the loop too; readLocated below then throws the
    // reason.
    const bool sameLock = !lockable(now) || host_.editLockPath(now.found.path) == lockPath;
    located = std::move(now);
    if (sameLock) {
      editLock_ = std::move(lock.held);
      break;
    }
    // The stored message belongs to the lock of the old path. The next round sets it again if its
    // own lock file cannot be had.
    unlocked_.reset();
    // Rounds 1 and 2 try again after a move and round 3 gives up, which bounds the loop.
    if (round == 3) {
      throw ToolError(library + ": it was moved or linked elsewhere again and again while the command waited " +
                      "for its lock; nothing was written");
    }
  }
  // Without this check readLocated would hand back the earlier record, with bytes read before the
  // lock was held, and the edit could undo another command's change.
  for (const Known& earlier : files_) {
    if (!earlier.output && earlier.file.role == FileRole::Library && earlier.file.path == located.found.path) {
      throw ToolError(earlier.file.shown + ": the library was read before its lock was taken");
    }
  }
  const ToolFile& library = readLocated(argument, located, FileRole::Library, Missing::Empty);
  // This mark is what claimLibrary demands, and what noteWritten looks for before it releases the
  // lock.
  known(library).edited = true;
  return library;
}

const ToolFile& ToolFiles::readLocated(const std::string& argument, const Located& located, FileRole role,
                                       Missing missing) {
  const HostError error = located.found.error;
  if (located.nameFailure != 0 || (error != HostError::None && error != HostError::NotFound) ||
      (error == HostError::NotFound && missing == Missing::Refused)) {
    failLocating(argument, located);
  }
  for (const Known& earlier : files_) {
    // Outputs are passed over because a claimed library has the same role and path as its input
    // but no bytes. The role is part of the match, so one path read as a level and as a library
    // makes two records.
    if (!earlier.output && earlier.file.role == role && earlier.file.path == located.found.path) return earlier.file;
  }
  ToolFile file;
  file.role = role;
  file.path = located.found.path;
  file.shown = host_.shownName(file.path);
  WholeRead read;
  // Starting from NotFound sends a file that was never located down the same branch as one that
  // disappears between the lookup and the read.
  read.error = HostError::NotFound;
  if (error != HostError::NotFound) read = host_.readWhole(file.path, kLargestFile);
  if (read.error == HostError::NotFound && missing == Missing::Empty) {
    // Nothing is there to clash with an output: the output that creates it is claimed on its own.
    file.exists = false;
    return files_.emplace_back(Known{std::move(file), false, std::nullopt, {}, nullptr}).file;
  }
  return addInput(std::move(file), std::move(read));
}

// Makes no search for an earlier read: two calls with one path read the file twice and add two
// records.
const ToolFile& ToolFiles::readPlain(const std::string& path, FileRole role) {
  ToolFile file;
  file.role = role;
  file.path = path;
  file.shown = path;
  return addInput(std::move(file), host_.readWhole(path, kLargestFile));
}

const ToolFile& ToolFiles::addInput(ToolFile file, WholeRead read) {
  // Refers into file, so it must not be used once file has been moved into the list below.
  const std::string& name = file.shown;
  if (read.error == HostError::NotFound) throw ToolError(name + ": no such file");
  if (read.error == HostError::IsDirectory) throw ToolError(name + ": is a directory, not a file");
  if (read.error != HostError::None) throw ToolError(name + ": cannot be read: " + hostErrorText(read.error));
  if (read.special) throw ToolError(name + ": is not an ordinary file (a device or a pipe)");
  if (read.tooLarge) {
    throw ToolError(name + ": is too large: positions beyond " + std::to_string(kLargestFile) + " cannot be reached");
  }
  file.bytes = std::move(read.bytes);
  Known& input = files_.emplace_back(Known{std::move(file), false, read.identity, read.place, nullptr});
  // Covers outputs claimed before this read; those claimed later compare themselves with this
  // input in checkOutput.
  for (const Known& other : files_) {
    if (other.output) refuseClash(input, other);
  }
  return input.file;
}

const ToolFile& ToolFiles::claimOutput(const std::string& path, FileRole role) {
  ToolFile file;
  file.role = role;
  file.path = path;
  file.shown = path;
  // Without a stream given to the constructor, this name is an ordinary path like any other.
  if (standardOutput_ != nullptr && path == kStandardOutputName) {
    file.shown = "standard output";
    file.standardOutput = true;
    // A shell's >> can make standard output a file this command reads.
    Known& output = files_.emplace_back(Known{std::move(file), true, host_.standardOutputIdentity(), {}, nullptr});
    for (const Known& other : files_) {
      if (&other == &output) continue;
      if (other.output) {
        refuseSecondWrite(other, output);
      } else {
        refuseClash(other, output);
      }
    }
    return output.file;
  }
  Known& output = files_.emplace_back(Known{std::move(file), true, std::nullopt, {}, nullptr});
  // Must come before refuseForeignTarget, which relies on the identity filled in here to know
  // whether a file stands at the path.
  checkOutput(output);
  refuseForeignTarget(output);
  return output.file;
}

void ToolFiles::refuseForeignTarget(const Known& output) {
  if (!output.identity) return;
  // Read whole because the glTF test searches all the bytes, not just the start. An empty file may
  // be replaced whatever the role.
  const WholeRead there = host_.readWhole(output.file.path, kLargestFile);
  const FileRole role = output.file.role;
  const auto ofItsKind = [role](ByteView bytes) {
    switch (role) {
      case FileRole::Image: return startsLikePng(bytes);
      case FileRole::Page: return bytes.substr(0, kPageStart.size()) == kPageStart;
      case FileRole::Scene: return startsLikeGltf(bytes);
      default: return startsLikeLevel(bytes);
    }
  };
  // A file that cannot be read, or is too large to be one, is of no known kind.
  if (there.error == HostError::None && !there.tooLarge && (there.bytes.empty() || ofItsKind(there.bytes))) return;
  const char* kind = role == FileRole::Image   ? "PNG image"
                     : role == FileRole::Page  ? "picture page"
                     : role == FileRole::Scene ? "glTF asset"
                                               : "level";
  const char* earlier = role == FileRole::Image   ? "image"
                        : role == FileRole::Page  ? "picture page"
                        : role == FileRole::Scene ? "glTF asset"
                                                  : "copy";
  throw Refusal("refusing to write " + roleText(role) + " to " + output.file.shown + ": the file there is no " + kind +
                ", so it is no earlier " + earlier + " to replace; nothing was written");
}

const ToolFile& ToolFiles::claimLibrary(const ToolFile& library) {
  const Known& input = known(library);
  // A library read without its lock would lose an edit made beside this one.
  if (!input.edited) throw ToolError(library.shown + ": the library was not read to be changed");
  // The link to the input is what lets this output stand on a file the command has read. The
  // pointer stays valid because adding to the end of a deque does not move its elements.
  Known& output = files_.emplace_back(Known{library, true, std::nullopt, {}, &input});
  output.file.bytes.clear();
  checkOutput(output);
  // The library could be written where its lock could not be had.
  if (unlocked_) throw ToolError(*unlocked_);
  return output.file;
}

OutputCheck ToolFiles::checkOutput(Known& output) {
  const ToolFile& file = output.file;
  const OutputCheck check = host_.checkOutput(file.path);
  // Refreshed on every call, so the comparisons below and a later failure message go by what is at
  // the path now, not by what was there at the claim.
  output.identity = check.existing;
  output.place = check.place;
  // Comparing comes before the host's own errors: a path that is both an input and not writable is
  // reported as a clash.
  for (const Known& other : files_) {
    if (&other == &output) continue;
    if (other.output) {
      refuseSecondWrite(other, output);
    } else {
      refuseClash(other, output);
    }
  }
  const std::string cannot = "cannot write " + roleText(file.role) + " to " + file.shown + ": ";
  if (check.special) throw ToolError(cannot + "it is not an ordinary file (a device or a pipe)");
  switch (check.error) {
    case HostError::None: break;
    case HostError::PathNotFound: throw ToolError(cannot + "its directory does not exist");
    case HostError::IsDirectory: throw ToolError(cannot + "it is a directory");
    case HostError::AccessDenied:
      throw ToolError(cannot +
                      (check.existing ? "you may not write it, or its directory" : "you may not write its directory"));
    default: throw ToolError(cannot + hostErrorText(check.error));
  }
  return check;
}

// Applies two tests. Identity catches one file reached by different names, such as links; the
// folded name within one directory catches names the host keeps apart but greltix does not, as
// with d4.org and D4.ORG on a host that minds case.
void ToolFiles::refuseClash(const Known& input, const Known& output) const {
  // The edited library is meant to replace its own input, and an input that was not there has no
  // file to protect.
  if (output.replaces == &input || !input.file.exists) return;
  const std::string refusing = "refusing to write " + roleText(output.file.role) + " to " + output.file.shown + ": ";
  const std::string what = roleText(input.file.role) + " " + input.file.shown;
  if (input.identity && output.identity && *input.identity == *output.identity) {
    throw Refusal(refusing + "it is " + what + ", which this command reads" +
                  (input.file.shown == output.file.shown ? "" : ", under another name") + "; nothing was written");
  }
  const auto inputFold = foldLevel(input.place.name, true, Wildcards::Refused);
  const auto outputFold = foldLevel(output.place.name, true, Wildcards::Refused);
  // The directory and the fold must each hold a value, since two empty optionals compare equal and
  // would make unrelated files look like a clash.
  if (input.place.directory && input.place.directory == output.place.directory && inputFold &&
      inputFold == outputFold) {
    throw Refusal(refusing + "greltix takes both it and " + what + " for " + *inputFold +
                  ", so it would stand for the file this command reads; nothing was written");
  }
}

// Place matters here because two outputs that do not exist yet have no identities to compare.
// Names are taken as they stand, without the fold that refuseClash uses; identity still catches
// one existing file under two names.
void ToolFiles::refuseSecondWrite(const Known& earlier, const Known& output) const {
  const bool samePlace = earlier.place.directory && earlier.place.directory == output.place.directory &&
                         earlier.place.name == output.place.name;
  const bool sameFile = earlier.identity && output.identity && *earlier.identity == *output.identity;
  if (!samePlace && !sameFile) return;
  throw Refusal("refusing to write " + roleText(output.file.role) + " to " + output.file.shown + ": it is where " +
                "this command also writes " + roleText(earlier.file.role) + "; nothing was written");
}

ToolFiles::~ToolFiles() {
  // Goes from the last made to the first, so that a directory inside another is gone before its
  // parent is tried.
  for (auto made = madeDirectories_.rbegin(); made != madeDirectories_.rend(); ++made) {
    host_.removeEmptyDirectory(*made);
  }
}

bool ToolFiles::prepareDirectory(const std::string& path) {
  const DirectoryMade made = host_.makeDirectory(path);
  // Recorded before any throw below, so a directory made by a call that also reports an error is
  // still cleaned up. One that was there already is not recorded, and so is never removed.
  if (made.made) madeDirectories_.push_back(path);
  if (made.notADirectory) {
    throw Refusal("refusing to write into " + path + ": it is a file, not a directory; nothing was written");
  }
  switch (made.error) {
    case HostError::None: return made.made;
    case HostError::PathNotFound: throw ToolError("cannot make the directory " + path + ": its parent does not exist");
    default: throw ToolError("cannot make the directory " + path + ": " + hostErrorText(made.error));
  }
}

void ToolFiles::write(const ToolFile& output, ByteView bytes) {
  const ByteView pieces[] = {bytes};
  write(output, pieces);
}

ToolFiles::Known& ToolFiles::outputToWrite(const ToolFile& output) {
  Known& claimed = known(output);
  if (!claimed.output) throw ToolError(output.shown + ": not an output of this command");
  // Whatever happened to the path since it was claimed.
  if (!output.standardOutput) checkOutput(claimed);
  return claimed;
}

void ToolFiles::writeToStandardOutput(const ToolFile& output, std::span<const ByteView> pieces) {
  for (const ByteView bytes : pieces) standardOutput_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the state is tested, because buffered bytes may fail only when they leave the
  // stream.
  standardOutput_->flush();
  if (!*standardOutput_) throw StandardOutputLost("writing " + roleText(output.role) + " to standard output failed");
}

void ToolFiles::noteWritten(const Known& claimed) {
  // The edited library is in place: the next command may read it.
  if (claimed.replaces != nullptr && claimed.replaces->edited) editLock_.reset();
}

void ToolFiles::write(const ToolFile& output, std::span<const ByteView> pieces) {
  Known& claimed = outputToWrite(output);
  if (output.standardOutput) {
    writeToStandardOutput(output, pieces);
    return;
  }
  const WriteResult result = host_.replaceWhole(output.path, pieces);
  // failWriting does not return, so the lock is released here only after the new library is in
  // place.
  if (result.error != HostError::None) failWriting(claimed, result);
  noteWritten(claimed);
}

// Gathers outputs with a path into a batch, and replaces that batch before any bytes go to
// standard output, which keeps the given order. For a file, standard output and another file, the
// batches are output 0 alone and then output 2 alone, with the stream written between them.
void ToolFiles::writeAll(std::span<const OutputBytes> outputs) {
  // All checked before any is written; standard output gets its bytes in turn.
  std::vector<Known*> claimed;
  for (const OutputBytes& output : outputs) claimed.push_back(&outputToWrite(*output.file));
  std::vector<ByteView> pieces;
  // Filled completely before any span points into it; growing it later could move the elements and
  // leave those spans dangling.
  for (const OutputBytes& output : outputs) pieces.push_back(output.bytes);
  std::vector<Replacement> files;
  // Maps a position in the current batch to one in outputs, since the two differ once standard
  // output has been passed.
  std::vector<std::size_t> indexOf;
  const auto replaceWaiting = [&] {
    const ReplaceAllResult result = host_.replaceAll(files);
    // Files already renamed are noted before a failure is thrown, so an edited library among them
    // gives up its lock. An index of files.size() or more in failed means that none did.
    for (std::size_t k = 0; k < result.renamed; ++k) noteWritten(*claimed[indexOf[k]]);
    if (result.failed < files.size()) failWriting(*claimed[indexOf[result.failed]], result.failure);
    files.clear();
    indexOf.clear();
  };
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].file->standardOutput) {
      replaceWaiting();
      writeToStandardOutput(*outputs[i].file, std::span<const ByteView>(&pieces[i], 1));
      continue;
    }
    files.push_back({outputs[i].file->path, std::span<const ByteView>(&pieces[i], 1)});
    indexOf.push_back(i);
  }
  replaceWaiting();
}

// Whether a file stood at the path is judged by the identity from the last check before the write,
// and that decides which of the two endings the message gets.
void ToolFiles::failWriting(const Known& claimed, const WriteResult& written) const {
  const ToolFile& output = claimed.file;
  std::string step;
  switch (written.step) {
    case WriteResult::Step::Create: step = "creating the new file " + host_.shownName(written.newFile); break;
    case WriteResult::Step::Write: step = "writing the new file " + host_.shownName(written.newFile); break;
    case WriteResult::Step::Rename: step = "renaming the new file into place"; break;
  }
  throw ToolError("writing " + roleText(output.role) + " to " + output.shown + " failed, " + step + ": " +
                  hostErrorText(written.error) + "; " +
                  (claimed.identity ? output.shown + " is as it was" : "nothing was written"));
}

}  // namespace greltix::authoring
