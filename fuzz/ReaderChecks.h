// SPDX-License-Identifier: MIT
#pragma once
/// The properties the reader fuzzer holds each of greltix-lib's readers of
/// outside files to, whatever the bytes. A reading that breaks one prints
/// why and aborts, which libFuzzer records as a crash with its input.
///
///   checkTr1Reading     readTr1Level, its sections and its texturing;
///                       settings[0] bit 0: the hint asks for the moved
///                       palette, bit 1: the file is named .TUB
///   checkPngReading     decodePng, decodePngPalette, opaqueColours,
///                       matchToPalette, coloursWithHoles,
///                       matchAroundHoles; settings[0] and [1] give the size
///                       limits, settings[2] the matching and the holes
///                       (PngChecks.cpp)
///   checkColourReading  readColourList
///   checkListing        listLibrary of the bytes as user.mod

#include <array>
#include <cstdint>
#include <string>

#include "ReaderInput.h"
#include "platform/Bytes.h"

namespace greltix::fuzz {

using Settings = std::array<std::uint8_t, kSettingBytes>;

[[noreturn]] void breakRule(const std::string& reader, const std::string& why);

void checkTr1Reading(ByteView file, const Settings& settings);
void checkPngReading(ByteView file, const Settings& settings);
void checkColourReading(ByteView file);
void checkListing(ByteView file);

}  // namespace greltix::fuzz
