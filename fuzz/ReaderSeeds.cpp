// SPDX-License-Identifier: MIT
// greltix_reader_seeds DIRECTORY
//
// Writes the reader fuzzer's seed corpus into DIRECTORY, one file per input
// in the layout of ReaderInput.h: small TR1 levels in both layouts (built
// from counts by the tests' builder, without texture pages to keep them
// short, and one with a page; one with every table that names a texture,
// one with rooms, vertices and static meshes placed),
// cut and foreign ones; PNGs written by the
// tool's own encodePng, and others put together chunk by chunk for the kinds
// it never writes (grey, grey with alpha, RGBA, 16 bits, interlaced, a
// palette with transparency, an index past the palette); colour files in
// both forms with comments and CR LF; libraries with the entries the
// listing has things to say about.

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ReaderInput.h"
#include "SeedFiles.h"
#include "authoring/images/PngImage.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::fuzz {
namespace {

// The name becomes part of the file name, so it must be unique across all three groups: a later
// seed of the same name would overwrite the earlier file. The input is the encoded reader case
// with its settings, not the bare file.
struct Seed {
  std::string name;
  ByteString input;
};

using authoring::Rgb;

// --- PNGs ---------------------------------------------------------------

ByteString bigEndian(std::uint32_t value) {
  ByteString bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

ByteString chunk(ByteView type, ByteView data) {
  // The CRC covers type and data but not the length, and the length counts the data alone. An
  // empty IEND thus has length 0 and still a CRC over its four type bytes.
  const ByteString typeAndData = ByteString(type) + ByteString(data);
  const auto crc =
      ::crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()));
  return bigEndian(static_cast<std::uint32_t>(data.size())) + typeAndData + bigEndian(static_cast<std::uint32_t>(crc));
}

ByteString compressed(ByteView raw) {
  // The size goes in as the room in the buffer and comes back as the bytes used. The buffer starts
  // at zlib's upper bound and is cut at the end; without the cut, zero bytes would trail the
  // stream in the IDAT.
  uLongf size = ::compressBound(raw.size());
  ByteString out(size, '\0');
  if (::compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size()) !=
      Z_OK) {
    std::fprintf(stderr, "compress failed\n");
    std::exit(1);
  }
  out.resize(size);
  return out;
}

// The values are written as given and not checked against each other, so whoever fills one in must
// work out the row length from width, depth and colour type.
struct Handmade {
  std::uint32_t width, height;
  int depth, colourType, interlace;
  ByteString scanlines;  // each row with its filter byte, as the IDAT holds them
  ByteString palette;    // PLTE data, when not empty
  ByteString alpha;      // tRNS data, when not empty
};

ByteString handmadePng(const Handmade& png) {
  ByteString header = bigEndian(png.width) + bigEndian(png.height);
  header += static_cast<char>(png.depth);
  header += static_cast<char>(png.colourType);
  // Compression and filter method, for both of which PNG defines only 0. They bring the header to
  // its 13 bytes: 4 + 4 + 1 + 1 + 2 + 1.
  header += ByteString(2, '\0');
  header += static_cast<char>(png.interlace);
  ByteString file("\x89PNG\r\n\x1a\n");
  file += chunk("IHDR", header);
  // PNG wants PLTE ahead of tRNS and both ahead of IDAT, so the order of these steps matters.
  if (!png.palette.empty()) file += chunk("PLTE", png.palette);
  if (!png.alpha.empty()) file += chunk("tRNS", png.alpha);
  file += chunk("IDAT", compressed(png.scanlines));
  file += chunk("IEND", "");
  return file;
}

// Rows of `bytes` bytes each, filter 0, the bytes counting up from `start`.
ByteString rows(int count, int bytes, int start = 0) {
  ByteString out;
  for (int y = 0; y < count; ++y) {
    out += '\0';
    // The cast keeps the low eight bits, so values wrap: with start 250 and six bytes, row 0 holds
    // 250 to 255 and row 1 holds 1 to 6.
    for (int x = 0; x < bytes; ++x) out += static_cast<char>(start + 7 * y + x);
  }
  return out;
}

ByteString countingBytes(int count) {
  ByteString out;
  for (int i = 0; i < count; ++i) out += static_cast<char>(i);
  return out;
}

ByteString encoded(const authoring::EncodedPng& png) {
  if (png.bytes.empty()) {
    std::fprintf(stderr, "encodePng: %s\n", png.problem.c_str());
    std::exit(1);
  }
  return png.bytes;
}

std::vector<Seed> pngSeeds() {
  const auto seed = [](const std::string& name, std::uint8_t settings2, const ByteString& file) {
    // The tool's own limits: 256 pixels wide, 4096 high.
    return Seed{name, encodeReaderCase(Reader::Png, {255, 255, settings2}, file)};
  };
  std::vector<Seed> all;
  const std::vector<Rgb> four = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {255, 0, 0}};
  // The pixels begin with a zero byte, so the length 12 must be passed, or the string would end
  // before its first pixel. Palette entries 1 and 3 are the same red.
  all.push_back(seed(
      "png-indexed", 0,
      encoded(authoring::encodePng(authoring::IndexedImage{4, 3, ByteString("\0\1\2\3\3\2\1\0\1\1\3\3", 12), four}))));
  all.push_back(
      seed("png-indexed-one-pixel", 2,
           encoded(authoring::encodePng(authoring::IndexedImage{1, 1, ByteString(1, '\0'), {{10, 20, 30}}}))));
  all.push_back(seed(
      "png-indexed-grey-page", 4,
      encoded(authoring::encodePng(authoring::IndexedImage{16, 16, countingBytes(256), authoring::greyPalette()}))));
  all.push_back(seed("png-rgb", 1,
                     encoded(authoring::encodePng(authoring::RgbImage{
                         3, 2, {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {250, 0, 9}, {4, 5, 6}, {0, 0, 0}}}))));
  all.push_back(
      seed("png-rgb-nearest-dropped", 3,
           encoded(authoring::encodePng(authoring::RgbImage{2, 2, {{9, 9, 9}, {9, 9, 8}, {0, 0, 0}, {9, 9, 9}}}))));
  // Nine pixels of one bit need two bytes a row, the second with seven padding bits.
  all.push_back(seed("png-grey-1-bit", 0, handmadePng({9, 3, 1, 0, 0, rows(3, 2), {}, {}})));
  all.push_back(seed("png-grey-alpha", 0, handmadePng({3, 2, 8, 4, 0, rows(2, 6, 250), {}, {}})));
  all.push_back(seed("png-rgba", 0, handmadePng({2, 2, 8, 6, 0, rows(2, 8, 200), {}, {}})));
  all.push_back(seed("png-rgb-16-bit", 0, handmadePng({2, 2, 16, 2, 0, rows(2, 12), {}, {}})));
  all.push_back(seed("png-interlaced", 0, handmadePng({9, 9, 8, 2, 1, rows(24, 27), {}, {}})));
  // For a grey image tRNS holds one 16-bit sample, here 2. The row holds 0, 1, 2, 3, so just the
  // third pixel is transparent.
  all.push_back(seed("png-grey-transparent", 0, handmadePng({4, 1, 8, 0, 0, rows(1, 4), {}, ByteString("\0\2", 2)})));
  // Two 4-bit indexes share a byte, high half first: the rows read 0 1 2 3 and 2 1 1 0. Four
  // colours have only two alpha values, 255 and 0, so index 1 is transparent, while 2 and 3 have
  // no entry and count as opaque.
  all.push_back(
      seed("png-palette-4-bit-alpha", 0,
           handmadePng({4, 2, 4, 3, 0, ByteString("\0\x01\x23\0\x21\x10", 6),
                        ByteString("\0\0\0\xff\xff\xff\x80\x80\x80\x01\x02\x03", 12), ByteString("\xff\x00", 2)})));
  all.push_back(seed("png-index-past-palette", 0,
                     handmadePng({2, 1, 8, 3, 0, ByteString("\0\0\5", 3), ByteString("\0\0\0\1\1\1", 6), {}})));
  all.push_back(seed("png-too-wide", 0, handmadePng({300, 1, 8, 0, 0, rows(1, 300), {}, {}})));
  return all;
}

// --- levels -------------------------------------------------------------

std::vector<Seed> levelSeeds() {
  const auto seed = [](const std::string& name, std::uint8_t hint, ByteView file) {
    return Seed{name, encodeReaderCase(Reader::Tr1Level, {hint, 0, 0}, file)};
  };
  std::vector<Seed> all;
  test::LevelCounts counts;
  counts.texturePages = 0;
  const test::BuiltLevel standard = test::buildTr1Level(counts);
  all.push_back(seed("tr1-standard", 0, standard.bytes));
  all.push_back(seed("tr1-cut", 0, ByteView(standard.bytes).substr(0, standard.bytes.size() / 2)));
  all.push_back(seed("tr1-light-map-cut", 0, ByteView(standard.bytes).substr(0, standard.at("Palette") + 5)));
  counts.paletteMoved = true;
  all.push_back(seed("tr1-moved", 1, test::buildTr1Level(counts).bytes));
  all.push_back(seed("tr1-moved-tub", 2, test::buildTr1Level(counts).bytes));
  counts.paletteMoved = false;
  counts.rooms = {test::RoomCounts{}, test::RoomCounts{2, 0, 1, 1, 3, 0, 1, 1, 0, 1}};
  counts.floorData = 3;
  counts.meshData = 2;
  counts.meshPointers = 1;
  counts.objectTextures = 2;
  counts.spriteTextures = 1;
  counts.boxes = 1;
  counts.entities = 1;
  counts.soundDetails = 1;
  counts.samples = 5;
  counts.sampleIndices = 1;
  counts.demoData = 3;
  counts.cinematicFrames = 1;
  all.push_back(seed("tr1-two-rooms", 0, test::buildTr1Level(counts).bytes));
  // Every table of the texturing: textures, a sprite and its sequence, room
  // faces and a sprite, a mesh with normals shared by two pointers and one
  // with light values, coloured faces, an animated range.
  counts = {};
  counts.texturePages = 0;
  counts.objectTextureRecords = {test::rectangleTexture(0, 16, 32, 64, 8),
                                 test::triangleTexture(0, {{{10, 10}, {40, 10}, {10, 30}}}, 1)};
  counts.spriteTextureRecords = {{.page = 0, .x = 100, .y = 20, .width = 40, .height = 24}};
  counts.spriteSequenceRecords = {{.object = 170, .count = 1, .first = 0}};
  counts.rooms[0].rectangleTextures = {1};
  counts.rooms[0].triangles = 1;
  counts.rooms[0].sprites = 1;
  const test::MeshContent shared{.vertices = 3, .normals = 3, .texturedRectangles = {0}, .texturedTriangles = {1, 1}};
  counts.meshes = {shared, {.vertices = 2, .normals = -2, .colouredRectangles = {0x1234}, .colouredTriangles = {7}}};
  counts.meshPointerValues = {0, static_cast<std::uint32_t>(test::meshBytes(shared).size()), 0};
  counts.animatedRanges = {{0, 1}};
  all.push_back(seed("tr1-texturing", 0, test::buildTr1Level(counts).bytes));
  // What a view of the rooms reads: a room's place, vertices and the faces
  // over them, a placed static mesh, the static-mesh table and a mesh with
  // vertices.
  counts.rooms[0].info = {2048, 1024, 0, -1024};
  counts.rooms[0].vertexRecords = {{0, 0, 0, 0}, {1024, 0, 0, 4096}, {1024, 0, 1024, 8191}, {0, -512, 1024, 100}};
  counts.rooms[0].faceVertices = {{0, 1, 2, 3}, {0, 2, 3, 0}};
  counts.rooms[0].staticMeshRecords = {{.x = 2560, .y = 0, .z = 1536, .rotation = 16384, .intensity = 0, .id = 7}};
  counts.staticMeshRecords = {{.id = 7, .mesh = 1}};
  counts.meshes[1].vertexRecords = {{-100, 0, 0}, {100, -200, 0}};
  counts.meshes[1].faceVertices = {{0, 1, 1, 0}, {0, 1, 0}};
  all.push_back(seed("tr1-geometry", 0, test::buildTr1Level(counts).bytes));
  counts = {};
  counts.texturePages = 1;
  counts.rooms = {};
  all.push_back(seed("tr1-one-page", 0, test::buildTr1Level(counts).bytes));
  all.push_back(seed("tr2-version", 0, ByteString("\x2d\0\0\0\0\0\0\0", 8)));
  all.push_back(seed("tr1-header-only", 0, ByteString("\x20\0\0\0\1\0\0\0", 8)));
  all.push_back(seed("three-bytes", 0, "\x20\0\0"));
  return all;
}

// --- colour files and libraries -----------------------------------------

std::vector<Seed> textSeeds() {
  const auto colours = [](const std::string& name, ByteView file) {
    return Seed{name, encodeReaderCase(Reader::ColourList, {0, 0, 0}, file)};
  };
  const auto library = [](const std::string& name, ByteView file) {
    return Seed{name, encodeReaderCase(Reader::LibraryListing, {0, 0, 0}, file)};
  };
  std::vector<Seed> all;
  // A '#' opens comments as well as hex colours, so "# water", "##" and "#A0b1C2" stand in one
  // file, among values parted by spaces, commas and tabs.
  all.push_back(colours("colours", "# water\n63 0 12\n1,2,3  # blue\n\t#A0b1C2\n\n##\n0\t63,63\n"));
  all.push_back(colours("colours-crlf", "#FFFFFF\r\n# none\r\n5 5 5\r\n"));
  // Each line fails in its own way: two values instead of three, 64 where 63 is the largest, five
  // hex digits, and letters.
  all.push_back(colours("colours-refused", "1 2\n64 0 0\n#12345\nx y z\n"));
  all.push_back(colours("colours-out-of-range", "0 0 63\n64 0 0\n"));

  using test::colourEntry;
  using test::entryHead;
  using test::rawTextureEntry;
  using test::textureEntry;
  const ByteString d1 = textureEntry("D1.org", {"abcd", "efgh"}) + textureEntry("D1.mod", {"ABCD", "EFGH"});
  all.push_back(library(
      "library", d1 + "notes between entries" + colourEntry("color1.org", "abc") + colourEntry("color1.mod", "ABC")));
  all.push_back(library("library-odd", textureEntry("D1.org", {"ab"}) + entryHead("D1.org", 0) +
                                           textureEntry("LONGNAMEFULL", {"x"}) + rawTextureEntry("R4.org", -8, 2, "") +
                                           entryHead("color2.org", 0x12345) + "12" +
                                           colourEntry("X", ">ab.org      <\4\0\0\0") + ">R4"));
  all.push_back(library("library-inside", rawTextureEntry("E1.org", 8 * 20, 1, ">E1.mod      <\1\0\0\0zzzz")));
  all.push_back(library("library-cut-length", d1 + ">R4.mod      <\1\0"));
  return all;
}

}  // namespace
}  // namespace greltix::fuzz

int main(int argc, char** argv) {
  std::vector<greltix::fuzz::SeedFile> files;
  // All groups are built before writeSeedFiles looks at the command line, so a seed that cannot be
  // built ends the program with nothing written.
  for (auto& group : {greltix::fuzz::levelSeeds(), greltix::fuzz::pngSeeds(), greltix::fuzz::textSeeds()}) {
    for (const auto& seed : group) files.push_back({seed.name, seed.input});
  }
  return greltix::fuzz::writeSeedFiles(argc, argv, files);
}
