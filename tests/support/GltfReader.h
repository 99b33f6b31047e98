// SPDX-License-Identifier: MIT
#pragma once
/// A glTF asset in its JSON form as the tests read it back, sharing nothing
/// with the tool's writer: the JSON parsed by JsonValue, every buffer and
/// image taken from its data URI (base 64 decoded here), accessors read
/// through their buffer views with the views' strides, little-endian.
/// Anything the reader cannot follow fails the test that asked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "support/JsonValue.h"

namespace greltix::test {

struct GltfAsset {
  JsonValue json;
  std::vector<ByteString> buffers;
  std::vector<ByteString> images;  ///< each image's file (a PNG)
  std::vector<std::string> imageTypes;  ///< the media type of each image's URI

  /// The components of a FLOAT accessor, element by element.
  std::vector<float> floats(std::int64_t accessor) const;
  /// The values of an UNSIGNED_INT or UNSIGNED_SHORT scalar accessor.
  std::vector<std::uint32_t> indices(std::int64_t accessor) const;
  /// The image a material's base colour texture shows; nullopt for a material without one.
  std::optional<std::int64_t> imageOf(std::int64_t material) const;
};

/// The asset, or nullopt with the test failed and the reason said.
std::optional<GltfAsset> readGltf(std::string_view text);

/// The bytes of a base-64 data URI ("data:TYPE;base64,..."); nullopt for any other URI.
std::optional<ByteString> dataUriBytes(std::string_view uri, std::string* mediaType = nullptr);

}  // namespace greltix::test
