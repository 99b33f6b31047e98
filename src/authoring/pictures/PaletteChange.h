// SPDX-License-Identifier: MIT
#pragma once
/// What a run does to the level's palette, as the pictures show it: the
/// palette before and after (8-bit colours), which entries' bytes differ
/// after the run and which of them a picture shows in another colour; why
/// the pictures are drawn in grey levels (no TR1 level: no known palette)
/// or in the palette before (the run leaves a byte that is no 6-bit value);
/// the colour items whose changed entries a set of pixels uses; and, for
/// one colour item, each entry it writes, as the level holds it before the
/// item and as the item leaves it. An entry is changed when any of its red,
/// green and blue bytes is; one whose bytes an item writes again as they
/// are is not.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/images/PngImage.h"
#include "authoring/pictures/ItemRows.h"
#include "authoring/pictures/PicturesPage.h"
#include "authoring/preview/SetPreview.h"
#include "level/Tr1Level.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct PaletteChange {
  std::vector<Rgb> before, after;
  std::optional<std::int64_t> position;  ///< of the palette, when the level's is known
  std::vector<bool> changed;             ///< per entry: its bytes differ after the run
  std::vector<bool> recoloured;          ///< per entry: the pictures after show it in another colour
  std::string note;                      ///< why the pictures are in grey, or in the palette before

  bool anyChanged() const;
};

/// `levelName` as messages name the level; `before` and `after` the whole level before and after the run.
PaletteChange paletteChange(const Tr1Level& read, const std::string& levelName, ByteView before, ByteView after);

/// "32 to 47, 200": the entries marked true, each run of them once.
std::string entryRuns(const std::vector<bool>& changed);

/// A colour item and the entries it changes that the pictures after show in another colour.
struct RecolouringItem {
  std::string name;  ///< printable
  std::vector<int> entries;
};
/// The colour items of the report that recolour some entry, in run order.
std::vector<RecolouringItem> recolouringItems(const SetPreview& report, const PaletteChange& change);
/// The names of the items that recolour some of these indices.
std::vector<std::string> itemsRecolouring(ByteView indices, const std::vector<RecolouringItem>& items);

/// The palette entries a colour item's rows change: each as the level
/// holds it before the run, with what the item overwrote and what it wrote
/// in it, in index order; `level` is the level before the run, `palette`
/// the palette's 1-based position.
std::vector<PicturesPageContent::Entry> changedEntries(const std::vector<WrittenRow>& rows, ByteView level,
                                                       std::int64_t palette);

}  // namespace greltix::authoring
