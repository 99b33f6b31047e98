#pragma once
/// Whether an image painted on an exported one still has the palette that
/// export wrote. Its indices become the entry's bytes, so a palette that a
/// paint program reordered or changed would store other bytes than the
/// picture shows, though it looks the same.

#include <optional>
#include <string>
#include <vector>

#include "authoring/PngImage.h"

namespace greltix::authoring {

/// What differs between the image's palette and the exported one, named
/// `exportedName` ("the grey palette that export writes"); nullopt when
/// they are the same.
std::optional<std::string> paletteDifference(const std::vector<Rgb>& image, const std::vector<Rgb>& exported,
                                             const std::string& exportedName);

}  // namespace greltix::authoring
