#pragma once
/// What the program will do with the two entries of one item, found and read
/// the way its patch finds and reads them, without a level: whether the run
/// stops at the item, whether the patch skips it or can never replace
/// anything, and what an author should know even when it is ready.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/TextureHeader.h"
#include "libtool/EntryLookup.h"
#include "libtool/LibraryListing.h"
#include "libtool/MemoryRun.h"
#include "libtool/SetChoice.h"

namespace greltix::libtool {

enum class ItemFate {
  Ready,         ///< the patch replaces the block or colour wherever the level holds it
  Stops,         ///< the run ends here with the STOP report (an entry is missing)
  Fails,         ///< the run ends here with a numbered failure
  Skipped,       ///< the headers disagree: the patch says so and the run goes on
  NeverApplies,  ///< the patch runs but can never write the block or colour
};

struct ItemCheck {
  SetItem item;
  ItemFate fate = ItemFate::Ready;
  std::uint16_t failureCode = 0;      ///< with Stops and Fails
  std::string reason;                 ///< one sentence, unless Ready
  std::vector<std::string> warnings;  ///< what may surprise, whatever the fate
  FoundEntry org, mod;
  std::optional<TextureHeader> orgHeader, modHeader;
  std::int64_t count = 0;  ///< a colour's count: the lower 16 bits of the .org length field

  bool endsRun() const { return fate == ItemFate::Stops || fate == ItemFate::Fails; }
  /// "D1.org 32 x 32 at 58, D1.mod 32 x 32 at 1200" and the like.
  std::string entriesText() const;
};

/// Checks one item against the library opened as files 2 and 3 of the run;
/// listing is that library's, for where the lookup lands.
ItemCheck checkItem(const SetItem& item, MemoryRun& run, const std::string& libraryName,
                    const LibraryListing& listing);

/// "32 x 16" for a texture header: row length by row count.
std::string shapeText(const TextureHeader& header);

}  // namespace greltix::libtool
