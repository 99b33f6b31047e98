// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib preview's report: the preview's text (preview/PreviewText.h),
/// then where the pictures and the copy went; or one JSON object
/// (preview/PreviewJson.h).

#include <string>

#include "authoring/tasks/PreviewTask.h"

namespace greltix::authoring {

std::string previewText(const PreviewResult& result);
std::string previewJson(const PreviewResult& result);
/// "the pictures are in DIR/index.html: 9 images of 3 texture pages", for
/// the text, and as a note beside the JSON; empty without pictures.
std::string picturesText(const PreviewResult& result);
/// The preview's (SetPreview::exitStatus), with --json too.
int exitStatus(const PreviewResult& result);

}  // namespace greltix::authoring
