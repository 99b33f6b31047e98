// SPDX-License-Identifier: MIT
#pragma once
/// A texture page as the studio shows it: a PNG, one pixel a byte of the
/// page, each in its colour of the level's palette (grey levels for a file
/// that is no Tomb Raider 1 level), except where the game leaves index 0
/// undrawn (a byte 0 inside a see-through object texture or a sprite),
/// which shows a checkerboard of two greys, two pixels a square: a hole
/// is seen as a hole, not as colour 0. The browser scales it without
/// smoothing, so every byte stays one square of the page. The answer of
/// GET /api/page.png.

#include <cstdint>

#include "authoring/studio/LevelOverview.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

inline constexpr Rgb kHoleLight = {204, 204, 204};
inline constexpr Rgb kHoleDark = {136, 136, 136};

/// The picture of the page; a StudioRefusal (404) for a page the level does not have.
RgbImage pagePicture(const LevelOverview& overview, ByteView levelBytes, std::int64_t page);
/// The picture as PNG.
ByteString pageImage(const LevelOverview& overview, ByteView levelBytes, std::int64_t page);

}  // namespace greltix::authoring
