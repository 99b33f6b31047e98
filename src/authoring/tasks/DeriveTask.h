// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib derive's work: reads the original level and the changed one
/// (or pages painted as images, derive/PaintedPages), derives the set's
/// library from their differences (derive/DerivedLibrary), proved by
/// greltix's own run, and writes it, as a new file renamed into place, under
/// the lock for editing it. The library is written all the same when it
/// does not make the changed level, with what could be expressed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "authoring/derive/DerivedLibrary.h"
#include "authoring/derive/PaintedPages.h"
#include "platform/WholeFiles.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

/// --page N IMAGE.png, as given.
struct PageFromImage {
  std::string page;  ///< checked against the original's pages once it is read
  std::string image;
};

struct DeriveRequest {
  std::string original;                ///< as given
  std::optional<std::string> changed;  ///< as given; none when pages are painted
  std::vector<PageFromImage> pages;
  ModificationSetId set = ModificationSetId::Parziale;
  std::string library;  ///< the library to make, as given
  bool replace = false;
  bool force = false;           ///< with replace: replace a file that does not look like a library
  bool allowSecondRun = false;  ///< a library that a second run of greltix changes more is no failure
};

struct DeriveResult {
  std::string original, changed, library;  ///< as messages name them ("L.PHD with page 1 from p.png")
  bool newFile = false;                    ///< the library was not there before
  ModificationSetId set = ModificationSetId::Parziale;
  std::int64_t palettePosition = 0;
  std::int64_t texturePages = 0;
  /// The differences, items, proof and second run; its library bytes are
  /// gone once written.
  Derivation derivation;
  std::size_t paletteRuns = 0;   ///< runs of whole colours that changed
  std::vector<PagePaint> paint;  ///< pages painted with transparent pixels in opaque textures
  bool allowSecondRun = false;
  std::vector<std::string> warnings, notes;
};

/// Throws a UsageError for a page the original does not have or one given
/// twice, a ToolError for a level that is no TR1 level or levels of two
/// lengths, a Refusal for a library that is there without --replace.
DeriveResult deriveLibrary(const DeriveRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
