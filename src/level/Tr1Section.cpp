// SPDX-License-Identifier: MIT
#include "level/Tr1Section.h"

namespace greltix {

// Builds one of three forms: the number goes before a room field and after a texture page, and
// other fields ignore the index.
std::string tr1SectionName(Tr1Field field, std::int32_t index) {
  const std::string name(tr1FieldName(field));
  if (isRoomField(field)) return "room " + std::to_string(index) + " " + name;
  if (field == Tr1Field::TexturePage) return name + " " + std::to_string(index);
  return name;
}

}  // namespace greltix
