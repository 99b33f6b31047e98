// SPDX-License-Identifier: MIT
#pragma once
/// A set in a --json document, as every report that names one gives it:
/// "set": {"option": "/T", "name": "Totale"}.

#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/SetOptions.h"

namespace greltix::authoring {

/// Writes the key "set" and the set's option and name.
void writeSet(JsonWriter& json, const SetInfo& set);

}  // namespace greltix::authoring
