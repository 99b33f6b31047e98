#include "run/Program.h"

#include <new>

#include "platform/BinaryFile.h"
#include "platform/Console.h"
#include "platform/Failure.h"
#include "platform/TerminationGuard.h"
#include "run/Driver.h"
#include "run/StartUp.h"

namespace greltix {

namespace {

RunEnd runUntilEnd(ByteView rawTail, BinaryFile& files, Console& console) {
  try {
    runModificationSet(startUp(rawTail, files, console), files, console);
  } catch (const RunEnd& end) {
    return end;
  } catch (const std::bad_alloc&) {
    // Strings are the only thing the run allocates as it goes.
    return RunEnd{failure::kStringSpace, Location::of(greltix::CallSite::current()), false};
  }
}

}  // namespace

int runProgram(ByteView rawTail, HostFiles& hostFiles, ConsoleHost& consoleHost) {
  BinaryFile files(hostFiles);
  Console console(consoleHost);
  const RunEnd end = runUntilEnd(rawTail, files, console);
  files.closeAll();
  if (end.failureCode != 0) console.writeDirect(failureReport(end));
  // A request to terminate that a block cut short by the failure held off
  // ends the run here, now that the report is out; one at the key prompt
  // ends it too (the terminal is put back on the way out either way).
  TerminationGuard::releaseKept();
  if (end.failureCode != 0 && end.failureCode < failure::kFirstStartUpCode && console.interactive()) {
    console.writeDirect("\r\nPremere un tasto per tornare al sistema");
    console.waitForKey();
    console.writeDirect("\r\n");
  }
  console.finish();
  return 0;
}

}  // namespace greltix
