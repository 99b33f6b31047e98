// SPDX-License-Identifier: MIT
#pragma once
/// How the run ends, as the picture page opens with it: one line with the
/// set, the level, the library, the items' outcomes counted and the run's
/// end; the problems an author must see, each with the item it belongs to;
/// and each item's outcome in a word or two. All of it is taken from the
/// preview's report, the same values the text form prints.

#include <optional>
#include <string>
#include <vector>

#include "authoring/pictures/PicturesPage.h"
#include "authoring/preview/SetPreview.h"

namespace greltix::authoring {

/// "Totale (/T) on LEVEL1.PHD with user.mod: 21 replaced, 1 not found, 0 passed over, 0 applied already; the run
/// stops at color2 with STOP", and how it reads.
struct OutcomeLine {
  std::string text;
  Tone tone = Tone::Plain;
};
OutcomeLine outcomeLine(const SetPreview& report);

/// The errors (the run refused a write, ends early, would damage the level) and the warnings (an item that does
/// not apply, what the text form warns under an item, what the command warned about the run), errors first.
/// `itemWarnings` holds, for each item, the warnings the text form prints under it.
std::vector<PicturesPageContent::Problem> runProblems(const SetPreview& report,
                                                      const std::vector<std::vector<std::string>>& itemWarnings);

struct Badge {
  std::string text;
  Tone tone = Tone::Plain;
};
Badge itemBadge(const PreviewItem& item, const RunEnd& end);

}  // namespace greltix::authoring
