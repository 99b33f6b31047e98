// greltix-lib: the companion tool for mod authors. Dispatches to a command
// and turns its errors into messages and exit statuses.

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "platform/ToolProcess.h"

namespace {

using namespace greltix::authoring;

int usageError(const Command& command, const std::string& message) {
  std::cerr << "greltix-lib " << command.name << ": " << message << "\n";
  std::string_view usage = command.usage;
  std::cerr << "usage: greltix-lib " << usage.substr(0, usage.find('\n')) << "\n"
            << "(greltix-lib " << command.name << " --help tells more)\n";
  return 2;
}

int runCommand(const Command& command, const std::vector<std::string>& words) {
  const ToolOutput output{std::cout, std::cerr, command.name};
  const std::unique_ptr<greltix::WholeFiles> files = greltix::makeWholeFiles();
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") {
      std::cout << helpText(command);
      return 0;
    }
  }
  try {
    return command.run(words, output, *files);
  } catch (const UsageError& error) {
    return usageError(command, error.what());
  } catch (const Refusal& error) {
    std::cout.flush();
    std::cerr << "greltix-lib " << command.name << ": " << error.what() << "\n";
    return 2;
  } catch (const ToolError& error) {
    std::cout.flush();
    std::cerr << "greltix-lib " << command.name << ": " << error.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "greltix-lib " << command.name << ": out of memory\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  greltix::prepareToolProcess();
  const std::vector<std::string> words = greltix::toolArguments(argc, argv);
  if (words.empty()) {
    std::cerr << overviewText();
    return 2;
  }
  const std::string& name = words.front();
  if (name == "--version") {
    std::cout << "greltix-lib " << GRELTIX_VERSION << "\n";
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  if (name == "--help" || name == "-h" || name == "help") {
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
  for (const Command& command : allCommands()) {
    if (command.name == name) {
      const int status = runCommand(command, {words.begin() + 1, words.end()});
      std::cout.flush();
      return std::cout ? status : 1;
    }
  }
  std::cerr << "greltix-lib: unknown command \"" << name << "\"\n"
            << "(greltix-lib --help lists the commands)\n";
  return 2;
}
