// SPDX-License-Identifier: MIT
#pragma once
/// The commands of greltix-lib: each has a name, its usage lines, a one-line
/// summary, the text of its --help, and the function that does it. A
/// command returns its exit status: 0 when all is well, 1 when it finds a
/// problem or an operation fails (ToolError); a UsageError means status 2.

#include <string>
#include <string_view>
#include <vector>

#include "authoring/commandline/ToolOutput.h"
#include "platform/WholeFiles.h"
#include "run/StartUp.h"

namespace greltix::authoring {

struct Command {
  std::string_view name;
  std::string_view usage;    ///< one line per form, without "usage: "
  std::string_view summary;  ///< for the overview
  std::string help;          ///< the rest of the --help text
  int (*run)(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& files);
};

Command listCommand();
Command checkCommand();
Command previewCommand();
Command addTextureCommand();
Command addColourCommand();
Command exportCommand();
Command exportEntryCommand();
Command infoCommand();
Command setsCommand();
Command initCommand();
Command removeCommand();
Command renameCommand();
Command deriveCommand();
Command revertCommand();
Command texturesCommand();
Command roomsCommand();
Command studioCommand();

/// Every command, in the order of the overview: the table, built anew by
/// each call, so that the entry point builds it once and hands it on.
std::vector<Command> allCommands();

/// The overview that "greltix-lib --help" prints, of the commands of the table.
std::string overviewText(const std::vector<Command>& commands);
/// A command's --help text.
std::string helpText(const Command& command);

/// A help text with the numbers of the file formats filled in where it
/// names them: {ROW} bytes a level row, {PAGE} bytes a texture page, {FIRST}
/// the position of the first row, {NAME} bytes an entry name, {WINDOW} and
/// {STEP} the colour search's window and step, {ALWAYS} the longest colour
/// run always found, {PALETTE} bytes a level's palette, {PASSWIDTH} and
/// {PASSCOUNT} the row and the colour run of a pass-over pair, {LOCKWAIT}
/// the seconds an edit waits for another's lock on its library.
std::string withFormatNumbers(std::string_view text);

/// The library argument: greltix's own, user.mod in the current directory, when not given.
inline constexpr std::string_view kDefaultLibrary = kLibraryName;

}  // namespace greltix::authoring
