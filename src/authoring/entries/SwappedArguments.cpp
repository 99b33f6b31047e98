// SPDX-License-Identifier: MIT
#include "authoring/entries/SwappedArguments.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/LibraryEdit.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kOrder = ": the library comes first, then the entry's name";

}  // namespace

void refuseEntryNamedLibrary(const std::string& library, WholeFiles& host) {
  const auto slash = library.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? library : library.substr(slash + 1);
  // A library of yours may be called d1.mod; one that is not there yet, under
  // the name of an entry, is an entry's name in the library's place.
  if (endsWithFolded(last, ".ORG") || (kindUsedBySets(last) && !host.checkOutput(library).existing)) {
    throw UsageError("the library \"" + library + "\" is named as an entry is" + std::string(kOrder));
  }
}

void refuseFileNamedEntry(const std::string& name, WholeFiles& host) {
  if (host.checkOutput(name).existing) {
    throw UsageError("the entry name \"" + name + "\" names a file here" + std::string(kOrder));
  }
}

}  // namespace greltix::authoring
