// SPDX-License-Identifier: MIT
#pragma once
/// A text file of colours for a colour entry, one colour a line, either
///   R G B     three 6-bit values (0 to 63), as a level's palette holds
///             them, separated by blanks, tabs or commas, or
///   #RRGGBB   an 8-bit colour in hex, as a paint program shows it, turned
///             into 6-bit values as ColourDepth.h does.
/// A "#" followed by a blank, a tab, another "#" or the end of the line
/// starts a comment to the end of the line, wherever it stands; blank lines
/// are skipped; line ends may be LF or CR LF, and a UTF-8 byte order mark
/// may begin the file. Anything else on a line is
/// refused with the line's number, and so is a file without a colour.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "level/Tr1Palette.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct ColourListError {
  std::size_t line = 0;  ///< from 1; 0 when the file as a whole is wrong
  std::string problem;
};

std::variant<std::vector<Rgb6>, ColourListError> readColourList(ByteView text);

}  // namespace greltix::authoring
