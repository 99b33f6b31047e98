// SPDX-License-Identifier: MIT
#pragma once
/// The companion tool's process as the host hands it over: its arguments,
/// each as the host spells it (on POSIX the bytes given; on Windows the
/// wide command line split as Windows splits it, carried as WTF-8 like
/// every host spelling), its files, and standard output and error that
/// carry the tool's bytes unchanged (no line-end translation on Windows),
/// so that both systems print the same bytes.

#include <memory>
#include <string>
#include <vector>

#include "platform/WholeFiles.h"

namespace greltix {

/// The arguments after the program name.
std::vector<std::string> toolArguments(int argc, char** argv);

/// Puts standard output and error into the mode that writes bytes as given.
void prepareToolProcess();

/// The tool's files on this host.
std::unique_ptr<WholeFiles> makeWholeFiles();

}  // namespace greltix
