// SPDX-License-Identifier: MIT
#include "run/StartUp.h"

#include "library/FileNumbers.h"
#include "run/CommandLine.h"

namespace greltix {

namespace {

/// The steps of start-up; nullopt when the run ends with them.
std::optional<ModificationSetId> startSteps(ByteView rawTail, BinaryFile& files, Console& console) {
  const ByteString tail = normaliseTail(rawTail);
  const ByteView levelName = levelFileName(tail);
  if (levelName.empty()) {
    console.printLine("File non specificato");
    return std::nullopt;
  }
  const ModificationSetId set = selectSet(tail);
  // Comes after the name check, so a tail without a level name gets "File non specificato" even
  // when it asks for usage.
  if (asksForUsage(tail)) {
    showUsage(console);
    return std::nullopt;
  }

  // A missing level file is reported, not created.
  const bool opened = files.openFile(levelName, file::kLevel, BinaryFile::IfMissing::Skip);
  // The length is asked only once file 1 is open, and an empty level is reported just like a
  // missing one.
  if (!opened || files.fileLength(file::kLevel) == 0) {
    console.printText("File ");
    console.printText(levelName);
    console.printLine(" non trovato");
    return std::nullopt;
  }
  // The library is opened only once the level is known to be usable, so a run that ends earlier
  // never touches it. Both numbers name the same file.
  files.openFile(kLibraryName, file::kOrgLibrary);
  files.openFile(kLibraryName, file::kModLibrary);
  console.clearScreen();
  return set;
}

}  // namespace

void showUsage(Console& console) {
  console.printLine("Esempio: GRELTIX c:\\tomb\\data\\level1.phd /P");
  console.printLine("Opzioni: /T; /P (predefinito); /S; /L; /G (per GYM.PHD)");
  console.printLine("Modifiche ai file data di TOMB RAIDER (.PHD)");
  console.printLine("(Totale, Parziale, Sotto, Lunghi, Gym)");
}

StartUpResult startUp(ByteView rawTail, BinaryFile& files, Console& console) {
  StartUpResult result;
  // When startSteps is cut short by a failure, the assignment never happens: set stays empty and
  // end carries the failure. When it returns nullopt, end keeps its default value.
  if (const auto end = endRaisedBy([&] { result.set = startSteps(rawTail, files, console); })) {
    result.end = *end;
  }
  return result;
}

}  // namespace greltix
