// SPDX-License-Identifier: MIT
#include "support/GltfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace greltix::test {

namespace {

// Turns the text of a glTF asset into parsed JSON, decoded buffers and decoded images, then
// answers questions about its geometry. readGltf runs first and fills the asset by way of
// dataUriBytes; floats and indices then locate an accessor's elements with placeOf and assemble
// their bytes with littleEndian. trianglesByTexture sits on top and joins indices, materials and
// texture coordinates into counts. ADD_FAILURE marks the test as failed without stopping it, so
// the places that use it also choose a value to go on with.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // The padding sign "=" lands here too, so dataUriBytes has to deal with padding before it asks
  // for a value.
  return -1;
}

std::uint32_t littleEndian(ByteView bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
  // higher bytes. Bytes 34 12 (hex) with width 2 give 0x1234. The caller keeps at + width inside
  // the bytes, and width at most 4.
  for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}

std::size_t components(const std::string& type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4") return 4;
  ADD_FAILURE() << "accessor type " << type;
  return 1;
}

/// Where element i's first component of an accessor lies in its buffer, and the buffer.
struct Place {
  const ByteString* buffer = nullptr;
  std::size_t start = 0, stride = 0, count = 0, components = 0, componentBytes = 0;
};

// Follows the chain from accessor to buffer view to buffer. The result points into the asset's own
// buffers, so it must not outlive the asset.
Place placeOf(const GltfAsset& asset, std::int64_t index) {
  const JsonValue& accessor = asset.json["accessors"][static_cast<std::size_t>(index)];
  const JsonValue& view = asset.json["bufferViews"][static_cast<std::size_t>(accessor["bufferView"].integer())];
  Place place;
  place.buffer = &asset.buffers.at(static_cast<std::size_t>(view["buffer"].integer()));
  const std::int64_t type = accessor["componentType"].integer();
  place.componentBytes = type == 5126 || type == 5125 ? 4 : type == 5123 ? 2 : 1;
  place.components = components(accessor["type"].string());
  // Both offsets are optional in glTF and count as 0 when absent; the accessor's offset is
  // relative to its view, hence the sum below.
  const std::size_t viewOffset = view.has("byteOffset") ? static_cast<std::size_t>(view["byteOffset"].integer()) : 0;
  const std::size_t offset =
      accessor.has("byteOffset") ? static_cast<std::size_t>(accessor["byteOffset"].integer()) : 0;
  place.start = viewOffset + offset;
  // Without a stride the elements are packed: three components of four bytes each give a stride of
  // 12.
  place.stride = view.has("byteStride") ? static_cast<std::size_t>(view["byteStride"].integer())
                                        : place.components * place.componentBytes;
  place.count = static_cast<std::size_t>(accessor["count"].integer());
  const std::size_t viewEnd = viewOffset + static_cast<std::size_t>(view["byteLength"].integer());
  // The last element needs its own bytes but not a whole stride. With start 12, stride 32, count 3
  // and 12-byte elements, the end is 12 + 64 + 12 = 88. The test for a count above 0 keeps the
  // unsigned count - 1 from wrapping.
  if (place.count > 0 &&
      place.start + (place.count - 1) * place.stride + place.components * place.componentBytes > viewEnd) {
    ADD_FAILURE() << "accessor " << index << " runs past its buffer view";
    // A count of 0 makes the loops in floats and indices read nothing once the failure is
    // recorded.
    place.count = 0;
  }
  if (viewEnd > place.buffer->size()) {
    ADD_FAILURE() << "a buffer view runs past its buffer";
    place.count = 0;
  }
  return place;
}

}  // namespace

std::optional<ByteString> dataUriBytes(std::string_view uri, std::string* mediaType) {
  constexpr std::string_view kData = "data:", kBase64 = ";base64,";
  if (uri.substr(0, kData.size()) != kData) return std::nullopt;
  const std::size_t comma = uri.find(kBase64);
  if (comma == std::string_view::npos) return std::nullopt;
  // Written before the payload is judged, so the caller's string may be set even when the result
  // is nullopt.
  if (mediaType != nullptr) *mediaType = std::string(uri.substr(kData.size(), comma - kData.size()));
  const std::string_view text = uri.substr(comma + kBase64.size());
  // Base 64 comes in groups of four characters, so text without its padding is refused. An empty
  // payload passes and gives empty bytes, not nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  ByteString bytes;
  for (std::size_t at = 0; at < text.size(); at += 4) {
    std::uint32_t group = 0;
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      // "=" counts as zero bits in the last two places of the final group; elsewhere it gets -1
      // from base64Value and ends the decoding.
      const int value = c == '=' && at + 4 == text.size() && i >= 2 ? 0 : base64Value(c);
      if (value < 0) return std::nullopt;
      if (c == '=') ++padding;
      group = group << 6 | static_cast<std::uint32_t>(value);
    }
    // Four values of 6 bits make 24 bits, or three bytes, less one for each padding sign. "TWE="
    // gives the group 0x4D6100: 0x4D and 0x61 are kept and the last byte is dropped.
    bytes += static_cast<char>(group >> 16);
    if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) bytes += static_cast<char>(group & 0xFF);
  }
  return bytes;
}

std::optional<GltfAsset> readGltf(std::string_view text) {
  JsonParse parsed = parseJson(text);
  if (!parsed.value) {
    ADD_FAILURE() << "the asset is no JSON: " << parsed.error;
    return std::nullopt;
  }
  GltfAsset asset;
  asset.json = std::move(*parsed.value);
  if (asset.json.has("buffers")) {
    for (const JsonValue& buffer : asset.json["buffers"].array()) {
      const auto bytes = dataUriBytes(buffer["uri"].string());
      if (!bytes || static_cast<std::int64_t>(bytes->size()) != buffer["byteLength"].integer()) {
        ADD_FAILURE() << "a buffer whose data URI does not hold its bytes";
        return std::nullopt;
      }
      asset.buffers.push_back(*bytes);
    }
  }
  if (asset.json.has("images")) {
    for (const JsonValue& image : asset.json["images"].array()) {
      std::string type;
      const auto bytes = dataUriBytes(image["uri"].string(), &type);
      if (!bytes) {
        ADD_FAILURE() << "an image whose URI is no data URI";
        return std::nullopt;
      }
      // Pushed together with the type, so that images and imageTypes share one index, which is
      // also the index in the JSON.
      asset.images.push_back(*bytes);
      asset.imageTypes.push_back(type);
    }
  }
  return asset;
}

std::vector<float> GltfAsset::floats(std::int64_t accessor) const {
  const Place place = placeOf(*this, accessor);
  EXPECT_EQ(json["accessors"][static_cast<std::size_t>(accessor)]["componentType"].integer(), 5126);
  std::vector<float> out;
  for (std::size_t i = 0; i < place.count; ++i) {
    for (std::size_t c = 0; c < place.components; ++c) {
      const std::uint32_t bits = littleEndian(*place.buffer, place.start + i * place.stride + 4 * c, 4);
      float value = 0;
      // Copying the bits reinterprets them as a float without breaking the aliasing rules.
      std::memcpy(&value, &bits, sizeof value);
      out.push_back(value);
    }
  }
  return out;
}

std::vector<std::uint32_t> GltfAsset::indices(std::int64_t accessor) const {
  const Place place = placeOf(*this, accessor);
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < place.count; ++i) {
    out.push_back(littleEndian(*place.buffer, place.start + i * place.stride, place.componentBytes));
  }
  return out;
}

std::optional<std::int64_t> GltfAsset::imageOf(std::int64_t material) const {
  const JsonValue& pbr = json["materials"][static_cast<std::size_t>(material)]["pbrMetallicRoughness"];
  if (!pbr.has("baseColorTexture")) return std::nullopt;
  // A material names a texture, and the texture names the image, so the two indices need not be
  // equal.
  const std::int64_t texture = pbr["baseColorTexture"]["index"].integer();
  return json["textures"][static_cast<std::size_t>(texture)]["source"].integer();
}

std::map<std::int64_t, int> trianglesByTexture(const GltfAsset& asset, const std::vector<TextureCorners>& textures) {
  // Keys from 0 up are positions in textures. A texture that no triangle matched has no entry,
  // rather than an entry of 0.
  std::map<std::int64_t, int> found;
  for (const JsonValue& mesh : asset.json["meshes"].array()) {
    for (const JsonValue& primitive : mesh["primitives"].array()) {
      const std::vector<std::uint32_t> indices = asset.indices(primitive["indices"].integer());
      const auto image = asset.imageOf(primitive["material"].integer());
      if (!image) {
        found[kColouredTriangles] += static_cast<int>(indices.size() / 3);
        continue;
      }
      const std::string name = asset.json["images"][static_cast<std::size_t>(*image)]["name"].string();
      const std::vector<float> uvs = asset.floats(primitive["attributes"]["TEXCOORD_0"].integer());
      // Writing t + 2 on the left avoids unsigned wrap-around for an empty list and leaves out an
      // incomplete last triple.
      for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::int64_t owner = kStrayTriangles;
        for (std::size_t o = 0; o < textures.size() && owner == kStrayTriangles; ++o) {
          if (name != "texture page " + std::to_string(textures[o].page)) continue;
          const auto& corners = textures[o].corners;
          const bool holds = std::all_of(indices.begin() + static_cast<std::ptrdiff_t>(t),
                                         indices.begin() + static_cast<std::ptrdiff_t>(t + 3), [&](std::uint32_t i) {
                                           // Floats are compared exactly, so the corners handed in
                                           // must be the very values stored in the asset; a nearly
                                           // equal coordinate makes the triangle a stray.
                                           const std::pair<float, float> uv{uvs.at(2 * i), uvs.at(2 * i + 1)};
                                           return std::find(corners.begin(), corners.end(), uv) != corners.end();
                                         });
          if (holds) owner = static_cast<std::int64_t>(o);
        }
        ++found[owner];
      }
    }
  }
  return found;
}

}  // namespace greltix::test
