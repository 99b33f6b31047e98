// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib preview's work: the whole run of a set on a copy of the level
/// in memory (preview/PreviewRun.h), read as the report needs it
/// (preview/SetPreview.h), with where a second run would write again; and,
/// when asked for, the copy as the run leaves it and the pictures of the
/// run. The level file is only read. Every output is claimed before the
/// run and written after it, the pictures before the copy; the copy named
/// "-" goes to the stream the caller hands in.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "authoring/preview/SetPreview.h"
#include "platform/WholeFiles.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct PreviewRequest {
  std::string level;  ///< as given
  ModificationSetId set = ModificationSetId::Parziale;
  std::optional<std::string> library;   ///< --library FILE; greltix's own user.mod when none
  std::optional<std::string> save;      ///< --save FILE; "-" for standard output
  std::optional<std::string> pictures;  ///< --pictures DIR
};

struct PreviewPicturesWritten {
  std::string page;  ///< index.html as messages name it
  bool madeDirectory = false;
  std::size_t images = 0, pages = 0;
  bool palette = false;
};

struct PreviewResult {
  SetPreview preview;  ///< the run, as the text and the JSON show it (its copy too)
  std::optional<PreviewPicturesWritten> pictures;
  bool copyToStandardOutput = false;  ///< the copy went to standard output, so the report goes to standard error
  std::vector<std::string> notes;
};

PreviewResult previewLevel(const PreviewRequest& request, WholeFiles& host, const Warnings& warnings,
                           std::ostream* standardOutput);

}  // namespace greltix::authoring
