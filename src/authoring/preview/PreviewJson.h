// SPDX-License-Identifier: MIT
#pragma once
/// A preview as one JSON document, for programs that read what the run
/// would do: the keys are those `greltix-lib preview --help` lists.

#include <cstdint>
#include <optional>
#include <string>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/preview/SetPreview.h"

namespace greltix::authoring {

std::string setPreviewJson(const SetPreview& report);

/// "secondRun": null, or {"page", "x", "y" (null for a colour and before
/// the pages), "position"}: where a second run of greltix writes the item again.
void writeSecondRun(JsonWriter& json, const SetItem& item, const std::optional<std::int64_t>& position);

/// The outcome of an item in the document's words: "replaced", "not found", ...
std::string_view resultWord(ItemPreview::Result result);

}  // namespace greltix::authoring
