// SPDX-License-Identifier: MIT
#pragma once
/// The lock that keeps two commands from editing one file at once: an
/// exclusive advisory lock of the operating system (flock on POSIX,
/// LockFileEx on Windows) on a lock file beside the edited file. The lock
/// is on a file of its own because an edit replaces the edited file by a
/// rename, which a lock on the file itself would not survive. The system
/// takes the lock back when its holder ends in any way, a killed process
/// included, so nothing is ever left locked. The lock file is there only
/// while a command edits the file: its holder removes it as it lets go (on
/// POSIX, where a command that opened it meanwhile sees, once locked, that
/// it holds a file no longer at the lock's name and opens the one there
/// now), or the system does as the last handle closes (on Windows). A
/// command killed on POSIX leaves it, empty and unlocked, for the next.
///
/// Its name is the edited file's name with its ASCII letters in upper case,
/// between "." and ".lock" (".USER.MOD.lock" for user.mod): greltix's name
/// rules refuse a name that starts with a dot, so neither greltix nor the
/// tool ever takes it for a level or a library, by its name or by an 8.3
/// fold. Every spelling of one name greltix folds alike has the one lock,
/// so two commands that create a missing library under different letter
/// cases wait for each other too.

#include <memory>

#include "platform/Bytes.h"
#include "platform/HostFiles.h"

namespace greltix {

/// A lock being held; the lock is released when the value goes.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

struct LockResult {
  enum class Outcome {
    Held,       ///< the lock is held
    Busy,       ///< another holds it, and did not let go within the wait
    NoLocks,    ///< the lock file is there, but its file system gives no locks
    NotOpened,  ///< the lock file could neither be made nor opened
  };
  Outcome outcome = Outcome::NotOpened;
  HostError error = HostError::None;  ///< NoLocks, NotOpened: what the system said
  std::unique_ptr<HeldLock> held;     ///< Held: the lock, until it goes
};

/// The name of the lock file for editing the file `name` in its directory.
ByteString editLockName(ByteView name);

}  // namespace greltix
