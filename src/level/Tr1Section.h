// SPDX-License-Identifier: MIT
#pragma once
/// One field or array of a Tomb Raider 1 level file, where it lies. The
/// sections of a level, in file order, tile the file: each begins where the
/// one before it ends. An array with no records is a section of length 0.

#include <cstdint>
#include <string>

#include "level/Tr1Field.h"

namespace greltix {

struct Tr1Section {
  Tr1Field field = Tr1Field::Version;
  /// The room of a room field, the page of a texture page; -1 for the others.
  std::int32_t index = -1;
  /// For people: "texture page 3", "room 2 sectors", "palette".
  std::string name;
  /// The 1-based position of the first byte, as greltix counts positions.
  std::int64_t position = 0;
  std::int64_t length = 0;

  /// The position one past the last byte.
  std::int64_t end() const { return position + length; }
  bool holds(std::int64_t at) const { return at >= position && at < end(); }

  friend bool operator==(const Tr1Section&, const Tr1Section&) = default;
};

/// The name of the field of this room or page: "room 2 sectors".
std::string tr1SectionName(Tr1Field field, std::int32_t index);

}  // namespace greltix
