// SPDX-License-Identifier: MIT
#include "authoring/studio/TextureCoverage.h"

#include <algorithm>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetJson.h"
#include "authoring/preview/PreviewJson.h"
#include "authoring/preview/PreviewRun.h"
#include "authoring/studio/LevelOverview.h"
#include "authoring/studio/StudioRefusal.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// The pixels of the area that an item's rows write, and the part of the area they span.
CoveringItem covering(const ItemPreview& item, const Tr1PageArea& area) {
  CoveringItem covered;
  // The edges start inverted, left at the area's right end and right at its left, so the first
  // pixel found sets all four. Right and bottom lie one past the last pixel: pixels at x 10 and 13
  // give left 10, right 14 and a width of 4.
  int left = area.x + area.width, top = area.y + area.height, right = area.x, bottom = area.y;
  for (std::size_t k = 0; k < item.writes.size(); ++k) {
    // A write's offset counts from 0, a position from 1.
    const std::int64_t first = item.writes[k].offset + 1;
    // A write may begin before the first row. Only the start is moved up, never the end: of 10
    // bytes that begin 3 positions too early, the last 7 are looked at.
    for (std::int64_t position = std::max<std::int64_t>(first, levelformat::kFirstRowPosition);
         position < first + static_cast<std::int64_t>(item.written[k].size()); ++position) {
      const levelformat::PagePlace place = levelformat::pagePlace(position);
      const int x = static_cast<int>(place.x), y = static_cast<int>(place.y);
      // Rows can run past the rectangle or lie on another page, so each pixel is tested by itself.
      if (!area.holds(place.page, x, y)) continue;
      ++covered.pixels;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  // Without a pixel the edges are still inverted and would give a negative size, so the span is
  // left at its default.
  if (covered.pixels > 0) covered.span = {area.page, left, top, right - left, bottom - top};
  return covered;
}

}  // namespace

TextureCoverage textureCoverage(const LevelOverview& level, ByteView levelBytes, const std::string& library,
                                ByteView libraryBytes, ModificationSetId set, std::int64_t index) {
  const auto& objects = level.level.texturing.objectTextures;
  if (index < 0 || index >= static_cast<std::int64_t>(objects.size())) {
    throw StudioRefusal(404, level.name + " has no object texture " + std::to_string(index) + " (it has " +
                                 std::to_string(objects.size()) + ")");
  }
  TextureCoverage coverage;
  coverage.level = level.name;
  coverage.library = library;
  coverage.set = set;
  coverage.index = index;
  coverage.area = objects[static_cast<std::size_t>(index)].area();
  const PreviewRun run = previewSet(set, levelBytes, libraryBytes);
  for (const ItemPreview& item : run.items) {
    const ItemPreview::Result result = item.result(run.end);
    // Noted before the pixel test below, so that the item the run ends in is reported even if it
    // writes nothing onto this texture.
    if (result == ItemPreview::Result::Stopped || result == ItemPreview::Result::Failed) {
      coverage.endedAt = RunEndItem{item.item.name, std::string(resultWord(result))};
    }
    CoveringItem covered = covering(item, coverage.area);
    if (covered.pixels == 0) continue;
    // covering() fills only the pixels and the span; the name and the outcome are added once the
    // item is known to stay.
    covered.item = item.item.name;
    covered.result = resultWord(result);
    coverage.items.push_back(std::move(covered));
  }
  return coverage;
}

std::string textureCoverageJson(const TextureCoverage& coverage) {
  JsonWriter json;
  json.beginObject();
  json.field("level", coverage.level);
  json.field("library", coverage.library);
  writeSet(json, setInfo(coverage.set));
  json.field("index", coverage.index);
  json.key("area");
  json.beginObject();
  writeTextureArea(json, coverage.area);
  json.endObject();
  json.key("items");
  json.beginArray();
  for (const CoveringItem& item : coverage.items) {
    json.beginObject();
    // Item names are byte strings, so they go through printable() before they become JSON text.
    json.field("item", printable(item.item));
    json.field("result", item.result);
    json.field("pixels", item.pixels);
    // Widening the width first makes the product a 64-bit one, like the pixel count it is compared
    // with.
    json.field("wholeTexture", item.pixels == std::int64_t{coverage.area.width} * coverage.area.height);
    json.key("span");
    json.beginObject();
    writeTextureArea(json, item.span);
    json.endObject();
    json.endObject();
  }
  json.endArray();
  json.key("endedAt");
  if (coverage.endedAt) {
    json.beginObject();
    json.field("item", printable(coverage.endedAt->item));
    json.field("result", coverage.endedAt->result);
    json.endObject();
  } else {
    // The key is there in either case; null says that no item stopped or failed.
    json.null();
  }
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
