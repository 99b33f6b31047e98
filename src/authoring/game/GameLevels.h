// SPDX-License-Identifier: MIT
#pragma once
/// The levels of a game, from the arguments of a command: each a level file
/// or a folder. A file is found as greltix finds a level it is given (its
/// name upper-cased, greltix's name rules and lookup), whatever its name; a
/// name that finds a folder is the folder. A folder gives the files directly
/// in it that are named as levels (.PHD, .TUB in any letter case) and that
/// greltix, run in that folder and given the name, opens: a file of the
/// same 8.3 fold that greltix's lookup prefers, or a name greltix cannot be
/// given, is skipped. A folder's levels come in the order of their names as
/// greltix folds them, compared byte for byte; the arguments in the order
/// given. One file named twice (another spelling, a link, in a folder and
/// by itself) is a level once, where it came first.
///
/// Whatever is passed over is listed with why (a library, an image, a
/// folder, a shadowed name, a level named before); an argument that names
/// nothing, or a folder that cannot be read, is a problem of that argument.
/// Nothing here throws or reads a level's bytes: the files are only looked
/// at, so that whoever runs the levels reads each where it runs it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct GameLevel {
  std::string shown;       ///< as messages name it: the argument, or the folder given and the file's name
  HostPath path;           ///< what to read
  ByteString greltixName;  ///< what greltix is given for it in its folder: the name's 8.3 fold
  std::int64_t size = 0;
  FileIdentity identity;
};

enum class SkipReason {
  Library,        ///< named as a patch library (.MOD)
  Image,          ///< named as an image (.PNG)
  NotALevelName,  ///< any other name that is no level's
  NoGreltixName,  ///< greltix cannot be given the name (the DOS rules, a blank)
  Shadowed,       ///< greltix, given its name, opens another file of the same fold
  NamedBefore,    ///< the same file as an earlier level
  Folder,         ///< a folder inside the folder: not looked into
  NotOrdinary,    ///< a device, a pipe, a socket, or a file that cannot be looked at
  BrokenLink,     ///< a link that leads nowhere
};

struct SkippedFile {
  std::string shown;
  SkipReason reason = SkipReason::NotALevelName;
  std::string why;  ///< the sentence that says it, naming the file it gives way to where there is one
};

/// An argument that gives no level: it names nothing, or a folder that cannot be read.
struct LevelArgumentProblem {
  std::string argument;
  std::string message;  ///< begins with the argument
};

struct GameLevels {
  std::vector<GameLevel> levels;
  std::vector<SkippedFile> skipped;
  std::vector<LevelArgumentProblem> problems;
};

/// Whether a file's name, as a folder stores it, is a level's (.PHD, .TUB).
bool namedAsLevel(ByteView name);

GameLevels findGameLevels(std::span<const std::string> arguments, WholeFiles& host);

}  // namespace greltix::authoring
