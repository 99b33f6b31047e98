// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib add-colour's work: a colour entry made from colours of a
/// level's palette, bytes of a level, the colours of a text file or of a
/// PNG's palette, or a file's bytes; checked against what greltix will do
/// with it (the bytes it searches for, its item's other entry, values no
/// palette colour has) and added to the library (entries/LibraryEdit),
/// which is written whole as a new file renamed into place. An objection
/// stops the write unless forced; a refusal stops it always.

#include <cstdint>
#include <optional>
#include <string>

#include "authoring/commandline/Warnings.h"
#include "authoring/tasks/Addition.h"
#include "level/Tr1Format.h"
#include "patch/LevelFormat.h"
#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

/// The longest run greltix ever finds: a longer .org entry is refused.
inline constexpr std::int64_t kLargestColourCount = levelformat::kColourWindow;
inline constexpr std::int64_t kPaletteColours = tr1format::kPaletteColours;

/// Colours first to first + count - 1 of a palette or a file of colours.
struct ColourRange {
  std::int64_t first = 0, count = 0;
};

struct AddColourRequest {
  std::string library;  ///< as given
  ByteString name;
  /// One source: --from LEVEL (with --position N and --count K, or a range
  /// of its palette), --colours FILE (with a range or not), --bytes FILE.
  std::optional<std::string> from;
  std::optional<std::int64_t> position;
  std::int64_t count = 0;  ///< with position
  std::optional<ColourRange> range;
  std::optional<std::string> colours;
  std::optional<std::string> bytes;
  bool replace = false;
  bool force = false;
};

struct AddColourResult {
  Addition addition;
  std::int64_t count = 0;  ///< the entry's data bytes
  /// Where the bytes came from, as the report says it ("LEVEL1.PHD position 540981, palette colours 4 to 7").
  std::string source;
  std::string_view sourceKind;           ///< "level", "colours" or "bytes"
  std::string file;                      ///< the level or file taken from, as messages name it
  std::optional<std::int64_t> position;  ///< in the level
  std::optional<ColourRange> range;      ///< of the palette or of the file's colours
};

AddColourResult addColour(const AddColourRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
