// SPDX-License-Identifier: MIT
#pragma once
/// The files one command of the tool reads and writes, all of them through
/// the platform's WholeFiles. A level and a library are found as greltix
/// finds them, by greltix's name rules and host resolution: a level by its
/// name upper-cased, as greltix's command line hands it on; a library by
/// its name as given, except that a name greltix would take for the
/// user.mod of the current directory is spelled as greltix spells it, so
/// that the tool finds, or creates, the very file greltix uses. Any other
/// file (an image, a file of bytes, an output) is the host path as given.
///
/// No file a command reads is written by it: every output is compared with
/// every input, by file identity and by the name greltix would take for it
/// (one 8.3 fold in one directory), and a clash is a Refusal before
/// anything is written. An image or a copy replaces only an earlier image
/// or copy (a PNG, a level), never a library or anything else that stands
/// under its name, a picture page only an earlier picture page, and a glTF
/// asset only an earlier one (a JSON object that names its asset). Two
/// outputs of one command are never one name in one directory. A directory
/// for outputs is made when missing, never over a file, and taken away
/// again when the command writes nothing into it. An output is
/// checked when it is claimed, which commands do before their work, and
/// written whole as a new file renamed into place. Every other failure is a
/// ToolError that names the file.
///
/// Where the command gives its standard output, an image or a copy named
/// "-" goes there (its bytes as they are), and is checked against nothing:
/// the command then prints its report on standard error.
///
/// A library the command changes is read under the exclusive lock for
/// editing it (platform/EditLock.h), held until the new library has been
/// renamed into place or the command ends in any other way: two commands
/// that edit one library at once take turns, and neither loses the other's
/// change. The library is found again once the lock is held, since the file
/// found before may have been made or replaced while the command waited. A
/// command that cannot have the lock within kEditLockWait gives up (a
/// ToolError) with nothing written. Where the lock file can be neither made
/// nor opened, the library could not be written either (a read-only or
/// missing directory) and the output check says why; should the library
/// be writable all the same, the edit is refused. On a file system that
/// gives no locks the edit goes ahead with a warning. A command changes one
/// library and takes one lock; libraries it only reads are not locked (each
/// is replaced whole by a rename, so a read sees one whole version), so no
/// two commands ever wait for each other in a circle.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

/// Positions are signed 32-bit in the program, so no file may be longer.
inline constexpr std::int64_t kLargestFile = 0x7FFFFFFE;

/// How long a command waits for another to finish editing its library.
inline constexpr std::chrono::seconds kEditLockWait{10};

enum class FileRole { Level, Library, Image, Bytes, Copy, Page, Scene };

/// How a picture page that the tool writes begins; only such a file is replaced by one.
inline constexpr std::string_view kPageStart = "<!DOCTYPE html>";

/// Whether the bytes are a glTF asset in its JSON form: an object (after
/// any blanks) that holds the key "asset".
bool startsLikeGltf(ByteView bytes);

/// The output name that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";

struct ToolFile {
  FileRole role = FileRole::Level;
  std::string shown;  ///< the name messages use: the stored name, or the one greltix would create
  HostPath path;
  bool exists = true;           ///< false for a library that is not there yet
  ByteString bytes;             ///< an input's, whole
  bool standardOutput = false;  ///< an output named "-", written to standard output
};

/// Where a library argument leads, as greltix finds the file (and as
/// readLibrary reads it): the name rules, then the host's resolution.
Located locateLibrary(const std::string& argument, WholeFiles& host);

class ToolFiles {
 public:
  explicit ToolFiles(WholeFiles& host) : host_(host) {}
  /// An image or a copy named "-" goes to standardOutput.
  ToolFiles(WholeFiles& host, std::ostream& standardOutput) : host_(host), standardOutput_(&standardOutput) {}
  /// Takes away each directory it made that is still empty: a command
  /// that is refused or fails after making one leaves nothing behind.
  ~ToolFiles();
  ToolFiles(const ToolFiles&) = delete;
  ToolFiles& operator=(const ToolFiles&) = delete;

  enum class Missing { Refused, Empty };
  /// A level or a library is read once: asked for again (by another
  /// spelling, too), the file found is the one read before, so every part of
  /// a command sees the same bytes.
  const ToolFile& readLevel(const std::string& argument);
  /// With Missing::Empty a library that is not there reads as empty.
  const ToolFile& readLibrary(const std::string& argument, Missing missing);
  const ToolFile& readPlain(const std::string& path, FileRole role);
  /// The library the command changes (a missing one reads as empty), read
  /// under the lock for editing it; the only library claimLibrary takes.
  /// A warning goes to output when the file system gives no locks.
  const ToolFile& readLibraryToEdit(const std::string& argument, const Warnings& output);

  /// Checks now that the command may write the output (an image or a copy), and returns it.
  const ToolFile& claimOutput(const std::string& path, FileRole role);
  /// Makes a directory for outputs unless it is there; a file under its name is a Refusal.
  /// Whether it was made.
  bool prepareDirectory(const std::string& path);
  /// The library read by readLibraryToEdit, as the output that replaces it.
  const ToolFile& claimLibrary(const ToolFile& library);
  /// Writes a claimed output whole, after checking it once more.
  void write(const ToolFile& output, ByteView bytes);
  /// The same, its bytes the pieces one after the other (a level copy's chunks).
  void write(const ToolFile& output, std::span<const ByteView> pieces);
  /// A claimed output and its bytes, one of several written at once.
  struct OutputBytes {
    const ToolFile* file = nullptr;
    ByteView bytes;
  };
  /// Writes the claimed outputs in order as write does, as one set (the
  /// host's replaceAll): far cheaper than one by one for many files (the
  /// pictures of a preview). Where one fails, none after it is written.
  void writeAll(std::span<const OutputBytes> outputs);

  /// Why greltix could not open the file for writing (or create it); None when it could.
  HostError writeRefusal(const ToolFile& file) { return host_.mayWrite(file.path); }

 private:
  struct Known {
    ToolFile file;
    bool output = false;
    std::optional<FileIdentity> identity;  ///< of the file read, or of the file an output replaces
    FilePlace place;
    const Known* replaces = nullptr;  ///< the input an output stands for
    bool edited = false;              ///< a library read by readLibraryToEdit
  };

  Known& known(const ToolFile& file);
  Located locateLibrary(const std::string& argument);
  const ToolFile& readLocated(const std::string& argument, const Located& located, FileRole role, Missing missing);
  const ToolFile& addInput(ToolFile file, WholeRead read);
  OutputCheck checkOutput(Known& output);
  /// Throws a Refusal when an image or a copy would replace a file of another kind.
  void refuseForeignTarget(const Known& output);
  /// Throws a Refusal when the output clashes with an input.
  void refuseClash(const Known& input, const Known& output) const;
  /// Throws a Refusal when another output has the same name in the same directory.
  void refuseSecondWrite(const Known& earlier, const Known& output) const;
  /// A claimed output, checked once more before it is written.
  Known& outputToWrite(const ToolFile& output);
  void writeToStandardOutput(const ToolFile& output, std::span<const ByteView> pieces);
  /// After an output is in place: the edited library's lock goes.
  void noteWritten(const Known& claimed);
  /// The ToolError of a write that failed.
  [[noreturn]] void failWriting(const Known& claimed, const WriteResult& written) const;

  WholeFiles& host_;
  std::ostream* standardOutput_ = nullptr;
  std::deque<Known> files_;  // stable: commands hold references to the files
  std::vector<HostPath> madeDirectories_;
  std::unique_ptr<HeldLock> editLock_;  // until the edited library is written
  /// Why the edited library has no lock because the lock file could not be had, when so.
  std::optional<std::string> unlocked_;
};

}  // namespace greltix::authoring
