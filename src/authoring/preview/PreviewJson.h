// SPDX-License-Identifier: MIT
#pragma once
/// A preview as one JSON document, for programs that read what the run
/// would do: the keys are those `greltix-lib preview --help` lists.

#include <string>

#include "authoring/preview/PreviewReport.h"

namespace greltix::authoring {

std::string previewJson(const PreviewReport& report);

/// The outcome of an item in the document's words: "replaced", "not found", ...
std::string_view resultWord(ItemPreview::Result result);

}  // namespace greltix::authoring
