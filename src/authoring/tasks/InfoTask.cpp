// SPDX-License-Identifier: MIT
#include "authoring/tasks/InfoTask.h"

#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

InfoResult readLevelInfo(const InfoRequest& request, WholeFiles& host) {
  ToolFiles files(host);
  const ToolFile& level = files.readLevel(request.level);
  const Tr1Hint hint{.fileName = level.shown, .paletteMoved = request.paletteMoved};
  // A file that is no Tomb Raider 1 level does not throw here: the reader's answer is returned as
  // it stands, with its reason.
  return {level.shown, static_cast<std::int64_t>(level.bytes.size()), readTr1Level(level.bytes, hint)};
}

}  // namespace greltix::authoring
