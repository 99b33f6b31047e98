// SPDX-License-Identifier: MIT
#include "run/CommandLine.h"

#include <array>
#include <utility>

namespace greltix {

// Reduces the raw command tail to one upper-cased form, which the other functions then search for
// the file name, the options and the usage request, so they expect its result and not the raw
// tail.
ByteString normaliseTail(ByteView rawTail) {
  if (const auto end = rawTail.find_first_of(ByteView("\r\0", 2)); end != ByteView::npos) {
    rawTail = rawTail.substr(0, end);
  }
  const auto first = rawTail.find_first_not_of(' ');
  return foldLetters(first == ByteView::npos ? ByteView{} : rawTail.substr(first));
}

// Without a blank, find gives npos and substr keeps the whole tail.
ByteView levelFileName(ByteView tail) { return tail.substr(0, tail.find(' ')); }

ModificationSetId selectSet(ByteView tail) {
  static constexpr std::array<std::pair<ByteView, ModificationSetId>, 5> kOptions{{
      {"/T", ModificationSetId::Totale},
      {"/P", ModificationSetId::Parziale},
      {"/S", ModificationSetId::Sotto},
      {"/L", ModificationSetId::Lunghi},
      {"/G", ModificationSetId::Gym},
  }};
  ModificationSetId selected = ModificationSetId::Parziale;
  for (const auto& [option, set] : kOptions) {
    // There is no early exit, so a later table entry overwrites an earlier match: "/G /T" gives
    // Gym.
    if (tail.find(option) != ByteView::npos) selected = set;
  }
  return selected;
}

bool asksForUsage(ByteView tail) { return tail.find("/?") != ByteView::npos; }

}  // namespace greltix
