// SPDX-License-Identifier: MIT
#pragma once
/// Where greltix's writes for one item land in a Tomb Raider 1 level, and
/// whether it may write there. greltix searches the whole file and writes
/// at its first match, wherever that is; a texture block belongs wholly in
/// the texture pages and a colour run wholly in the palette, and a write
/// anywhere else damages what that section holds. Every section a write
/// touches is named, so a block whose rows straddle sections names each.
/// For a file the level reader does not take for a TR1 level nothing is
/// named and nothing judged.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "authoring/preview/PreviewRun.h"
#include "authoring/preview/TextureLanding.h"
#include "level/Tr1Level.h"
#include "platform/MemoryHostFiles.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

struct LandedWrite {
  std::int64_t position = 0;          ///< 1-based, as greltix counts positions
  std::int64_t length = 0;            ///< bytes written
  std::vector<std::string> sections;  ///< the sections the bytes lie in, in file order
  bool sound = true;                  ///< wholly where this kind of patch belongs
};

struct Landing {
  /// false when the level is no TR1 level: no sections, nothing judged.
  bool named = false;
  std::vector<LandedWrite> writes;
  /// Every section written, each once, in the order the writes reach it.
  std::vector<Tr1Section> sections;
  /// One sentence per section written that the patch does not belong in.
  std::vector<std::string> errors;
  /// What the writes change of what the game draws (TextureLanding.h).
  TextureLanding textures;

  bool sound() const;
};

/// The landing of one item's writes to the level, in the order they were made.
Landing landWrites(const SetItem& item, std::span<const MemoryHostFiles::Write> writes, const Tr1Level& level);
/// The same, with what they change in the level's textures; `levelAfterRun`
/// is the level as the whole run leaves it.
Landing landItem(const ItemPreview& item, const Tr1Level& level, const OverlayFile& levelAfterRun);
/// The same, with what the items of one run share of the level worked out once.
Landing landItem(const ItemPreview& item, const LevelTextures& textures);

/// A section as a sentence names it: "texture page 1", "room 0 mesh data", "the palette".
std::string sectionPhrase(const Tr1Section& section);
/// "texture page 0, texture page 1": the sections written, for a line of text.
std::string sectionsText(const Landing& landing);

}  // namespace greltix::authoring
