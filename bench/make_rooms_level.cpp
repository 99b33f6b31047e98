// SPDX-License-Identifier: MIT
// Writes a Tomb Raider 1 level of a real level's size, for timing
// greltix-lib rooms on it:
//
//   make_rooms_level FILE [ROOMS]
//
// 16 texture pages as real ones look (RealLikePages.h), an object texture
// for each of their textures (a tenth see-through), ROOMS rooms (200 when
// not given) of 10 x 12 sectors side by side, each a floor of a rectangle a
// sector over a grid of lit vertices, walls and a few triangles, every face
// naming one of the textures; 40 meshes of 30 faces (textured and coloured)
// and two static meshes placed in every room. The layout is the tests' level
// builder's (tests/support/Tr1LevelBuilder.h), so the file reads as a TR1
// level; everything comes from a fixed seed.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "RealLikePages.h"
#include "support/Tr1LevelBuilder.h"

namespace {

using namespace greltix;
using namespace greltix::test;

constexpr std::size_t kPages = 16;
constexpr int kSectorsX = 10, kSectorsZ = 12;
constexpr int kMeshes = 40;

RoomCounts room(int index, std::size_t textures, std::mt19937& random) {
  RoomCounts r;
  r.info = {index * (kSectorsX + 1) * 1024, 0, 0, -4096};
  const auto vertex = [](int i, int j, int level) {
    return static_cast<std::uint16_t>(level * (kSectorsX + 1) * (kSectorsZ + 1) + j * (kSectorsX + 1) + i);
  };
  // A floor and a ceiling grid: 2 x 11 x 13 vertices.
  for (int level = 0; level < 2; ++level) {
    for (int j = 0; j <= kSectorsZ; ++j) {
      for (int i = 0; i <= kSectorsX; ++i) {
        r.vertexRecords.push_back({static_cast<std::int16_t>(i * 1024), static_cast<std::int16_t>(level * -4096),
                                   static_cast<std::int16_t>(j * 1024), static_cast<std::int16_t>(random() % 8192)});
      }
    }
  }
  const auto texture = [&] { return static_cast<std::uint16_t>(random() % textures); };
  for (int j = 0; j < kSectorsZ; ++j) {
    for (int i = 0; i < kSectorsX; ++i) {
      r.faceVertices.push_back({vertex(i, j + 1, 0), vertex(i + 1, j + 1, 0), vertex(i + 1, j, 0), vertex(i, j, 0)});
      r.rectangleTextures.push_back(texture());
    }
  }
  for (int i = 0; i < kSectorsX; ++i) {  // the south and north walls
    r.faceVertices.push_back({vertex(i, 0, 1), vertex(i + 1, 0, 1), vertex(i + 1, 0, 0), vertex(i, 0, 0)});
    r.faceVertices.push_back(
        {vertex(i + 1, kSectorsZ, 1), vertex(i, kSectorsZ, 1), vertex(i, kSectorsZ, 0), vertex(i + 1, kSectorsZ, 0)});
    r.rectangleTextures.push_back(texture());
    r.rectangleTextures.push_back(texture());
  }
  r.rectangles = static_cast<std::uint16_t>(r.rectangleTextures.size());
  for (int t = 0; t < 10; ++t) {
    r.faceVertices.push_back({vertex(t, 0, 0), vertex(t + 1, 1, 0), vertex(t, 1, 0), 0});
    r.triangleTextures.push_back(texture());
  }
  r.triangles = static_cast<std::uint16_t>(r.triangleTextures.size());
  r.portals = 0;
  r.zSectors = kSectorsZ;
  r.xSectors = kSectorsX;
  for (int m = 0; m < 2; ++m) {
    r.staticMeshRecords.push_back({.x = r.info[0] + 2048 + m * 4096,
                                   .y = 0,
                                   .z = 4096,
                                   .rotation = static_cast<std::uint16_t>(16384 * (random() % 4)),
                                   .intensity = static_cast<std::uint16_t>(random() % 8192),
                                   .id = static_cast<std::uint16_t>(random() % kMeshes)});
  }
  return r;
}

MeshContent mesh(std::size_t textures, std::mt19937& random) {
  MeshContent m;
  for (int v = 0; v < 24; ++v) {
    m.vertexRecords.push_back({static_cast<std::int16_t>(random() % 1024 - 512),
                               static_cast<std::int16_t>(-static_cast<int>(random() % 1024)),
                               static_cast<std::int16_t>(random() % 1024 - 512)});
  }
  m.normals = -24;
  const auto corner = [&] { return static_cast<std::uint16_t>(random() % 24); };
  for (int f = 0; f < 30; ++f) {
    m.faceVertices.push_back({corner(), corner(), corner(), corner()});
    const auto word = static_cast<std::uint16_t>(random() % textures);
    (f < 12   ? m.texturedRectangles
     : f < 22 ? m.texturedTriangles
     : f < 26 ? m.colouredRectangles
              : m.colouredTriangles)
        .push_back(f < 22 ? word : static_cast<std::uint16_t>(random() % 256));
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_rooms_level FILE [ROOMS]\n");
    return 2;
  }
  const int rooms = argc == 3 ? std::atoi(argv[2]) : 200;
  std::mt19937 random(20270103);
  const bench::RealLikePages pages = bench::makeRealLikePages(kPages, random);
  LevelCounts counts;
  counts.texturePages = kPages;
  for (const bench::PlacedTexture& texture : pages.textures) {
    counts.objectTextureRecords.push_back(rectangleTexture(static_cast<std::uint16_t>(texture.page), texture.x,
                                                           texture.y, texture.width, texture.height,
                                                           random() % 10 == 0 ? 1 : 0));
  }
  const std::size_t textures = counts.objectTextureRecords.size();
  counts.rooms.clear();
  for (int r = 0; r < rooms; ++r) counts.rooms.push_back(room(r, textures, random));
  for (int m = 0; m < kMeshes; ++m) {
    counts.meshes.push_back(mesh(textures, random));
    counts.staticMeshRecords.push_back({.id = static_cast<std::uint32_t>(m), .mesh = static_cast<std::uint16_t>(m)});
  }
  BuiltLevel level = buildTr1Level(counts);
  level.put("Textiles", 0, pages.bytes);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(level.bytes.data(), static_cast<std::streamsize>(level.bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_rooms_level: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu bytes, %d rooms, %zu object textures, %d meshes\n", argv[1], level.bytes.size(), rooms, textures,
              kMeshes);
  return 0;
}
