// SPDX-License-Identifier: MIT
#include "authoring/preview/TextureLanding.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <span>

#include "authoring/commandline/MessageText.h"
#include "level/Tr1Format.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Works out which textures, faces and palette colours an item's writes reach in a level, and tells
// it as sentences and as JSON. landTextures sends a colour patch to landColour and any other item
// to landBlock, which reduces the writes to one rectangle per page and looks that up in the atlas.
// LevelTextures holds the atlas and the rectangles by page, so that many items can share them. The
// resulting TextureLanding is all that the line and JSON writers read, and they leave out or write
// as null what does not apply to the item's kind.
std::string counted(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

/// "48 room faces, 2 mesh faces"; "no face names it" when there are none.
std::string facesText(std::int64_t room, std::int64_t mesh, bool several) {
  std::vector<std::string> parts;
  if (room > 0) parts.push_back(counted(room, "room face", "room faces"));
  if (mesh > 0) parts.push_back(counted(mesh, "mesh face", "mesh faces"));
  if (parts.empty()) return several ? "no face names them" : "no face names it";
  return parts.size() == 1 ? parts.front() : parts.front() + ", " + parts.back();
}

std::string commaList(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

/// "object texture 5 is", "object textures 5 and 6 are".
std::string objectTexturesAre(const std::vector<std::string>& indices) {
  return (indices.size() == 1 ? "object texture " : "object textures ") + listText(indices) +
         (indices.size() == 1 ? " is" : " are");
}

/// "8 rows of", "3 columns of", "a 4 x 2 part of".
std::string partText(const TouchedTexture& texture) {
  // The width is tested first, so a full-width overlap is told as rows: 16 x 4 of a 16 x 16
  // texture gives "4 rows of ". A wholly covered texture would read as rows too, which is why
  // callers pass only textures that are not whole.
  const Tr1PageArea& part = texture.overlap;
  if (part.width == texture.texture.width) return counted(part.height, "row", "rows") + " of ";
  if (part.height == texture.texture.height) return counted(part.width, "column", "columns") + " of ";
  return "a " + std::to_string(part.width) + " x " + std::to_string(part.height) + " part of ";
}

/// "32 to 47, 50": indices as runs.
std::string runsText(const std::vector<int>& indices) {
  std::string text;
  for (std::size_t i = 0; i < indices.size();) {
    // Needs ascending indices. For 32, 33, 34, 50 the first run grows to 34 and gives "32 to 34";
    // the next starts at 50 and stands alone.
    std::size_t last = i;
    while (last + 1 < indices.size() && indices[last + 1] == indices[last] + 1) ++last;
    text += (text.empty() ? "" : ", ") + std::to_string(indices[i]) +
            (last > i ? " to " + std::to_string(indices[last]) : "");
    i = last + 1;
  }
  return text;
}

/// The pages' parts of a block: each write is one row inside one level row.
std::vector<Tr1PageArea> blockAreas(const ItemPreview& item, const Tr1Level& level) {
  // One bounding box per page, both corners inclusive. The map keeps the pages in ascending order,
  // and the landing's pages follow it.
  std::map<std::int64_t, std::pair<levelformat::PagePlace, levelformat::PagePlace>> bounds;  // top left, bottom right
  for (const auto& write : item.writes) {
    // Write offsets count from 0, level positions from 1.
    const std::int64_t position = write.offset + 1;
    // Empty writes and writes not inside the texture pages add nothing to a box; an empty one
    // would put the last column left of the first.
    if (write.count == 0 || !level.inTexturePages(position, static_cast<std::int64_t>(write.count))) continue;
    const levelformat::PagePlace first = levelformat::pagePlace(position);
    const levelformat::PagePlace last{first.page, first.x + static_cast<std::int64_t>(write.count) - 1, first.y};
    const auto [at, fresh] = bounds.try_emplace(first.page, first, last);
    if (fresh) continue;
    auto& [topLeft, bottomRight] = at->second;
    // Later rows only widen the box, so the writes may come in any order. Pixels inside the box
    // that no write reaches are sorted out by AreaBytes::written.
    topLeft = {first.page, std::min(topLeft.x, first.x), std::min(topLeft.y, first.y)};
    bottomRight = {first.page, std::max(bottomRight.x, last.x), std::max(bottomRight.y, last.y)};
  }
  std::vector<Tr1PageArea> areas;
  for (const auto& [page, box] : bounds) {
    // The corners are inclusive, hence the + 1: columns 16 to 23 make a width of 8.
    areas.push_back({page, static_cast<int>(box.first.x), static_cast<int>(box.first.y),
                     static_cast<int>(box.second.x - box.first.x + 1),
                     static_cast<int>(box.second.y - box.first.y + 1)});
  }
  return areas;
}

/// The area's bytes before and after the item, row by row; a byte it did not write is the same in both.
struct AreaBytes {
  // All three run row by row over the area and share one index. The zeros in bytes not written are
  // placeholders, not the level's real content.
  ByteString before, after;
  std::vector<bool> written;
};

AreaBytes areaBytes(const ItemPreview& item, const Tr1PageArea& area) {
  const std::size_t pixels = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
  AreaBytes bytes{ByteString(pixels, '\0'), ByteString(pixels, '\0'), std::vector<bool>(pixels, false)};
  for (std::size_t w = 0; w < item.writes.size(); ++w) {
    const std::int64_t position = item.writes[w].offset + 1;
    // A position before the first row has no place on a page, so it must be dropped before
    // pagePlace is asked.
    if (position < levelformat::kFirstRowPosition) continue;
    const levelformat::PagePlace place = levelformat::pagePlace(position);
    if (place.page != area.page || place.y < area.y || place.y >= area.y + area.height) continue;
    // The recorded bytes may be fewer than the write's count; the loop stops at the shortest of
    // the three lengths.
    const std::size_t held = std::min(item.written[w].size(), item.overwritten[w].size());
    for (std::size_t k = 0; k < item.writes[w].count && k < held; ++k) {
      const std::int64_t x = place.x + static_cast<std::int64_t>(k);
      if (x < area.x || x >= area.x + area.width) continue;
      // For an area at x 16, y 8 and 8 wide, the pixel at x 18, y 10 gets index 2 * 8 + 2 = 18.
      const std::size_t i = static_cast<std::size_t>(place.y - area.y) * static_cast<std::size_t>(area.width) +
                            static_cast<std::size_t>(x - area.x);
      bytes.before[i] = item.overwritten[w][k];
      bytes.after[i] = item.written[w][k];
      bytes.written[i] = true;
    }
  }
  return bytes;
}

// Fills the landing for a texture block page by page: the textures touched, the pixel counts and
// the hole changes. The warnings come last because they need the totals of all pages.
void landBlock(const ItemPreview& item, const Tr1Level& level, const TextureAtlas& atlas, TextureLanding& landing) {
  for (const Tr1PageArea& area : blockAreas(item, level)) {
    BlockOnPage& page = landing.pages.emplace_back();
    page.area = area;
    for (const TouchedTexture& texture : atlas.touching(area)) {
      if (texture.kind == TextureKind::Sprite) {
        page.spriteTextures.push_back(texture);
        continue;
      }
      // The index of a touched object texture is its place in the atlas's list, which gives the
      // face counts and flags.
      const ObjectTextureUse& use = atlas.objectTextures()[static_cast<std::size_t>(texture.index)];
      page.objectTextures.push_back({texture, use.roomFaces, use.meshFaces, use.animated, use.seeThrough()});
    }
    const AreaBytes bytes = areaBytes(item, area);
    const std::vector<bool> used = atlas.usedIn(area);
    for (std::size_t i = 0; i < bytes.written.size(); ++i) {
      // Flags add as 0 or 1. Only written pixels count, so the total can be less than the
      // rectangle's width times height.
      page.pixels += bytes.written[i];
      page.untextured += bytes.written[i] && !used[i];
    }
    // A byte the item did not write is the same before and after: no change to a hole.
    addHoleChanges(landing.holes, holeChanges(atlas, area, bytes.before, bytes.after));
  }
  // One written pixel inside a texture on any page is enough to count as drawn. A page with no
  // counted pixels does not qualify, as 0 < 0 is false.
  const bool drawn = std::any_of(landing.pages.begin(), landing.pages.end(),
                                 [](const BlockOnPage& page) { return page.untextured < page.pixels; });
  if (!landing.pages.empty() && !drawn) {
    std::vector<std::string> pages;
    for (const BlockOnPage& page : landing.pages) pages.push_back(std::to_string(page.area.page));
    landing.warnings.push_back(landing.item + " changes nothing the game draws: no object texture or sprite uses " +
                               "the pixels it writes on texture page" + (pages.size() == 1 ? " " : "s ") +
                               listText(pages) + "; usually the block is in a wrong place");
  }
  for (std::string& warning : holeWarnings(landing.holes, printable(item.item.modName()))) {
    landing.warnings.push_back(std::move(warning));
  }
}

// Finds the palette colours whose bytes really change, then who uses them. The level's palette
// position is read at once, so it must hold a value.
void landColour(const ItemPreview& item, const LevelTextures& textures, TextureLanding& landing) {
  const Tr1Level& level = textures.level();
  const TextureAtlas& atlas = textures.atlas();
  const std::int64_t palette = *level.palettePosition;
  // A set, so that several changed bytes of one colour count once and the indices come out
  // ascending, as runsText needs.
  std::set<int> changed;
  for (std::size_t w = 0; w < item.writes.size(); ++w) {
    const std::size_t held = std::min(item.written[w].size(), item.overwritten[w].size());
    for (std::size_t k = 0; k < item.writes[w].count && k < held; ++k) {
      const std::int64_t position = item.writes[w].offset + 1 + static_cast<std::int64_t>(k);
      // Rewriting a byte with the value it already had is no change, so a patch can write a colour
      // and still not list it.
      if (!level.inPalette(position, 1) || item.overwritten[w][k] == item.written[w][k]) continue;
      // The distance from the palette's start, in whole colours: distances 0 to kColourBytes - 1
      // give index 0, and kColourBytes gives index 1.
      changed.insert(static_cast<int>((position - palette) / tr1format::kColourBytes));
    }
  }
  landing.paletteIndices.assign(changed.begin(), changed.end());
  for (const ColouredFaceUse& use : atlas.colouredFaces()) {
    // Changed colours that no coloured face uses stay in paletteIndices but get no entry in
    // colouredBy.
    if (changed.count(use.paletteIndex) == 0) continue;
    landing.colouredBy.push_back(use);
    landing.colouredFaces += use.faces;
  }
  // With no colour changed the count stays 0, and the walk over the texture pages is saved.
  if (changed.empty()) return;
  landing.texturePixels = textures.texturePixels(changed);
}

}  // namespace

// Joins the pages' lists in their order without removing repeats. Object textures are unwrapped
// from their face counts.
std::vector<TouchedTexture> TextureLanding::touched(TextureKind kind) const {
  std::vector<TouchedTexture> all;
  for (const BlockOnPage& page : pages) {
    if (kind == TextureKind::Sprite) {
      all.insert(all.end(), page.spriteTextures.begin(), page.spriteTextures.end());
    } else {
      for (const TouchedObjectTexture& touched : page.objectTextures) all.push_back(touched.texture);
    }
  }
  return all;
}

// Sprites add nothing here, since only object textures carry face counts. Partly covered textures
// count with all their faces.
std::int64_t TextureLanding::faces() const {
  std::int64_t faces = 0;
  for (const BlockOnPage& page : pages) {
    for (const TouchedObjectTexture& touched : page.objectTextures) faces += touched.roomFaces + touched.meshFaces;
  }
  return faces;
}

// Sorts every texture rectangle by page once, so that texturePixels can go page by page without
// searching the atlas. A level without a page count gets no pages.
LevelTextures::LevelTextures(const Tr1Level& level, const OverlayFile& levelAfterRun)
    : level_(level), levelAfterRun_(levelAfterRun), atlas_(level.texturing) {
  const std::int64_t pages = level_.texturePages.value_or(0);
  areasByPage_.resize(static_cast<std::size_t>(std::max<std::int64_t>(pages, 0)));
  const auto place = [&](const Tr1PageArea& area) {
    // A rectangle naming a page the level does not have is left out; its number would index past
    // the list.
    if (area.page >= 0 && area.page < pages) areasByPage_[static_cast<std::size_t>(area.page)].push_back(area);
  };
  for (const ObjectTextureUse& texture : atlas_.objectTextures()) place(texture.area);
  for (const SpriteTextureUse& sprite : atlas_.spriteTextures()) place(sprite.area);
}

namespace {

// How many bytes both lie where `used` is 1 and hold an index of the runs
// (first, last): a colour patch changes a run of colours or a few, and a
// run is counted many bytes at a time.
std::uint32_t countUsedIn(const unsigned char* bytes, const std::uint8_t* used, std::size_t count,
                          const std::vector<std::pair<unsigned char, unsigned char>>& runs,
                          const std::array<std::uint8_t, 256>& counted) {
  // The run loop passes over the bytes once per run, the table loop once in all, so the table
  // takes over when there are more than four runs.
  constexpr std::size_t kFewRuns = 4;
  std::uint32_t hits = 0;
  if (runs.size() > kFewRuns) {
    // Both operands are 0 or 1, so the bitwise and adds 1 exactly when the byte is counted and its
    // pixel is used.
    for (std::size_t i = 0; i < count; ++i) hits += counted[bytes[i]] & used[i];
    return hits;
  }
  for (const auto& [first, last] : runs) {
    // One unsigned comparison tests both ends. For the run 32 to 47 the width is 15: byte 40 gives
    // 8 and counts, byte 10 wraps to 234 and does not. The runs must not overlap, or a byte would
    // count twice.
    const auto width = static_cast<unsigned char>(last - first);
    for (std::size_t i = 0; i < count; ++i) {
      hits += used[i] & static_cast<std::uint8_t>(static_cast<unsigned char>(bytes[i] - first) <= width);
    }
  }
  return hits;
}

}  // namespace

// Counts over all pages the pixels that lie in some texture and hold one of the indices. The
// indices become both a lookup table and a list of runs, and countUsedIn picks the one to use.
std::int64_t LevelTextures::texturePixels(const std::set<int>& indices) const {
  std::array<std::uint8_t, 256> counted{};
  // The mask keeps the subscript inside the table's 256 entries.
  for (const int index : indices) counted[static_cast<std::size_t>(index & 0xFF)] = 1;
  std::vector<std::pair<unsigned char, unsigned char>> runs;
  for (int index = 0; index < 256; ++index) {
    if (counted[static_cast<std::size_t>(index)] == 0) continue;
    const auto byte = static_cast<unsigned char>(index);
    // Going upwards from 0 gives sorted runs with a gap between them: 32, 33, 34 and 50 become
    // (32, 34) and (50, 50).
    if (!runs.empty() && runs.back().second + 1 == index) {
      runs.back().second = byte;
    } else {
      runs.emplace_back(byte, byte);
    }
  }
  std::int64_t total = 0;
  // Both buffers are one page long and reused for each page. This one is filled only when the
  // level cannot lend its bytes directly.
  ByteString pixels(static_cast<std::size_t>(levelformat::kPageBytes), '\0');
  std::vector<std::uint8_t> used(pixels.size());
  for (std::size_t page = 0; page < areasByPage_.size(); ++page) {
    if (areasByPage_[page].empty()) continue;
    // Which pixels of the page a texture uses: the union of the textures' rectangles on it.
    std::fill(used.begin(), used.end(), std::uint8_t{0});
    // Rectangles may overlap. Marking the pixels first, rather than counting per rectangle, makes
    // a shared pixel count once.
    for (const Tr1PageArea& area : areasByPage_[page]) {
      // Clipping to the page keeps the fill inside the buffer. A rectangle wholly off to one side
      // ends with left >= right, and the loop condition then skips it.
      const int left = std::max(area.x, 0), right = std::min(area.x + area.width, levelformat::kRowBytes);
      const int top = std::max(area.y, 0), bottom = std::min(area.y + area.height, levelformat::kPageRows);
      for (int y = top; y < bottom && left < right; ++y) {
        std::fill_n(used.begin() + y * levelformat::kRowBytes + left, right - left, std::uint8_t{1});
      }
    }
    // The page as the run leaves it, cut short where the level ends.
    const std::int64_t offset = levelformat::pixelPosition({static_cast<std::int64_t>(page), 0, 0}) - 1;
    // An empty loan means the bytes have to be copied. The count that read returns trims the view,
    // so leftovers of an earlier page are not counted.
    ByteView bytes = levelAfterRun_.lend(offset, pixels.size());
    if (bytes.empty()) bytes = ByteView(pixels).substr(0, levelAfterRun_.read(offset, std::span<char>(pixels)));
    total +=
        countUsedIn(reinterpret_cast<const unsigned char*>(bytes.data()), used.data(), bytes.size(), runs, counted);
  }
  return total;
}

// Builds the atlas and page lists for this one call. For several items of one level, make one
// LevelTextures and use the other overload.
TextureLanding landTextures(const ItemPreview& item, const Tr1Level& level, const OverlayFile& levelAfterRun) {
  return landTextures(item, LevelTextures(level, levelAfterRun));
}

TextureLanding landTextures(const ItemPreview& item, const LevelTextures& textures) {
  const Tr1Level& level = textures.level();
  TextureLanding landing;
  landing.named = level.tr1;
  landing.colour = item.item.colour;
  landing.item = printable(item.item.name);
  // The writes, the new bytes and the old bytes are read by the same index, so their lists must be
  // equally long. Otherwise the landing carries just the item's name and flags, with no pages or
  // colours.
  if (!level.tr1 || item.writes.size() != item.written.size() || item.writes.size() != item.overwritten.size()) {
    return landing;
  }
  if (item.item.colour) {
    landColour(item, textures, landing);
  } else {
    landBlock(item, level, textures.atlas(), landing);
  }
  return landing;
}

// Gives one line for a colour patch and one per page for a block. It gives none when the level's
// textures are not known or the patch changes no colour.
std::vector<std::string> textureLandingLines(const TextureLanding& landing) {
  std::vector<std::string> lines;
  if (!landing.named) return lines;
  if (landing.colour) {
    if (landing.paletteIndices.empty()) return lines;
    std::string line = landing.item + " changes palette " +
                       (landing.paletteIndices.size() == 1 ? "colour " : "colours ") +
                       runsText(landing.paletteIndices) + ": ";
    std::vector<std::string> by;
    for (const ColouredFaceUse& use : landing.colouredBy) {
      by.push_back("colour " + std::to_string(use.paletteIndex) + ": " + std::to_string(use.faces));
    }
    const std::string faces =
        landing.colouredFaces == 0
            ? "no coloured face"
            : counted(landing.colouredFaces, "coloured face", "coloured faces") + " (" + commaList(by) + ")";
    const std::string pixels = landing.texturePixels == 0
                                   ? "no texture pixel"
                                   : counted(landing.texturePixels, "texture pixel", "texture pixels");
    const std::string them = landing.paletteIndices.size() == 1 ? "it" : "them";
    line += faces + " and " + pixels + " use " + them;
    // The light map is mentioned only when neither faces nor texture pixels use the colours, so
    // that the line does not read as "no effect at all".
    if (landing.colouredFaces == 0 && landing.texturePixels == 0)
      line += " (the light map may still reach " + them + ")";
    lines.push_back(line);
    return lines;
  }
  for (const BlockOnPage& page : landing.pages) {
    std::string line = landing.item;
    // The page number is given only when the block lies on several pages.
    if (landing.pages.size() > 1) line += " on texture page " + std::to_string(page.area.page);
    if (page.objectTextures.empty() && page.spriteTextures.empty()) {
      lines.push_back(line + " covers no texture");
      continue;
    }
    std::vector<std::string> parts;
    std::vector<std::string> whole;
    // Wholly covered textures share one face count, while each partly covered one gets its own
    // below. With textures 12 and 13 whole, at 30 and 18 room faces, the text is "object textures
    // 12 and 13 (48 room faces)".
    std::int64_t wholeRoom = 0, wholeMesh = 0;
    std::vector<std::string> animated, seeThrough;
    for (const TouchedObjectTexture& touched : page.objectTextures) {
      // Both flags are noted before the test for whole, so partly covered textures are named as
      // animated or see-through too.
      if (touched.animated) animated.push_back(std::to_string(touched.texture.index));
      if (touched.seeThrough) seeThrough.push_back(std::to_string(touched.texture.index));
      if (!touched.texture.whole()) continue;
      whole.push_back(std::to_string(touched.texture.index));
      wholeRoom += touched.roomFaces;
      wholeMesh += touched.meshFaces;
    }
    if (!whole.empty()) {
      parts.push_back((whole.size() == 1 ? "object texture " : "object textures ") + listText(whole) + " (" +
                      facesText(wholeRoom, wholeMesh, whole.size() > 1) + ")");
    }
    // A second pass puts the partly covered textures after the whole ones, whatever their order on
    // the page.
    for (const TouchedObjectTexture& touched : page.objectTextures) {
      if (touched.texture.whole()) continue;
      parts.push_back(partText(touched.texture) + textureName(touched.texture) + " (" +
                      facesText(touched.roomFaces, touched.meshFaces, false) + ")");
    }
    std::vector<std::string> wholeSprites;
    for (const TouchedTexture& sprite : page.spriteTextures) {
      if (sprite.whole()) wholeSprites.push_back(std::to_string(sprite.index));
    }
    if (!wholeSprites.empty()) {
      parts.push_back((wholeSprites.size() == 1 ? "sprite texture " : "sprite textures ") + listText(wholeSprites));
    }
    for (const TouchedTexture& sprite : page.spriteTextures) {
      if (!sprite.whole()) parts.push_back(partText(sprite) + textureName(sprite));
    }
    line += " covers " + listText(parts);
    if (!seeThrough.empty()) line += "; " + objectTexturesAre(seeThrough) + " see-through";
    if (!animated.empty()) line += "; " + objectTexturesAre(animated) + " animated";
    // Pixels outside every texture are told here even if the rest of the block is drawn; the
    // warning is only for blocks drawn nowhere.
    if (page.untextured > 0) {
      line += "; " + std::to_string(page.untextured) + " of its " + std::to_string(page.pixels) +
              " pixels lie in no texture";
    }
    lines.push_back(line);
  }
  return lines;
}

namespace {

// "objectTextures", "spriteTextures" and "faces" of the textures whose part
// the block covers `counts` takes: all of them for the item, a row's for a write.
template <typename Counts>
void writeTouched(JsonWriter& json, const TextureLanding& landing, Counts counts) {
  // The keys are written in every case. For a colour patch or an unknown level their values are
  // null, which differs from an empty array: a block that touches nothing.
  const bool block = landing.named && !landing.colour;
  const auto touchedTexture = [&](const TouchedTexture& texture) {
    json.beginObject();
    json.key("index");
    json.number(texture.index);
    json.key("whole");
    json.boolean(texture.whole());
    json.endObject();
  };
  // Summed while the object textures are written, so the "faces" key has to come after the loop.
  std::int64_t faces = 0;
  for (const TextureKind kind : {TextureKind::Object, TextureKind::Sprite}) {
    json.key(kind == TextureKind::Object ? "objectTextures" : "spriteTextures");
    if (!block) {
      json.null();
      continue;
    }
    json.beginArray();
    for (const BlockOnPage& page : landing.pages) {
      if (kind == TextureKind::Object) {
        for (const TouchedObjectTexture& touched : page.objectTextures) {
          // The test is on the overlap, the part the block covers, not on the texture's whole
          // rectangle.
          if (!counts(touched.texture.overlap)) continue;
          touchedTexture(touched.texture);
          faces += touched.roomFaces + touched.meshFaces;
        }
      } else {
        for (const TouchedTexture& touched : page.spriteTextures) {
          if (counts(touched.overlap)) touchedTexture(touched);
        }
      }
    }
    json.endArray();
  }
  json.key("faces");
  json.numberOrNull(block ? std::optional<std::int64_t>(faces) : std::nullopt);
}

}  // namespace

void writeTextureLanding(JsonWriter& json, const TextureLanding& landing) {
  const bool colour = landing.named && landing.colour;
  // Accepts every overlap, so the keys cover the whole item.
  writeTouched(json, landing, [](const Tr1PageArea&) { return true; });
  json.key("paletteIndices");
  if (colour) {
    json.beginArray();
    for (const int index : landing.paletteIndices) json.number(index);
    json.endArray();
  } else {
    json.null();
  }
  json.key("colouredFaces");
  json.numberOrNull(colour ? std::optional<std::int64_t>(landing.colouredFaces) : std::nullopt);
  json.key("texturePixels");
  json.numberOrNull(colour ? std::optional<std::int64_t>(landing.texturePixels) : std::nullopt);
}

void writeWriteTextures(JsonWriter& json, const TextureLanding& landing, std::int64_t position, std::int64_t length) {
  const levelformat::PagePlace place = levelformat::pagePlace(position);
  // A block row lies within one row of one page.
  writeTouched(json, landing, [&](const Tr1PageArea& area) {
    // Both ends are half-open. A write of 8 bytes at x 10 fills columns 10 to 17: it touches an
    // area starting at 17, since 10 + 8 > 17, but not one starting at 18.
    return area.page == place.page && place.y >= area.y && place.y < area.y + area.height &&
           place.x < area.x + area.width && place.x + length > area.x;
  });
}

}  // namespace greltix::authoring
