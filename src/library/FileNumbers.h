// SPDX-License-Identifier: MIT
#pragma once
// The three files of a run: the level file, and the patch library opened
// twice so that a patch can read its two entries alternately.

namespace greltix::file {
inline constexpr int kLevel = 1;
inline constexpr int kOrgLibrary = 2;  ///< where `.org` entries are looked up
inline constexpr int kModLibrary = 3;  ///< where `.mod` entries are looked up
}  // namespace greltix::file
