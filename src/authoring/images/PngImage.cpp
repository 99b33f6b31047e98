// SPDX-License-Identifier: MIT
#include "authoring/images/PngImage.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "authoring/images/ImageDeflate.h"

namespace greltix::authoring {

namespace {

// libpng reports errors by a long jump back into the function that set it
// up, so these functions make every C++ object they own before the jump
// point and keep only plain values after it.

struct ErrorSink {
  char message[200] = "";
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  if (sink != nullptr) {
    std::strncpy(sink->message, message, sizeof sink->message - 1);
    sink->message[sizeof sink->message - 1] = '\0';
  }
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct Output {
  ByteString* bytes = nullptr;
  bool full = false;  // memory ran out
};

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<Output*>(png_get_io_ptr(png));
  try {
    output->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    output->full = true;
  }
}

void flushMemory(png_structp) {}

struct Input {
  const char* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t length) {
  auto* input = static_cast<Input*>(png_get_io_ptr(png));
  if (input->size - input->at < length) png_error(png, "the file ends too early");
  std::memcpy(into, input->data + input->at, length);
  input->at += length;
}

std::string withReason(const char* what, const ErrorSink& sink) {
  std::string text = what;
  if (sink.message[0] != '\0') text += std::string(": ") + sink.message;
  return text;
}

}  // namespace

std::vector<Rgb> greyPalette() {
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    palette[static_cast<std::size_t>(i)] = {v, v, v};
  }
  return palette;
}

namespace {

// How hard zlib works on an image. A large one (a page at 2 x, the side-by-side
// picture) is compressed for speed: indices at zlib's fastest level without
// row filters, which seldom shorten them; RGB at level 3 with the Up filter,
// which turns its doubled rows to zeros. On pages of textures the file stays
// within 1.5 times what libpng's default settings make of the same image, in
// a quarter of their time or less. An image that the fast pass leaves under a
// sixteenth of its bytes (long runs: a page of few colours, a gradient) is
// one the fastest level handles worst and the default level fast: it is
// compressed once more at the defaults. A small one (an enlarged block) costs
// little at the defaults, and its long runs of one texel gain most from them.
constexpr std::size_t kFastFromPixels = 128 * 1024;
constexpr std::size_t kRunsBelow = 16;

enum class Effort { Fast, Default };

Effort effortFor(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) < kFastFromPixels ? Effort::Default
                                                                                              : Effort::Fast;
}

void chooseCompression(png_structp png, Effort effort, bool indexed) {
  if (effort == Effort::Default) return;
  png_set_compression_level(png, indexed ? 1 : 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_FILTER_UP);
}

// The part of writing that libpng may jump out of: nothing of its own but
// plain values, everything it fills belongs to the caller. Without colours
// the rows are RGB.
bool writePng(png_structp png, png_infop info, int width, int height, const std::vector<png_color>* colours,
              const png_byte* zeroAlpha, std::vector<png_bytep>* rows, Effort effort, Output* output) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, output, writeToMemory, flushMemory);
  chooseCompression(png, effort, !colours->empty());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colours->empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!colours->empty()) png_set_PLTE(png, info, colours->data(), static_cast<int>(colours->size()));
  // The alpha of index 0 alone; every later index stays opaque.
  if (zeroAlpha != nullptr) png_set_tRNS(png, info, zeroAlpha, 1, nullptr);
  png_write_info(png, info);
  png_write_image(png, rows->data());
  png_write_end(png, info);
  return true;
}

// The rows as libpng takes them for writing, which only reads them.
std::vector<png_bytep> rowsOf(const char* pixels, int height, std::size_t rowBytes) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] = reinterpret_cast<png_bytep>(const_cast<char*>(pixels + y * rowBytes));
  }
  return rows;
}

EncodedPng encodeOnce(int width, int height, const std::vector<png_color>& colours, std::vector<png_bytep>& rows,
                      bool zeroTransparent, Effort effort) {
  static constexpr png_byte kTransparent = 0;
  ByteString bytes;
  // Room for what the pictures compress to, so that the file is not copied as it grows; untouched, it costs nothing.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (colours.empty() ? 3 : 1);
  bytes.reserve(rowBytes * static_cast<std::size_t>(height) / 2 + 4096);
  Output output{&bytes, false};
  ErrorSink sink;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
  if (png == nullptr) return {{}, "libpng cannot start"};
  png_infop info = png_create_info_struct(png);
  const bool written = info != nullptr && writePng(png, info, width, height, &colours,
                                                   zeroTransparent ? &kTransparent : nullptr, &rows, effort, &output);
  png_destroy_write_struct(&png, &info);
  if (!written) return {{}, withReason("libpng cannot write the image", sink)};
  if (output.full) return {{}, "out of memory"};
  return {std::move(bytes), {}};
}

EncodedPng encodeRows(int width, int height, const std::vector<png_color>& colours, std::vector<png_bytep> rows,
                      bool zeroTransparent = false) {
  const Effort effort = effortFor(width, height);
  EncodedPng encoded = encodeOnce(width, height, colours, rows, zeroTransparent, effort);
  const std::size_t raw =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (colours.empty() ? 3 : 1);
  if (effort == Effort::Fast && encoded.problem.empty() && encoded.bytes.size() * kRunsBelow < raw) {
    return encodeOnce(width, height, colours, rows, zeroTransparent, Effort::Default);
  }
  return encoded;
}

enum class Refusal { None, NotPalette, SixteenBits, TooLarge };

struct Decoded {
  DecodedImage* image = nullptr;
  std::vector<png_bytep>* rows = nullptr;
  ByteString* rgba = nullptr;  ///< the rows of a colour image, four bytes a pixel
  bool pixels = true;          ///< false: the palette alone
  png_uint_32 maxWidth = 0, maxHeight = 0;
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0;
  Refusal refusal = Refusal::None;
};

void readPalette(png_structp png, png_infop info, DecodedImage* image) {
  png_colorp colours = nullptr;
  int colourCount = 0;
  if (png_get_PLTE(png, info, &colours, &colourCount) == 0) return;
  image->palette.resize(static_cast<std::size_t>(colourCount));
  image->paletteAlpha.assign(static_cast<std::size_t>(colourCount), 0xFF);
  for (int i = 0; i < colourCount; ++i) {
    image->palette[static_cast<std::size_t>(i)] = {colours[i].red, colours[i].green, colours[i].blue};
  }
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) != 0 && alpha != nullptr) {
    for (int i = 0; i < alphaCount && i < colourCount; ++i) image->paletteAlpha[static_cast<std::size_t>(i)] = alpha[i];
  }
}

// The part of reading that libpng may jump out of, as writePng.
bool readPng(png_structp png, png_infop info, Input* input, Decoded* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, input, readFromMemory);
  png_read_info(png, info);
  int colourType = 0;
  png_get_IHDR(png, info, &out->width, &out->height, &out->bitDepth, &colourType, nullptr, nullptr, nullptr);
  DecodedImage& image = *out->image;
  image.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  image.bitDepth = out->bitDepth;
  if (!out->pixels) {
    if (!image.indexed) {
      out->refusal = Refusal::NotPalette;
      return false;
    }
    readPalette(png, info, &image);
    return true;
  }
  if (out->bitDepth > 8) {
    out->refusal = Refusal::SixteenBits;
    return false;
  }
  if (out->width > out->maxWidth || out->height > out->maxHeight) {
    out->refusal = Refusal::TooLarge;
    return false;
  }
  if (image.indexed) {
    png_set_packing(png);  // one byte an index, whatever the depth
    readPalette(png, info, &image);
  } else {
    // Every other kind becomes RGBA, 8 bits a channel, values unchanged.
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
      png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    }
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t pixelBytes = image.indexed ? 1 : 4;
  if (png_get_rowbytes(png, info) != pixelBytes * out->width) png_error(png, "unexpected row length");
  image.width = static_cast<int>(out->width);
  image.height = static_cast<int>(out->height);
  ByteString& buffer = image.indexed ? image.indices : *out->rgba;
  buffer.assign(pixelBytes * out->width * out->height, '\0');
  out->rows->resize(out->height);
  for (png_uint_32 y = 0; y < out->height; ++y) {
    (*out->rows)[y] = reinterpret_cast<png_bytep>(buffer.data() + pixelBytes * y * out->width);
  }
  png_read_image(png, out->rows->data());
  png_read_end(png, nullptr);
  return true;
}

struct ReadResult {
  bool read = false;
  std::string problem;
};

ReadResult readFile(ByteView file, Decoded& decoded, int maxWidth, int maxHeight) {
  if (!startsLikePng(file)) return {false, "not a PNG file (it does not start with the PNG signature)"};
  ErrorSink sink;
  Input input{file.data(), file.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
  if (png == nullptr) return {false, "libpng cannot start"};
  png_infop info = png_create_info_struct(png);
  const bool read = info != nullptr && readPng(png, info, &input, &decoded);
  png_destroy_read_struct(&png, &info, nullptr);
  switch (decoded.refusal) {
    case Refusal::NotPalette: return {false, "the image is not an indexed (palette) image, so it has no palette"};
    case Refusal::SixteenBits:
      return {false, "the image has " + std::to_string(decoded.bitDepth) +
                         " bits per channel; save it with 8, as export writes it"};
    case Refusal::TooLarge:
      return {false, "the image is " + std::to_string(decoded.width) + " x " + std::to_string(decoded.height) +
                         " pixels, larger than " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight)};
    case Refusal::None: break;
  }
  if (!read) return {false, withReason("not a readable PNG file", sink)};
  return {true, {}};
}

}  // namespace

namespace {

void putBigEndian(ByteString& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void putChunk(ByteString& out, const char (&type)[5], ByteView data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  out.append(type, 4);
  out += data;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(type), 4);
  // No call without data: given none, crc32 answers the start value.
  if (!data.empty()) crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// IDAT chunks of this size at most, as encoders commonly write them.
constexpr std::size_t kDataChunk = 64 * 1024;

}  // namespace

EncodedPng encodePng(int width, int height, ByteView indices, const std::vector<Rgb>& palette, bool zeroTransparent) {
  if (width <= 0 || height <= 0 ||
      indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return {{}, "the image has no pixels"};
  }
  if (palette.empty() || palette.size() > 256) return {{}, "the palette must have 1 to 256 colours"};
  const ByteString data = deflateImageRows(indices, static_cast<std::size_t>(width));
  EncodedPng encoded;
  ByteString& out = encoded.bytes;
  out.reserve(data.size() + 3 * palette.size() + 128);
  out.append("\x89PNG\r\n\x1a\n", 8);
  ByteString header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header += ByteView("\x08\x03\x00\x00\x00", 5);  // 8 bits an index, a palette; no interlacing
  putChunk(out, "IHDR", header);
  ByteString colours;
  for (const Rgb& rgb : palette) colours.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
  putChunk(out, "PLTE", colours);
  // The alpha of index 0 alone; every later index stays opaque.
  if (zeroTransparent) putChunk(out, "tRNS", ByteView("\0", 1));
  for (std::size_t at = 0; at < data.size(); at += kDataChunk) {
    putChunk(out, "IDAT", ByteView(data).substr(at, kDataChunk));
  }
  putChunk(out, "IEND", {});
  return encoded;
}

EncodedPng encodePng(const IndexedImage& image) {
  return encodePng(image.width, image.height, image.pixels, image.palette, image.zeroTransparent);
}

EncodedPng encodePng(const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return {{}, "the image has no pixels"};
  }
  if (const std::optional<IndexedImage> indexed = asIndexed(image)) return encodePng(*indexed);
  static_assert(sizeof(Rgb) == 3, "an RGB row is its colours, one after the other");
  return encodeRows(image.width, image.height, {},
                    rowsOf(reinterpret_cast<const char*>(image.pixels.data()), image.height,
                           static_cast<std::size_t>(image.width) * sizeof(Rgb)));
}

std::optional<IndexedImage> asIndexed(const RgbImage& image) {
  // An open-addressed table of the colours seen, four times as many places
  // as a palette holds, so that a lookup seldom probes twice.
  constexpr std::size_t kPlaces = 1024;
  std::array<std::uint32_t, kPlaces> keys{};  // the colour + 1; 0 is a free place
  std::array<std::uint8_t, kPlaces> indices{};
  IndexedImage indexed;
  indexed.width = image.width;
  indexed.height = image.height;
  indexed.pixels.assign(image.pixels.size(), '\0');
  const auto width = static_cast<std::size_t>(image.width);
  const auto keyOf = [](const Rgb& colour) {
    return (std::uint32_t{colour[0]} << 16 | std::uint32_t{colour[1]} << 8 | colour[2]) + 1;
  };
  const auto indexOf = [&](std::uint32_t key) -> int {
    for (std::size_t place = (key * 2654435761u) >> 22 & (kPlaces - 1);; place = (place + 1) & (kPlaces - 1)) {
      if (keys[place] == key) return indices[place];
      if (keys[place] != 0) continue;
      if (indexed.palette.size() == 256) return -1;
      keys[place] = key;
      indices[place] = static_cast<std::uint8_t>(indexed.palette.size());
      --key;
      indexed.palette.push_back(
          {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)});
      return indices[place];
    }
  };
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const Rgb* row = image.pixels.data() + y * width;
    char* out = indexed.pixels.data() + y * width;
    // The tool's pictures are drawn at 2 x and more: a row is often the one above it again.
    if (y > 0 && std::memcmp(row, row - width, width * sizeof(Rgb)) == 0) {
      std::copy_n(out - width, width, out);
      continue;
    }
    std::uint32_t lastKey = 0;
    int last = -1;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t key = keyOf(row[x]);
      if (key != lastKey) {
        last = indexOf(key);
        lastKey = key;
      }
      if (last < 0) return std::nullopt;
      out[x] = static_cast<char>(last);
    }
  }
  return indexed;
}

bool startsLikePng(ByteView file) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

std::variant<DecodedImage, std::string> decodePng(ByteView file, int maxWidth, int maxHeight) {
  DecodedImage image;
  std::vector<png_bytep> rows;
  ByteString rgba;
  Decoded decoded{&image, &rows, &rgba, true, static_cast<png_uint_32>(maxWidth), static_cast<png_uint_32>(maxHeight)};
  const ReadResult result = readFile(file, decoded, maxWidth, maxHeight);
  if (!result.read) return result.problem;
  if (!image.indexed) {
    image.colours.resize(rgba.size() / 4);
    for (std::size_t i = 0; i < image.colours.size(); ++i) {
      for (std::size_t c = 0; c < 4; ++c) image.colours[i][c] = static_cast<std::uint8_t>(rgba[4 * i + c]);
    }
    return image;
  }
  // An index without a colour shows as nothing a painter chose.
  for (std::size_t i = 0; i < image.indices.size(); ++i) {
    const auto index = static_cast<unsigned char>(image.indices[i]);
    if (index >= image.palette.size()) {
      const auto width = static_cast<std::size_t>(image.width);
      return "the pixel at x " + std::to_string(i % width) + ", y " + std::to_string(i / width) + " has index " +
             std::to_string(index) + ", past the end of the image's palette of " +
             std::to_string(image.palette.size()) + " colours";
    }
  }
  return image;
}

std::variant<std::vector<Rgb>, std::string> decodePngPalette(ByteView file) {
  DecodedImage image;
  std::vector<png_bytep> rows;
  Decoded decoded{&image, &rows, nullptr, false};
  const ReadResult result = readFile(file, decoded, 0, 0);
  if (!result.read) return result.problem;
  if (image.palette.empty()) return std::string("the image has no palette");
  return image.palette;
}

std::vector<Rgba> pixelColours(const DecodedImage& image) {
  if (!image.indexed) return image.colours;
  std::vector<Rgba> colours;
  colours.reserve(image.indices.size());
  for (const char byte : image.indices) {
    const auto index = static_cast<unsigned char>(byte);
    // An index past the palette has no colour: black, as a viewer shows it.
    const Rgb colour = index < image.palette.size() ? image.palette[index] : Rgb{0, 0, 0};
    const std::uint8_t alpha = index < image.paletteAlpha.size() ? image.paletteAlpha[index] : 255;
    colours.push_back({colour[0], colour[1], colour[2], alpha});
  }
  return colours;
}

}  // namespace greltix::authoring
