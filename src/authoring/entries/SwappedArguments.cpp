// SPDX-License-Identifier: MIT
#include "authoring/entries/SwappedArguments.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kOrder = ": the library comes first, then the entry's name";

bool libraryExists(const std::string& library, WholeFiles& host) {
  const Located located = locateLibrary(library, host);
  return located.nameFailure == 0 && located.found.error == HostError::None;
}

}  // namespace

void refuseEntryNamedLibrary(const std::string& library, WholeFiles& host) {
  const auto slash = library.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? library : library.substr(slash + 1);
  // A library of yours may be called d1.mod; one that is not there yet, under
  // the name of an entry, is an entry's name in the library's place.
  // Whether it is there is asked of the name as the lookup of a library resolves it (data\R1.mod is
  // data/R1.MOD on POSIX too), not of the words as the shell gives them.
  if (endsWithFolded(last, ".ORG") || (kindUsedBySets(last) && !libraryExists(library, host))) {
    throw UsageError("the library \"" + library + "\" is named as an entry is" + std::string(kOrder));
  }
}

void refuseFileNamedEntry(const std::string& name, WholeFiles& host) {
  if (host.checkOutput(name).existing) {
    throw UsageError("the entry name \"" + name + "\" names a file here" + std::string(kOrder));
  }
}

}  // namespace greltix::authoring
