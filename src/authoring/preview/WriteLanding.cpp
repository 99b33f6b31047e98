// SPDX-License-Identifier: MIT
#include "authoring/preview/WriteLanding.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

namespace {

// What a write into a section breaks, by runs of fields in file order: a
// count goes with the records it counts.
struct Family {
  // The last field of the run, inclusive. The run begins just after the previous row's last field.
  Tr1Field last;
  std::string_view damage;
};

// The rows must stay in the order of Tr1Field's values, because damageOf takes the first row that
// reaches the field. A row out of order would hide those after it or claim their fields.
constexpr auto kFamilies = std::to_array<Family>({
    {Tr1Field::TexturePageCount, "header: the game could not read it"},
    {Tr1Field::TexturePage, "textures"},
    {Tr1Field::RoomFlags, "geometry"},
    {Tr1Field::FloorData, "floors and triggers"},
    {Tr1Field::StaticMeshes, "models and animations"},
    {Tr1Field::SpriteSequences, "texture mapping"},
    {Tr1Field::SoundSources, "cameras and sound sources"},
    {Tr1Field::Zones, "pathfinding"},
    {Tr1Field::Entities, "animated textures and entities"},
    {Tr1Field::LightMap, "lighting"},
    {Tr1Field::Palette, "colours"},
    {Tr1Field::DemoData, "cut-scenes and demo"},
    {Tr1Field::SampleIndices, "sounds"},
});

std::string_view damageOf(Tr1Field field) {
  // A field equal to a row's last still belongs to that row. A field beyond the final row gets the
  // final row's damage.
  for (const Family& family : kFamilies) {
    if (field <= family.last) return family.damage;
  }
  return kFamilies.back().damage;
}

// The one kind of section an item may write: the palette for a colour patch, a texture page for
// anything else. Touching any other kind makes an error in landWrites.
bool belongs(const SetItem& item, Tr1Field field) {
  return field == (item.colour ? Tr1Field::Palette : Tr1Field::TexturePage);
}

}  // namespace

std::string sectionPhrase(const Tr1Section& section) {
  // A room's field and a page carry their number, and read without an article.
  if (isRoomField(section.field) || section.field == Tr1Field::TexturePage) return section.name;
  return "the " + section.name;
}

// True also when there are no writes at all.
bool Landing::sound() const {
  return std::all_of(writes.begin(), writes.end(), [](const LandedWrite& write) { return write.sound; });
}

Landing landWrites(const SetItem& item, std::span<const MemoryHostFiles::Write> writes, const Tr1Level& level) {
  Landing landing;
  landing.named = level.tr1;
  // Shared by all the writes, so an item that passes the end with many rows reports it once.
  bool pastTheEnd = false;
  for (const MemoryHostFiles::Write& write : writes) {
    LandedWrite& landed = landing.writes.emplace_back();
    landed.position = write.offset + 1;
    landed.length = static_cast<std::int64_t>(write.count);
    // Without a known TR1 layout just the position and length are kept, with no sections or
    // errors.
    if (!level.tr1) continue;
    landed.sound = item.colour ? level.inPalette(landed.position, landed.length)
                               : level.inTexturePages(landed.position, landed.length);
    const std::int64_t end = landed.position + landed.length;
    // Steps from section to section, not byte by byte. A write of 10 at position 100, in a section
    // whose end() is 105, looks up 100, then 105, and stops at 110. Each section must end beyond
    // the position looked up, or the loop would not advance.
    for (std::int64_t at = landed.position; at < end;) {
      const Tr1Section* section = level.sectionAt(at);
      if (section == nullptr) {
        // The sections tile the file: only a write beyond its end has none.
        if (!pastTheEnd) {
          landing.errors.push_back(printable(item.name) + " would write past the end of the level at position " +
                                   std::to_string(at) + ": greltix would make the level longer");
        }
        pastTheEnd = true;
        break;
      }
      landed.sections.push_back(section->name);
      // Each section is listed and judged once per item, at the first position that reaches it,
      // while the write's own list above names it for every write.
      if (std::find(landing.sections.begin(), landing.sections.end(), *section) == landing.sections.end()) {
        landing.sections.push_back(*section);
        if (!belongs(item, section->field)) {
          landing.errors.push_back(printable(item.name) + " would write into " + sectionPhrase(*section) +
                                   " at position " + std::to_string(at) + ": greltix would damage the level's " +
                                   std::string(damageOf(section->field)));
        }
      }
      at = section->end();
    }
  }
  return landing;
}

Landing landItem(const ItemPreview& item, const Tr1Level& level, const OverlayFile& levelAfterRun) {
  return landItem(item, LevelTextures(level, levelAfterRun));
}

// The same writes are judged twice: by file section for the errors, then by texture or colour for
// what the game draws.
Landing landItem(const ItemPreview& item, const LevelTextures& textures) {
  Landing landing = landWrites(item.item, item.writes, textures.level());
  landing.textures = landTextures(item, textures);
  return landing;
}

// Names the sections in the order the writes first reached them; empty when there are none.
std::string sectionsText(const Landing& landing) {
  std::string text;
  for (const Tr1Section& section : landing.sections) text += (text.empty() ? "" : ", ") + sectionPhrase(section);
  return text;
}

}  // namespace greltix::authoring
