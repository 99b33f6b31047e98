#include "run/Driver.h"

#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"
#include "platform/Failure.h"
#include "run/ModificationSet.h"

namespace greltix {

void runModificationSet(ModificationSetId set, BinaryFile& files, Console& console) {
  ModificationSetReader reader(set);
  for (;;) {
    const ByteView item = reader.nextItem();
    if (item == kEndMarker) {
      files.closeAll();
      endRun();
    }
    if (item == kColourMarker) {
      // Whatever follows a colour marker is a colour name, never a marker.
      applyColourPatch(reader.nextItem(), files, console);
    } else {
      applyTexturePatch(item, files, console);
    }
  }
}

}  // namespace greltix
