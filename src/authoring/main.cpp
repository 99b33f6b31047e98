// SPDX-License-Identifier: MIT
// greltix-lib: the companion tool for mod authors. Dispatches to a command
// and turns its errors into messages and exit statuses.

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "platform/ToolProcess.h"

namespace {

using namespace greltix::authoring;

int usageError(const Command& command, const std::string& message) {
  std::cerr << "greltix-lib " << command.name << ": " << message << "\n";
  std::string_view usage = command.usage;
  // Shows just the first line of the usage text. With no newline in it, find returns npos and
  // substr keeps the whole text.
  std::cerr << "usage: greltix-lib " << usage.substr(0, usage.find('\n')) << "\n"
            << "(greltix-lib " << command.name << " --help tells more)\n";
  return 2;
}

// Whether standard output was found lost and said so.
struct Said {
  bool standardOutputLost = false;
};

// --help (or -h) before the end of the options wins over anything else on the line.
bool asksForHelp(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == kEndOfOptions) return false;
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

int runCommand(const Command& command, const std::vector<std::string>& words, Said& said) {
  const ToolOutput output{std::cout, std::cerr, command.name};
  const std::unique_ptr<greltix::WholeFiles> files = greltix::makeWholeFiles();
  if (asksForHelp(words)) {
    std::cout << helpText(command);
    return 0;
  }
  try {
    return command.run(words, output, *files);
  } catch (const UsageError& error) {
    return usageError(command, error.what());
  } catch (const Refusal& error) {
    std::cout.flush();
    std::cerr << "greltix-lib " << command.name << ": " << error.what() << "\n";
    return 2;
  } catch (const StandardOutputLost& error) {
    std::cerr << "greltix-lib " << command.name << ": " << error.what() << "\n";
    said.standardOutputLost = true;
    return 1;
  } catch (const ToolError& error) {
    std::cout.flush();
    std::cerr << "greltix-lib " << command.name << ": " << error.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "greltix-lib " << command.name << ": out of memory\n";
    return 1;
  }
}

int runWords(const std::vector<std::string>& words, Said& said) {
  if (words.empty()) {
    std::cerr << overviewText();
    return 2;
  }
  const std::string& name = words.front();
  for (const Command& command : allCommands()) {
    if (command.name == name) return runCommand(command, {words.begin() + 1, words.end()}, said);
  }
  if (name == "help" || asksForHelp(words)) {
    if (name == "help" && words.size() > 1) {
      for (const Command& command : allCommands()) {
        if (command.name == words[1]) {
          std::cout << helpText(command);
          return 0;
        }
      }
    }
    std::cout << overviewText();
    return 0;
  }
  if (name == "--version" || name == "-V") {
    std::cout << "greltix-lib " << GRELTIX_VERSION << "\n";
    return 0;
  }
  std::cerr << "greltix-lib: unknown command \"" << name << "\"\n"
            << "(greltix-lib --help lists the commands)\n";
  return 2;
}

// What was printed must have arrived: a write to standard output or error
// that failed (a full disk, a closed pipe) is said on standard error where
// that still works, and the run ends with status 1 whatever it did.
int checkedStatus(int status, std::string_view speaker, const Said& said) {
  std::cout.flush();
  if (!std::cout && !said.standardOutputLost) {
    std::cerr << speaker << ": standard output could not be written\n";
    status = 1;
  }
  std::cerr.flush();
  return std::cerr ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  greltix::prepareToolProcess();
  const std::vector<std::string> words = greltix::toolArguments(argc, argv);
  std::string speaker = "greltix-lib";
  for (const Command& command : allCommands()) {
    // Piece by piece: g++ 12 at -O3 takes " " + a string for an overlapping copy.
    if (!words.empty() && command.name == words.front()) speaker.append(" ").append(command.name);
  }
  Said said;
  const int status = runWords(words, said);
  return checkedStatus(status, speaker, said);
}
