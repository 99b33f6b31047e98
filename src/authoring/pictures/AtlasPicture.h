// SPDX-License-Identifier: MIT
#pragma once
/// A texture page drawn for finding what the game draws from it: the page
/// in its palette, every byte a kPictureScale square, with each object
/// texture's rectangle outlined (see-through ones in a colour of their own)
/// and each sprite texture's in another colour, and every texture numbered.
///
/// Outlines lie along the inside of a rectangle's border, one picture pixel
/// wide, so that neighbouring textures stay apart. The textures of one
/// rectangle (a wall and its variants often share one) share one label,
/// their indices joined by commas. A label stands inside its rectangle, on
/// black, drawn after every outline, and at least kAtlasLabelGap pixels
/// from every other label, so that no two numbers run together; the
/// smallest rectangles are labelled first. A rectangle too small, or too
/// crowded, for its label is numbered in a key beside the page instead:
/// the key's number (black on the rectangle's colour) stands in the
/// rectangle where it fits, and the key lists each number with the indices
/// and the rectangle's place. The page keeps its place at the top left, so
/// pixel (x, y) of the page is the square from (2x, 2y) whatever the key.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/images/PngImage.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/pictures/RgbCanvas.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

inline constexpr Rgb kOpaqueTextureColour = {0, 255, 255};
inline constexpr Rgb kSeeThroughTextureColour = {255, 160, 0};
inline constexpr Rgb kSpriteTextureColour = {255, 0, 255};
inline constexpr int kAtlasOutlineThickness = 1;
inline constexpr int kAtlasLabelScale = 1;
/// Around a label's text, on its background.
inline constexpr int kAtlasLabelPadding = 1;
/// The least distance between two labels' backgrounds.
inline constexpr int kAtlasLabelGap = 3;
/// Between the page and the key, and between the key's columns.
inline constexpr int kAtlasKeyGap = 8;
/// From one line of the key to the next.
inline constexpr int kAtlasKeyLine = 11;

/// Text on a background box: the indices of a rectangle's textures, or a key's number.
struct AtlasLabel {
  enum class Kind { Indices, Key };
  Kind kind = Kind::Indices;
  std::string text;
  PixelBox box;  ///< the background, the text kAtlasLabelPadding inside it
  Rgb colour{};  ///< of the text (Indices) or of the background (Key)
};

/// The textures of one rectangle of the page, of one kind.
struct AtlasRectangle {
  Tr1PageArea area;
  TextureKind kind = TextureKind::Object;
  bool seeThrough = false;
  std::vector<std::int64_t> indices;  ///< lowest first

  Rgb colour() const;
  /// Its outline's outer edge on the picture.
  PixelBox box() const;
};

/// A line of the key: its number, and the rectangle's indices and place.
struct AtlasKeyLine {
  AtlasLabel number;  ///< as the rectangle shows it, here at the line's start
  AtlasLabel text;    ///< "603,604 at x 12 y 40, 3 x 8", in the rectangle's colour
  std::size_t rectangle = 0;
  bool marked = false;  ///< its number stands in the rectangle too
};

struct AtlasLayout {
  int width = 0, height = 0;               ///< of the picture: the page, and the key beside it when there is one
  std::vector<AtlasRectangle> rectangles;  ///< in page order: top to bottom, then left to right
  std::vector<AtlasLabel> labels;          ///< on the page: indices and key numbers
  std::vector<AtlasKeyLine> key;           ///< in number order, from 1

  /// How many textures the key names.
  std::size_t texturesInKey() const;
};

/// Where everything of the picture of page `page` stands.
AtlasLayout atlasLayout(const TextureAtlas& atlas, std::int64_t page);
/// The page's bytes (a whole page) in the palette, drawn as the layout says.
RgbImage atlasPicture(ByteView pageBytes, const std::vector<Rgb>& palette, const AtlasLayout& layout);
RgbImage atlasPicture(ByteView pageBytes, const std::vector<Rgb>& palette, const TextureAtlas& atlas,
                      std::int64_t page);

}  // namespace greltix::authoring
