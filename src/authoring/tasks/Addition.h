// SPDX-License-Identifier: MIT
#pragma once
/// What both add commands say of the entry they add: where it went, whether
/// it replaced one of its name, whether the library was written at all (an
/// objection stops the write unless forced), and, with --replace, where the
/// sets' runs now stop when it moved that.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/preview/SetStops.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct Addition {
  std::string library;   ///< as messages name it
  bool newFile = false;  ///< the library was not there before
  ByteString name;
  bool replaced = false;      ///< an entry of that name was replaced where it stood
  std::int64_t position = 0;  ///< of the new tag
  bool written = false;
  std::vector<std::string> warnings, notes;
  /// With --replace: the sets whose run the library written stops elsewhere.
  std::vector<StopChange> stops{};
};

}  // namespace greltix::authoring
