// SPDX-License-Identifier: MIT
#pragma once
/// What the program will do with the two entries of one item, without a
/// level: the item is run by the program's own driver on an empty level in
/// memory, and its outcome says whether the run stops at the item, whether
/// the patch skips it or can never replace anything, and what an author
/// should know even when it is ready. The sentences that explain it name the
/// entries as the library holds them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/LibraryListing.h"
#include "library/TextureHeader.h"
#include "patch/PatchOutcome.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

enum class ItemFate {
  Ready,         ///< the patch replaces the block or colour wherever the level holds it
  Stops,         ///< the run ends here with the STOP report (an entry is missing)
  Fails,         ///< the run ends here with a numbered failure
  Skipped,       ///< the headers disagree: the patch says so and the run goes on
  NeverApplies,  ///< the patch runs but can never write the block or colour
  PassesOver,    ///< a pass-over pair: the patch never finds it and goes on, by design
};

struct ItemCheck {
  SetItem item;
  ItemFate fate = ItemFate::Ready;
  std::uint16_t failureCode = 0;      ///< with Stops and Fails
  std::string reason;                 ///< one sentence, unless Ready
  std::vector<std::string> warnings;  ///< what may surprise, whatever the fate
  EntryFacts org, mod;                ///< mod is looked up only when the patch gets that far
  std::optional<TextureHeader> orgHeader, modHeader;
  std::int64_t count = 0;  ///< a colour's count: the lower 16 bits of the .org length field
  PatchOutcome outcome{};  ///< what the patch did on the empty level: where its entries' data lie

  bool endsRun() const { return fate == ItemFate::Stops || fate == ItemFate::Fails; }
  /// "D1.org 32 x 32 at 58, D1.mod 32 x 32 at 1200" and the like.
  std::string entriesText() const;
};

/// Checks one item against the library; listing is that library's, for
/// where the lookup lands.
ItemCheck checkItem(const SetItem& item, ByteView library, const std::string& libraryName,
                    const LibraryListing& listing);

/// The sentence that says why a patch never writes.
std::string neverText(NeverWrites never, const PatchOutcome& outcome, ByteView orgName);
/// The warnings of a verdict's notes, in the words of an author.
std::vector<std::string> noteTexts(const PatchOutcome& outcome, const std::string& libraryName);

}  // namespace greltix::authoring
