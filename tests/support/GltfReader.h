// SPDX-License-Identifier: MIT
#pragma once
/// A glTF asset in its JSON form as the tests read it back, sharing nothing
/// with the tool's writer: the JSON parsed by JsonValue, every buffer and
/// image taken from its data URI (base 64 decoded here), accessors read
/// through their buffer views with the views' strides, little-endian.
/// Anything the reader cannot follow fails the test that asked.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Bytes.h"
#include "support/JsonValue.h"

namespace greltix::test {

struct GltfAsset {
  JsonValue json;
  std::vector<ByteString> buffers;
  std::vector<ByteString> images;       ///< each image's file (a PNG)
  std::vector<std::string> imageTypes;  ///< the media type of each image's URI

  /// The components of a FLOAT accessor, element by element.
  std::vector<float> floats(std::int64_t accessor) const;
  /// The values of an UNSIGNED_INT or UNSIGNED_SHORT scalar accessor.
  std::vector<std::uint32_t> indices(std::int64_t accessor) const;
  /// The image a material's base colour texture shows; nullopt for a material without one.
  std::optional<std::int64_t> imageOf(std::int64_t material) const;
};

/// An object texture as the tests know it: its page and the texture
/// coordinates of its corners.
struct TextureCorners {
  std::int64_t page = 0;
  std::vector<std::pair<float, float>> corners;
};

inline constexpr std::int64_t kColouredTriangles = -1;  ///< drawn without a texture
inline constexpr std::int64_t kStrayTriangles = -2;     ///< on no texture's corners

/// The triangles of each object texture in the asset, found by their
/// coordinates: a triangle belongs to the first texture on its image's page
/// whose corners hold all three of its points (an image is named "texture
/// page N"). Triangles without a texture count under kColouredTriangles,
/// those on no texture's corners under kStrayTriangles.
std::map<std::int64_t, int> trianglesByTexture(const GltfAsset& asset, const std::vector<TextureCorners>& textures);

/// The asset, or nullopt with the test failed and the reason said.
std::optional<GltfAsset> readGltf(std::string_view text);

/// The bytes of a base-64 data URI ("data:TYPE;base64,..."); nullopt for any other URI.
std::optional<ByteString> dataUriBytes(std::string_view uri, std::string* mediaType = nullptr);

}  // namespace greltix::test
