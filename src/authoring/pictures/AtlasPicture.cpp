// SPDX-License-Identifier: MIT
#include "authoring/pictures/AtlasPicture.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "authoring/pictures/BitmapFont.h"
#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {

namespace {

// Lays out and draws the labelled picture of one texture page. Layout comes first and touches no
// pixels: textures are grouped by rectangle and kind, each group looks for room for its indices,
// and those that find none get a key line and, where it fits, a number. The growing list of placed
// labels is the shared state: each search avoids what is already in it, so the order of placing
// decides who gets the room. Drawing then follows the finished layout in layers: page, outlines,
// labels, key.
PixelBox labelBox(const std::string& text) {
  return {0, 0, textWidth(text, kAtlasLabelScale) + 2 * kAtlasLabelPadding,
          kGlyphHeight * kAtlasLabelScale + 2 * kAtlasLabelPadding};
}

// A negative amount shrinks the box on all four sides: a 10 x 10 box at (4, 4) grown by -1 is 8 x
// 8 at (5, 5).
PixelBox grown(const PixelBox& box, int by) {
  return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

// Right and bottom edges are exclusive, so boxes that merely touch do not overlap: one from 0 with
// width 5 and one from 5 are apart.
bool overlaps(const PixelBox& a, const PixelBox& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

std::string joinedIndices(const std::vector<std::int64_t>& indices) {
  std::string text;
  for (const std::int64_t index : indices) {
    if (!text.empty()) text += ',';
    text += std::to_string(index);
  }
  return text;
}

// The first place, row by row from the top left, where a box of `size` lies
// inside `inside` and keeps kAtlasLabelGap from every label placed.
std::optional<PixelBox> freePlace(const PixelBox& inside, const PixelBox& size, const std::vector<AtlasLabel>& placed) {
  // Past this check the last left and last top cannot lie before the first ones.
  if (size.width > inside.width || size.height > inside.height) return std::nullopt;
  // Only the labels that come near the rectangle can be in the way.
  std::vector<PixelBox> near;
  // Labels of other rectangles count too, even from just outside this one, because the gap must
  // hold across borders.
  const PixelBox reach = grown(inside, kAtlasLabelGap);
  for (const AtlasLabel& label : placed) {
    // With the gap added to the placed label, a plain overlap test is enough to keep the distance:
    // a label ending at 20 blocks starts up to 22, and 23 is free.
    if (overlaps(label.box, reach)) near.push_back(grown(label.box, kAtlasLabelGap));
  }
  const int lastLeft = inside.left + inside.width - size.width;
  const int lastTop = inside.top + inside.height - size.height;
  for (int top = inside.top; top <= lastTop; ++top) {
    // The loop has no step of its own: it either returns or jumps past the blocking label. An
    // overlapping label's right edge lies beyond the current left, so each jump moves forward.
    for (int left = inside.left; left <= lastLeft;) {
      const PixelBox box{left, top, size.width, size.height};
      const auto blocking =
          std::find_if(near.begin(), near.end(), [&](const PixelBox& other) { return overlaps(box, other); });
      if (blocking == near.end()) return box;
      left = blocking->left + blocking->width;  // the first place right of it
    }
  }
  return std::nullopt;
}

void drawLabel(RgbCanvas& canvas, const AtlasLabel& label) {
  const bool key = label.kind == AtlasLabel::Kind::Key;
  // A key number swaps the two colours of an indices label, which tells a number of the key from a
  // texture index.
  canvas.fill(label.box, key ? label.colour : kLabelBackground, canvas.whole());
  canvas.text(label.box.left + kAtlasLabelPadding, label.box.top + kAtlasLabelPadding, label.text, kAtlasLabelScale,
              key ? kLabelBackground : label.colour, label.box);
}

}  // namespace

Rgb AtlasRectangle::colour() const {
  if (kind == TextureKind::Sprite) return kSpriteTextureColour;
  return seeThrough ? kSeeThroughTextureColour : kOpaqueTextureColour;
}

PixelBox AtlasRectangle::box() const {
  return {area.x * kPictureScale, area.y * kPictureScale, area.width * kPictureScale, area.height * kPictureScale};
}

std::size_t AtlasLayout::texturesInKey() const {
  std::size_t textures = 0;
  // Counts textures, not key lines: a line for a rectangle shared by three textures adds three.
  for (const AtlasKeyLine& line : key) textures += rectangles[line.rectangle].indices.size();
  return textures;
}

AtlasLayout atlasLayout(const TextureAtlas& atlas, std::int64_t page) {
  AtlasLayout layout;
  layout.width = kPagePictureWidth;
  layout.height = kPagePictureHeight;
  // The rectangles, each with the textures of one kind that share it exactly.
  using Place = std::tuple<int, int, int, int, int>;  // top, left, height, width, kind and see-through
  // The map both merges equal rectangles and sorts them, as its key compares top first, then left,
  // height, width and kind.
  std::map<Place, AtlasRectangle> rectangles;
  const auto add = [&](const Tr1PageArea& area, TextureKind kind, bool seeThrough, std::int64_t index) {
    // Textures of other pages and empty rectangles get neither outline nor label.
    if (area.page != page || area.width <= 0 || area.height <= 0) return;
    // The kind is part of the key, so an opaque, a see-through and a sprite texture on the same
    // rectangle stay three entries with their own colours. The sprite sorts last, so its outline
    // is drawn over the others.
    const int sort = kind == TextureKind::Sprite ? 2 : seeThrough ? 1 : 0;
    AtlasRectangle& rectangle = rectangles[{area.y, area.x, area.height, area.width, sort}];
    rectangle.area = area;
    rectangle.kind = kind;
    rectangle.seeThrough = seeThrough;
    rectangle.indices.push_back(index);
  };
  for (const ObjectTextureUse& texture : atlas.objectTextures()) {
    add(texture.area, TextureKind::Object, texture.seeThrough(), texture.index);
  }
  for (const SpriteTextureUse& sprite : atlas.spriteTextures()) {
    add(sprite.area, TextureKind::Sprite, false, sprite.index);
  }
  for (auto& [place, rectangle] : rectangles) layout.rectangles.push_back(std::move(rectangle));

  // The smallest rectangles have the fewest places for a label: they choose first.
  std::vector<std::size_t> order(layout.rectangles.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Labels are kept within the outline, so that a label does not cover the border of its own
  // rectangle.
  const auto inside = [&](std::size_t i) { return grown(layout.rectangles[i].box(), -kAtlasOutlineThickness); };
  // The sort is stable, so rectangles of equal size keep their page order and the same page gives
  // the same layout.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const PixelBox boxA = inside(a), boxB = inside(b);
    return static_cast<std::int64_t>(boxA.width) * boxA.height < static_cast<std::int64_t>(boxB.width) * boxB.height;
  });
  std::vector<std::size_t> unlabelled;
  for (const std::size_t i : order) {
    const AtlasRectangle& rectangle = layout.rectangles[i];
    const std::string text = joinedIndices(rectangle.indices);
    // Each label is added before the next search, which therefore keeps clear of it.
    if (const auto box = freePlace(inside(i), labelBox(text), layout.labels)) {
      layout.labels.push_back({AtlasLabel::Kind::Indices, text, *box, rectangle.colour()});
    } else {
      unlabelled.push_back(i);
    }
  }
  // The key in page order, so that its numbers run down the page.
  std::sort(unlabelled.begin(), unlabelled.end());
  // Key numbers are placed after all the index labels, so they take what room is left and cannot
  // push an index label into the key.
  for (std::size_t n = 0; n < unlabelled.size(); ++n) {
    const std::size_t i = unlabelled[n];
    const AtlasRectangle& rectangle = layout.rectangles[i];
    AtlasKeyLine& line = layout.key.emplace_back();
    line.rectangle = i;
    line.number = {AtlasLabel::Kind::Key, std::to_string(n + 1), labelBox(std::to_string(n + 1)), rectangle.colour()};
    // Without room even for the number, the line stays unmarked, but the key still lists the
    // rectangle with its place.
    if (const auto box = freePlace(inside(i), line.number.box, layout.labels)) {
      layout.labels.push_back({AtlasLabel::Kind::Key, line.number.text, *box, rectangle.colour()});
      line.marked = true;
    }
    const Tr1PageArea& area = rectangle.area;
    const std::string text = joinedIndices(rectangle.indices) + " at x " + std::to_string(area.x) + " y " +
                             std::to_string(area.y) + ", " + std::to_string(area.width) + " x " +
                             std::to_string(area.height);
    line.text = {AtlasLabel::Kind::Indices, text, labelBox(text), rectangle.colour()};
  }
  // The key's lines in columns beside the page, each column as high as the page.
  const int perColumn = std::max(1, (kPagePictureHeight - kAtlasKeyGap) / kAtlasKeyLine);
  int columnLeft = kPagePictureWidth + kAtlasKeyGap;
  for (std::size_t first = 0; first < layout.key.size(); first += static_cast<std::size_t>(perColumn)) {
    const std::size_t end = std::min(layout.key.size(), first + static_cast<std::size_t>(perColumn));
    int numberWidth = 0, columnWidth = 0;
    // The widest number must be known before any line of the column is placed, since numbers are
    // aligned to the right and texts start at one common left.
    for (std::size_t k = first; k < end; ++k) numberWidth = std::max(numberWidth, layout.key[k].number.box.width);
    for (std::size_t k = first; k < end; ++k) {
      AtlasKeyLine& line = layout.key[k];
      // The first line stands 8 / 2 = 4 pixels down and each next one 11 lower, so the third is at
      // 4 + 2 * 11 = 26.
      const int top = kAtlasKeyGap / 2 + static_cast<int>(k - first) * kAtlasKeyLine;
      line.number.box.left = columnLeft + numberWidth - line.number.box.width;
      line.number.box.top = top;
      line.text.box.left = columnLeft + numberWidth + kAtlasLabelGap;
      line.text.box.top = top;
      columnWidth = std::max(columnWidth, numberWidth + kAtlasLabelGap + line.text.box.width);
    }
    columnLeft += columnWidth + kAtlasKeyGap;
  }
  // The left edge for a next column already includes the gap after the last one, which becomes the
  // right margin. Without a key the picture stays as wide as the page.
  if (!layout.key.empty()) layout.width = columnLeft;
  return layout;
}

RgbImage atlasPicture(ByteView pageBytes, const std::vector<Rgb>& palette, const AtlasLayout& layout) {
  RgbCanvas canvas(layout.width, layout.height, kGapColour);
  canvas.indexed(0, 0, pageBytes, levelformat::kRowBytes, levelformat::kPageRows, palette, kPictureScale);
  // Outlines are clipped to the page, so they cannot run into the key beside it.
  const PixelBox page{0, 0, kPagePictureWidth, kPagePictureHeight};
  for (const AtlasRectangle& rectangle : layout.rectangles) {
    canvas.outline(rectangle.box(), kAtlasOutlineThickness, rectangle.colour(), page);
  }
  for (const AtlasLabel& label : layout.labels) drawLabel(canvas, label);
  for (const AtlasKeyLine& line : layout.key) {
    drawLabel(canvas, line.number);
    drawLabel(canvas, line.text);
  }
  return canvas.image();
}

RgbImage atlasPicture(ByteView pageBytes, const std::vector<Rgb>& palette, const TextureAtlas& atlas,
                      std::int64_t page) {
  return atlasPicture(pageBytes, palette, atlasLayout(atlas, page));
}

}  // namespace greltix::authoring
