// SPDX-License-Identifier: MIT
#include "platform/WholeFiles.h"

namespace greltix {

// Applies the name rules to an argument and asks the host to resolve only a name that passed them;
// the default replaceAll below replaces files one by one.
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

ReplaceAllResult WholeFiles::replaceAll(std::span<const Replacement> files) {
  ReplaceAllResult result;
  for (const Replacement& file : files) {
    result.failure = replaceWhole(file.path, file.pieces);
    if (result.failure.error != HostError::None) break;
    ++result.renamed;
  }
  // If the second of three files fails, both are 1; without a failure both are 3.
  result.failed = result.renamed;
  return result;
}

}  // namespace greltix
