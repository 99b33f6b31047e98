// SPDX-License-Identifier: MIT
#pragma once
/// A preview as the text form prints it, made from the preview's value
/// alone: its heading, each item's lines with the item's warnings apart
/// (the text prints them after the item's other lines, the page of
/// pictures lists them on its own), and the summary of the run. The page of
/// pictures shows these same lines, so the two never tell different stories.

#include <string>
#include <vector>

#include "authoring/preview/SetPreview.h"

namespace greltix::authoring {

struct PreviewText {
  std::string heading;  ///< its first line
  struct Item {
    std::string lines;                  ///< what it prints for the item, but the warnings
    std::vector<std::string> warnings;  ///< the warnings it prints under the item, after its lines
  };
  std::vector<Item> items;  ///< for each item of the run
  std::string summary;      ///< its last lines about the run
};

PreviewText setPreviewText(const SetPreview& preview);
/// The text as printed: the heading, each item's lines and warnings, the summary.
std::string printedPreview(const PreviewText& text);

/// "a second run of greltix writes D1 again at page 0 x 8 y 16 (position
/// 1033)": the sentence for an item that a second run writes again.
std::string secondRunText(const SetItem& item, std::int64_t position);

}  // namespace greltix::authoring
