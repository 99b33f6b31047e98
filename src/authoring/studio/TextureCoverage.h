// SPDX-License-Identifier: MIT
#pragma once
/// Which items' blocks cover an object texture: the items of a set whose
/// rows greltix's own run of the set, with the library as its user.mod,
/// writes onto the texture's rectangle (preview/PreviewRun, on a copy: the
/// level is only read). Each such item with its outcome, how many of the
/// rectangle's pixels it writes and the part of the rectangle they span;
/// and the item the run ends in, when it ends before the set's last (a
/// STOP or a failure), since the items after it never write. As a value,
/// and as the JSON of GET /api/coverage.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/SetOptions.h"
#include "authoring/studio/LevelOverview.h"
#include "level/records/Tr1PageArea.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct CoveringItem {
  ByteString item;          ///< its name, "D1"
  std::string result;       ///< the preview's word for its outcome: "replaced", ...
  std::int64_t pixels = 0;  ///< of the texture's rectangle that its rows write
  Tr1PageArea span;         ///< the part of the rectangle those pixels span
};

/// The item a run ends in, and how: "stopped" or "failed".
struct RunEndItem {
  ByteString item;
  std::string result;
};

struct TextureCoverage {
  std::string level, library;
  ModificationSetId set = ModificationSetId::Totale;
  std::int64_t index = 0;             ///< the object texture
  Tr1PageArea area;                   ///< its rectangle
  std::vector<CoveringItem> items;    ///< in run order
  std::optional<RunEndItem> endedAt;  ///< when the run ends before the set's last item
};

/// The coverage; a StudioRefusal (404) for an index the level has no object texture at.
TextureCoverage textureCoverage(const LevelOverview& level, ByteView levelBytes, const std::string& library,
                                ByteView libraryBytes, ModificationSetId set, std::int64_t index);
std::string textureCoverageJson(const TextureCoverage& coverage);

}  // namespace greltix::authoring
