// SPDX-License-Identifier: MIT
#pragma once
/// A scene as one glTF 2.0 asset in one file: the JSON, with its buffer and
/// its images inside it as data URIs, so that it opens as it is in any
/// viewer and can go to standard output. Every node of the scene is a node
/// of the asset (rooms at the top, their static meshes as children), named
/// and marked in its extras ("room", "staticMesh": the static mesh's id);
/// every primitive is indexed triangles with POSITION, COLOR_0 and, when
/// textured, TEXCOORD_0, its bounds given. A material for each page and
/// kind of face: opaque, see-through (alpha mask: the hole is index 0 made
/// transparent), coloured (vertex colours alone); all unlit
/// (KHR_materials_unlit: the light is in the vertex colours), double-sided,
/// sampled without smoothing and clamped to the page, as the game draws
/// pixels.

#include <string_view>
#include <vector>

#include "authoring/rooms/PageImages.h"
#include "authoring/rooms/RoomScene.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// `images` holds a PNG for every page the scene draws from.
ByteString gltfDocument(const RoomScene& scene, const std::vector<PageImage>& images, std::string_view generator);

}  // namespace greltix::authoring
