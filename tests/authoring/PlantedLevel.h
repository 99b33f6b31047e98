// SPDX-License-Identifier: MIT
#pragma once
/// TR1 levels built from counts with the .org bytes of one item planted
/// outside the texture pages or the palette, so that greltix finds them
/// there first, and a library for the whole set; for the process tests of
/// preview and check --level, which say where the writes land.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "run/ModificationSet.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {

inline const std::vector<ByteString> kPlanted{"\x11\x12\x13\x14", "\x15\x16\x17\x18"};
inline const std::vector<ByteString> kModRows{"mmmm", "mmmm"};
inline constexpr std::size_t kColourBytes = 24;

// One room with 1,200 bytes of mesh data, 1,200 sample bytes.
inline BuiltLevel roomyLevel() {
  LevelCounts counts;
  counts.rooms = {RoomCounts{.slackWords = 600}};
  counts.samples = 1200;
  return buildTr1Level(counts);
}

// Plants the two rows in a field, at column 16 of the level's rows, as the
// texture scan reads them; returns the 1-based position of the first row.
inline std::size_t plantBlock(BuiltLevel& level, const std::string& field) {
  std::size_t offset = level.at(field) + 16;
  while ((offset - 8) % 256 != 16) ++offset;
  level.bytes.replace(offset, 4, kPlanted[0]);
  level.bytes.replace(offset + 256, 4, kPlanted[1]);
  return offset + 1;
}

struct PlantCase {
  const char* name;
  std::string option;
  /// The field the first texture item's .org block is planted in; none:
  /// every block is cut from the texture pages.
  std::optional<std::string> blockField;
  /// Where the colour item's .org bytes are taken from, when the set has one.
  std::string colourField;
  std::size_t colourDelta;
  std::string sections;  ///< of the unsound item; empty when every write is sound
  std::string damage;
};

inline void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

// A library for every item of the set: a texture item's .org a 4 x 2 block
// cut from page 0 (each from another place) unless it is planted, the
// colour item's .org the level's bytes from `colourAt`.
inline ByteString setLibrary(ModificationSetId set, const ByteString& level, bool planted, std::size_t colourAt) {
  ByteString library;
  std::size_t x = 0;
  for (const SetItem& item : setItems(set)) {
    if (item.colour) {
      library += colourEntry(item.orgName(), level.substr(colourAt - 1, kColourBytes));
      library += colourEntry(item.modName(), ByteString(kColourBytes, '\x01'));
      continue;
    }
    std::vector<ByteString> org = kPlanted;
    if (!planted || !library.empty()) {
      org = {rectangleOf(level, 0, x, 0, 4, 1), rectangleOf(level, 0, x, 1, 4, 1)};
      x += 4;
    }
    library += textureEntry(item.orgName(), org) + textureEntry(item.modName(), kModRows);
  }
  return library;
}

struct Planted {
  ByteString level;
  ByteString library;
  std::string item;      ///< the set's first item, or its colour item
  std::size_t position;  ///< where its bytes are
};

inline Planted plant(const PlantCase& c) {
  BuiltLevel built = roomyLevel();
  const ModificationSetId set = c.option == "/L" ? ModificationSetId::Lunghi : ModificationSetId::Parziale;
  Planted planted;
  const std::vector<SetItem> items = setItems(set);
  if (c.blockField) {
    planted.position = plantBlock(built, *c.blockField);
    planted.item = items.front().name;
  } else if (!c.colourField.empty()) {
    planted.position = built.at(c.colourField) + c.colourDelta + 1;
    planted.item = items.back().name;
  }
  planted.level = built.bytes;
  planted.library = setLibrary(set, planted.level, c.blockField.has_value(), planted.position);
  return planted;
}

inline const std::vector<PlantCase> kPlantCases = {
    {"BlockInRoomData", "/L", "room0.Data", "", 0, "room 0 mesh data", "geometry"},
    {"BlockInSoundSamples", "/L", "Samples", "", 0, "the samples", "sounds"},
    {"BlocksInTexturePages", "/L", std::nullopt, "", 0, "", ""},
    {"ColourInLightMap", "/P", std::nullopt, "LightMap", 100, "the light map", "lighting"},
    {"ColourInPalette", "/P", std::nullopt, "Palette", 96, "", ""},
};

}  // namespace greltix::test
