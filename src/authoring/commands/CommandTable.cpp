// SPDX-License-Identifier: MIT
#include "authoring/commands/Commands.h"

#include <string>
#include <utility>

#include "authoring/entries/PassOver.h"
#include "authoring/files/ToolFiles.h"
#include "level/Tr1Format.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

// overviewText prints the commands in just this order, so a new command goes where it should be
// read, and one left out here is missing from the overview. Building the table fills in the help
// text of each command through its own function, even when only one is wanted.
std::vector<Command> allCommands() {
  return {setsCommand(),       initCommand(),      listCommand(),        checkCommand(),  previewCommand(),
          addTextureCommand(), addColourCommand(), removeCommand(),      renameCommand(), deriveCommand(),
          revertCommand(),     exportCommand(),    exportEntryCommand(), infoCommand(),   texturesCommand(),
          roomsCommand(),      studioCommand()};
}

std::string overviewText(const std::vector<Command>& commands) {
  std::string text =
      "greltix-lib: inspect, check, preview and build patch libraries (user.mod) for greltix\n"
      "\n"
      "usage: greltix-lib COMMAND [ARGUMENTS]\n"
      "       greltix-lib COMMAND --help    for the details of one command\n"
      "       greltix-lib --version (-V)    prints the version\n"
      "\n"
      "commands:\n";
  for (const Command& command : commands) {
    std::string name(command.name);
    // Pads the name with blanks to 14 characters so that the summaries line up: "check" gets nine.
    // resize also cuts, so a longer name would lose its end, and one of exactly 14 would touch its
    // summary.
    name.resize(14, ' ');
    text += "  " + name + std::string(command.summary) + "\n";
  }
  text +=
      "\n"
      "LIBRARY is user.mod in the current directory when it is not given, as for greltix.\n"
      "Levels and libraries are found as greltix finds them (any letter case, 8.3\n"
      "names, \\ or / between directories). No command writes a file it reads.\n"
      "Positions are 1-based file positions, as greltix counts them; texture pages, x\n"
      "and y count from 0. Numbers may be written in hex after \"0x\".\n"
      "An image or a copy named - goes to standard output. -- ends the options:\n"
      "every word after it is an argument, even one that starts with -.\n"
      "\n"
      "Exit status: 0 when all is well, 1 when a problem is found or an operation\n"
      "fails (writing to standard output or standard error too), 2 when the\n"
      "command line cannot be understood or names a file the command refuses to\n"
      "write.\n";
  return text;
}

// Cuts the usage at its line breaks, one line for each form of the command, and gives each the
// program's name. Both prefixes are 19 characters wide, so the forms stand under one another. An
// empty usage gives no usage line, only the blank line and the help.
std::string helpText(const Command& command) {
  std::string text;
  std::string_view usage = command.usage;
  bool first = true;
  while (!usage.empty()) {
    const auto end = usage.find('\n');
    // On the last form end is npos, and substr then takes all that is left.
    text += (first ? "usage: greltix-lib " : "       greltix-lib ") + std::string(usage.substr(0, end)) + "\n";
    first = false;
    // The npos case needs its own branch: npos + 1 wraps round to 0, so substr would give the same
    // line again and the loop would never end. A usage that ends in a line break gives an empty
    // view here and no extra line.
    usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
  }
  return text + "\n" + std::string(command.help);
}

std::string withFormatNumbers(std::string_view text) {
  // The numbers are taken from the constants of the formats themselves, so a help text that uses a
  // mark follows a changed constant. A mark that is not in this table stays in the text as
  // written, with no error.
  const std::pair<std::string_view, std::string> numbers[] = {
      {"{ROW}", std::to_string(levelformat::kRowBytes)},
      {"{PAGE}", std::to_string(levelformat::kPageBytes)},
      {"{FIRST}", std::to_string(levelformat::kFirstRowPosition)},
      {"{NAME}", std::to_string(entryformat::kNameBytes)},
      {"{WINDOW}", std::to_string(levelformat::kColourWindow)},
      {"{STEP}", std::to_string(levelformat::kColourStep)},
      {"{ALWAYS}", std::to_string(levelformat::kColourAlwaysFound)},
      {"{PALETTE}", std::to_string(tr1format::kPaletteBytes)},
      {"{PASSWIDTH}", std::to_string(kPassOverWidth)},
      {"{PASSCOUNT}", std::to_string(kPassOverCount)},
      {"{LOCKWAIT}", std::to_string(kEditLockWait.count())},
  };
  std::string filled(text);
  for (const auto& [mark, number] : numbers) {
    // The search goes on behind the number just put in, not behind the mark, as the two differ in
    // length: a three-digit number in place of the five characters of "{ROW}" at index 10 is
    // followed by a search from 13. Each place that names the mark is filled, and a text without
    // it is left alone.
    for (auto at = filled.find(mark); at != std::string::npos; at = filled.find(mark, at + number.size())) {
      filled.replace(at, mark.size(), number);
    }
  }
  return filled;
}

}  // namespace greltix::authoring
