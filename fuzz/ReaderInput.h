// SPDX-License-Identifier: MIT
#pragma once
/// One input of the reader fuzzer: which of greltix-lib's readers of outside
/// files gets the bytes, three bytes of settings for it, and the file. The
/// layout, written and read here only:
///
///   byte 0     the reader (kReaders, taken modulo its size)
///   bytes 1-3  the reader's settings (ReaderChecks.h says what each means)
///   ...        the file
///
/// Keeping every reader behind one target lets one corpus and one time
/// budget serve them all; the byte that picks the reader is mutated like the
/// rest, so an input found for one reader seeds the others too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Bytes.h"

namespace greltix::fuzz {

enum class Reader : std::uint8_t { Tr1Level, Png, ColourList, LibraryListing };
inline constexpr std::array<Reader, 4> kReaders = {Reader::Tr1Level, Reader::Png, Reader::ColourList,
                                                   Reader::LibraryListing};
inline constexpr std::size_t kSettingBytes = 3;

struct ReaderCase {
  Reader reader = Reader::Tr1Level;
  std::array<std::uint8_t, kSettingBytes> settings{};
  ByteView file;
};

inline std::optional<ReaderCase> decodeReaderCase(ByteView input) {
  if (input.size() < 1 + kSettingBytes) return std::nullopt;
  ReaderCase run;
  run.reader = kReaders[static_cast<unsigned char>(input[0]) % kReaders.size()];
  for (std::size_t i = 0; i < kSettingBytes; ++i) run.settings[i] = static_cast<std::uint8_t>(input[1 + i]);
  run.file = input.substr(1 + kSettingBytes);
  return run;
}

inline ByteString encodeReaderCase(Reader reader, std::array<std::uint8_t, kSettingBytes> settings, ByteView file) {
  ByteString input(1, static_cast<char>(reader));
  for (const std::uint8_t setting : settings) input += static_cast<char>(setting);
  input += file;
  return input;
}

}  // namespace greltix::fuzz
