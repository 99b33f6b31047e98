// SPDX-License-Identifier: MIT
#include "authoring/reports/PreviewReport.h"

#include "authoring/preview/PreviewJson.h"
#include "authoring/preview/PreviewText.h"

namespace greltix::authoring {

// Adds to the preview's own text where its pictures and the changed copy went, while the JSON and
// the exit status come from the preview alone. This sentence has no newline, so that it can also
// serve as a note; previewText adds one.
std::string picturesText(const PreviewResult& result) {
  if (!result.pictures) return "";
  const PreviewPicturesWritten& drawn = *result.pictures;
  return "the pictures are in " + drawn.page + (drawn.madeDirectory ? " (a new directory)" : "") + ": " +
         std::to_string(drawn.images) + " images of " + std::to_string(drawn.pages) +
         (drawn.pages == 1 ? " texture page" : " texture pages") + (drawn.palette ? " and the palette" : "");
}

std::string previewText(const PreviewResult& result) {
  std::string text = printedPreview(setPreviewText(result.preview));
  if (result.pictures) text += picturesText(result) + "\n";
  // The copy has a line only when there is one, and the wording tells standard output from a place
  // where it can be found afterwards.
  if (result.preview.copy) {
    text += "the copy as the run leaves it " + std::string(result.copyToStandardOutput ? "went to " : "is in ") +
            *result.preview.copy + "\n";
  }
  return text;
}

std::string previewJson(const PreviewResult& result) { return setPreviewJson(result.preview); }

int exitStatus(const PreviewResult& result) { return result.preview.exitStatus(); }

}  // namespace greltix::authoring
