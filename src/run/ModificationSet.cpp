// SPDX-License-Identifier: MIT
#include "run/ModificationSet.h"

#include <iterator>

#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"

namespace greltix {

namespace {

// The sets one after another, each closed by its own end marker.
constexpr ByteView kTable[] = {
    // Totale
    "D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2",
    "L3", "L4", ">C<", "color1", ">C<", "color2", ">X<",
    // Parziale
    "D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2", ">C<", "color1", ">X<",
    // Sotto
    "D1", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L3", "L4", ">C<", "color2", ">X<",
    // Lunghi
    "R4L", "R5L", "R6L", "R7L", ">X<",
    // Gym
    "G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3", ">X<"};
// The start points below are indices counted from this table, so adding or dropping one item
// shifts each later set. The count of 71 is 26 + 12 + 16 + 5 + 12, end markers included.
static_assert(std::size(kTable) == 71);

// Each start is one past the previous set's end marker: Totale's marker is at 25, so Parziale
// starts at 26 and, being 12 long, ends at 37.
constexpr std::size_t startPoint(ModificationSetId set) {
  switch (set) {
    case ModificationSetId::Totale: return 0;
    case ModificationSetId::Parziale: return 26;
    case ModificationSetId::Sotto: return 38;
    case ModificationSetId::Lunghi: return 54;
    case ModificationSetId::Gym: return 59;
  }
  // Reached only by a value outside the five enumerators, which then reads as Parziale, the set
  // the usage text calls the default.
  return 26;
}

static_assert(kTable[25] == ">X<" && kTable[37] == ">X<" && kTable[53] == ">X<" && kTable[58] == ">X<" &&
              kTable[70] == ">X<");

}  // namespace

ModificationSetReader::ModificationSetReader(ModificationSetId set) : cursor_(startPoint(set)) {}

ByteView ModificationSetReader::nextItem() {
  // Every set ends in its end marker, so the cursor never leaves the table.
  return kTable[cursor_++];
}

ByteString SetItem::orgName() const { return colour ? colourOrgName(name) : textureOrgName(name); }

ByteString SetItem::modName() const { return colour ? colourModName(name) : textureModName(name); }

std::vector<SetItem> setItems(ModificationSetId set) {
  ModificationSetReader reader(set);
  std::vector<SetItem> items;
  for (ByteView item = reader.nextItem(); item != kEndMarker; item = reader.nextItem()) {
    if (item == kColourMarker) {
      // This second read takes the colour name within the same pass, so the loop condition never
      // tests it. Parziale's 12 table entries therefore give 10 items: nine textures and color1.
      items.push_back({ByteString(reader.nextItem()), true});
    } else {
      items.push_back({ByteString(item), false});
    }
  }
  return items;
}

}  // namespace greltix
