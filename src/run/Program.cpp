// SPDX-License-Identifier: MIT
#include "run/Program.h"

#include "platform/BinaryFile.h"
#include "platform/Console.h"
#include "platform/Failure.h"
#include "platform/TerminationGuard.h"
#include "run/Driver.h"
#include "run/StartUp.h"

namespace greltix {

int runProgram(ByteView rawTail, HostFiles& hostFiles, ConsoleHost& consoleHost) {
  BinaryFile files(hostFiles);
  Console console(consoleHost);
  const StartUpResult start = startUp(rawTail, files, console);
  const RunEnd end = start.set ? runModificationSet(*start.set, files, console).end : start.end;
  // Every end of a run, normal or not, closes every file first.
  files.closeAll();
  if (!end.normal()) console.writeDirect(failureReport(end));
  // A request to terminate that a block cut short by the failure held off
  // ends the run here, now that the report is out; one at the key prompt
  // ends it too (the terminal is put back on the way out either way).
  TerminationGuard::releaseKept();
  if (!end.normal() && end.failureCode < failure::kFirstStartUpCode && console.interactive()) {
    console.writeDirect("\r\nPremere un tasto per tornare al sistema");
    console.waitForKey();
    console.writeDirect("\r\n");
  }
  console.finish();
  return 0;
}

}  // namespace greltix
