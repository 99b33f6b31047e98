// SPDX-License-Identifier: MIT
#include "authoring/levels/SourceLevel.h"

#include "authoring/commandline/CommandErrors.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

// Reads the level the argument names and lets it through when the level reader takes it for TR1.
// Otherwise one problem text, quoting the reader's reason, becomes either a Refusal or, with
// force, a warning before the same file is returned.
const ToolFile& readSourceLevel(ToolFiles& files, const std::string& argument, bool force, const Warnings& warnings) {
  const ToolFile& level = files.readLevel(argument);
  const Tr1Level read = readTr1Level(level.bytes, {level.shown});
  if (read.tr1) return level;
  const std::string problem = level.shown + ": " + read.reason + "; --from takes bytes from a Tomb Raider 1 level";
  if (!force) throw Refusal(problem + "; nothing was written (--force takes its bytes all the same)");
  warnings.warning(problem + "; --force: taking its bytes all the same");
  return level;
}

}  // namespace greltix::authoring
