// SPDX-License-Identifier: MIT
#include "platform/WholeFiles.h"

namespace greltix {

Located locate(ByteView name, WholeFiles& files) {
  Located located;
  auto formed = formFullName(files.greltixSpelling(name), files, Wildcards::Refused);
  if (const auto* code = std::get_if<std::uint16_t>(&formed)) {
    located.nameFailure = *code;
    return located;
  }
  located.name = std::move(std::get<FullName>(formed));
  located.found = files.resolve(located.name);
  return located;
}

}  // namespace greltix
