// SPDX-License-Identifier: MIT
#include "level/Tr1Field.h"

#include <array>

namespace greltix {

namespace {

// Gives each level field its readable name and grammatical number from one constant table, indexed
// by the enum's numeric value. Both lookups read the same row, so a message can pair the name with
// "run" or "runs" without a rule of its own.
struct FieldName {
  std::string_view name;
  bool plural;
};

// Rows must follow the order of Tr1Field: RoomInfo has the value 5, so row 5 is "info". Names are
// not unique: "mesh data" and "static meshes" stand once for a room and once for the level, so a
// name alone cannot identify a field.
constexpr auto kNames = std::to_array<FieldName>({
    {"version", false},
    {"texture page count", false},
    {"texture page", false},
    {"unused word", false},
    {"room count", false},
    {"info", false},
    {"data word count", false},
    {"mesh data", true},
    {"portal count", false},
    {"portals", true},
    {"z sector count", false},
    {"x sector count", false},
    {"sectors", true},
    {"ambient intensity", false},
    {"light count", false},
    {"lights", true},
    {"static mesh count", false},
    {"static meshes", true},
    {"alternate room", false},
    {"flags", true},
    {"floor data count", false},
    {"floor data", true},
    {"mesh data count", false},
    {"mesh data", true},
    {"mesh pointer count", false},
    {"mesh pointers", true},
    {"animation count", false},
    {"animations", true},
    {"state change count", false},
    {"state changes", true},
    {"animation dispatch count", false},
    {"animation dispatches", true},
    {"animation command count", false},
    {"animation commands", true},
    {"mesh tree count", false},
    {"mesh trees", true},
    {"frame count", false},
    {"frames", true},
    {"model count", false},
    {"models", true},
    {"static mesh count", false},
    {"static meshes", true},
    {"object texture count", false},
    {"object textures", true},
    {"sprite texture count", false},
    {"sprite textures", true},
    {"sprite sequence count", false},
    {"sprite sequences", true},
    {"camera count", false},
    {"cameras", true},
    {"sound source count", false},
    {"sound sources", true},
    {"box count", false},
    {"boxes", true},
    {"overlap count", false},
    {"overlaps", true},
    {"zones", true},
    {"animated texture count", false},
    {"animated textures", true},
    {"entity count", false},
    {"entities", true},
    {"light map", false},
    {"palette", false},
    {"cinematic frame count", false},
    {"cinematic frames", true},
    {"demo data count", false},
    {"demo data", true},
    {"sound map", false},
    {"sound detail count", false},
    {"sound details", true},
    {"sample count", false},
    {"samples", true},
    {"sample index count", false},
    {"sample indices", true},
});

// The array takes its size from its rows, so a forgotten row stops the build here. Two swapped
// rows still compile, and the test counts rightly only while SampleIndices stays the last
// enumerator.
static_assert(kNames.size() == static_cast<std::size_t>(Tr1Field::SampleIndices) + 1, "a name for every field");

}  // namespace

// The index is not range-checked, so the field must be a declared enumerator. The view points at a
// string literal and stays valid for the whole run.
std::string_view tr1FieldName(Tr1Field field) { return kNames[static_cast<std::size_t>(field)].name; }

bool tr1FieldNameIsPlural(Tr1Field field) { return kNames[static_cast<std::size_t>(field)].plural; }

}  // namespace greltix
