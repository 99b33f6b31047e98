// SPDX-License-Identifier: MIT
// Every command's --json document against its schema in doc/schema/: a
// table of command lines on the sample and on small fixtures, covering each
// command's main forms and the results that end with status 1 and still
// print their document; every command that offers --json has a schema and
// a line here. The schemas themselves: each reads (only keywords the
// validator knows), closes every object (additionalProperties false) and
// requires every key it names, and the command's --help names its keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/commands/Commands.h"
#include "run/CopyRun.h"
#include "support/JsonSchema.h"
#include "support/LibraryBytes.h"
#include "support/SchemaFile.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

std::filesystem::path schemaPath(const std::string& command) {
  return std::filesystem::path(GRELTIX_SOURCE_DIR) / "doc" / "schema" / (command + ".schema.json");
}

/// The sample, and beside it: odd.mod (an entry whose length field is 0, a
/// later duplicate tag, a tag inside another entry's data, a tag cut short
/// by the end), textured.phd (see-through, triangle, numbered attribute,
/// animated, a sprite, coloured faces), cut.phd (no TR1 level), colours.txt,
/// bytes.bin and grey.png.
void writeFixtures(const TempDir& dir) {
  for (const char* name : {"LEVEL1.PHD", "GYM.PHD", "user.mod"}) dir.writeFile(name, readSample(name));
  const ByteString inside = textureEntry("D2.org", {ByteString(4, 'a') + entryHead("D3.mod", 4).substr(0, 14)});
  dir.writeFile("odd.mod", textureEntry("D1.org", {"abcd", "efgh"}) + entryHead("Z0.org", 0) +
                               textureEntry("d1.ORG", {"ijkl"}) + colourEntry("color1.org", "\x01\x02\x03") + inside +
                               ">D4.o");
  LevelCounts counts;
  counts.objectTextureRecords = {rectangleTexture(0, 16, 32, 64, 8), rectangleTexture(1, 0, 200, 256, 56, 1),
                                 triangleTexture(1, {{{10, 10}, {40, 10}, {10, 30}}}),
                                 rectangleTexture(0, 100, 100, 4, 4, 2)};
  counts.spriteTextureRecords = {{.page = 1, .x = 100, .y = 20, .width = 40, .height = 24}};
  RoomCounts room;
  room.rectangles = 2;
  room.rectangleTextures = {0, 1};
  counts.rooms = {room};
  counts.meshes = {{.vertices = 1, .normals = -1, .colouredTriangles = {7, 7}}};
  counts.animatedRanges = {{1, 2}};
  BuiltLevel textured = buildTr1Level(counts);
  dir.writeFile("textured.phd", textured.bytes);
  dir.writeFile("cut.phd", textured.bytes.substr(0, 70000));
  dir.writeFile("colours.txt", "1 2 3\n#0a0b0c\n");
  dir.writeFile("bytes.bin", "\x01\x02\x03\x04\x05\x06");
  dir.writeFile("grey.png", greyPng(4, 2, "\x01\x02\x03\x04\x05\x06\x07\x08"));
  dir.writeFile(
      "patched.phd",
      runSetOnCopy(ModificationSetId::Totale, readSample("LEVEL1.PHD"), readSample("user.mod")).level.bytes());
}

struct JsonRun {
  std::string schema;
  std::vector<std::string> words;
  int exit = 0;
};

const std::vector<JsonRun> kRuns = {
    {"sets", {"sets", "--json"}},
    {"sets", {"sets", "/L", "--json"}},
    {"list", {"list", "--json"}},
    {"list", {"list", "odd.mod", "--json"}},
    {"check", {"check", "--json"}},
    {"check", {"check", "/T", "--level", "LEVEL1.PHD", "--json"}},
    {"check", {"check", "odd.mod", "/P", "--level", "textured.phd", "--json"}, 1},
    {"check", {"check", "/S", "--level", "cut.phd", "--json"}},
    {"info", {"info", "LEVEL1.PHD", "--json"}},
    {"info", {"info", "textured.phd", "--json", "--palette-moved"}},
    {"info", {"info", "cut.phd", "--json"}, 1},
    {"info", {"info", "user.mod", "--json"}, 1},
    {"textures", {"textures", "LEVEL1.PHD", "--json"}},
    {"textures", {"textures", "textured.phd", "--json"}},
    {"textures", {"textures", "textured.phd", "--page", "1", "--json"}},
    {"export", {"export", "LEVEL1.PHD", "--page", "0", "p.png", "--json"}},
    {"export", {"export", "textured.phd", "--page", "1", "p.png", "--textures", "o.png", "--json"}},
    {"export", {"export", "cut.phd", "--page", "0", "p.png", "--json"}},
    {"export", {"export", "LEVEL1.PHD", "--page", "1", "p.png", "--palette", "540972", "--json"}},
    {"export-entry", {"export-entry", "user.mod", "D1.org", "e.png", "--json"}},
    {"export-entry", {"export-entry", "user.mod", "R1.mod", "e.png", "--level", "LEVEL1.PHD", "--json"}},
    {"export-entry", {"export-entry", "odd.mod", "D1.org", "e.png", "--level", "cut.phd", "--json"}},
    {"add-texture",
     {"add-texture", "new.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0", "--width", "8",
      "--height", "8", "--json"}},
    {"add-texture",
     {"add-texture", "new.mod", "T9.org", "--from", "textured.phd", "--object-texture", "0", "--json"},
     1},
    {"add-texture", {"add-texture", "new.mod", "Q1.mod", "--image", "grey.png", "--grey", "--json"}},
    {"add-texture",
     {"add-texture", "new.mod", "D1.mod", "--image", "grey.png", "--level", "LEVEL1.PHD", "--nearest", "--json"}},
    {"add-texture",
     {"add-texture", "user.mod", "D1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0", "--width",
      "8", "--height", "8", "--replace", "--json"},
     1},
    {"add-colour",
     {"add-colour", "new.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index", "3", "--count", "4", "--json"}},
    {"add-colour", {"add-colour", "new.mod", "color1.mod", "--colours", "colours.txt", "--json"}},
    {"add-colour", {"add-colour", "user.mod", "color1.org", "--bytes", "bytes.bin", "--replace", "--json"}},
    {"add-colour",
     {"add-colour", "new.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "100", "--count", "4", "--json"},
     1},
    {"add-colour",
     {"add-colour", "new.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "100", "--count", "4", "--force",
      "--json"}},
    {"remove", {"remove", "user.mod", "D1.org", "D1.mod", "--json"}},
    {"remove", {"remove", "odd.mod", "color1.org", "--json"}},
    {"rename", {"rename", "user.mod", "D2.org", "X2.org", "--json"}},
    {"rename", {"rename", "odd.mod", "D1.org", "X1.org", "--json"}, 1},
    {"init", {"init", "new.mod", "/P", "--level", "LEVEL1.PHD", "--json"}},
    {"init", {"init", "user.mod", "/G", "--level", "GYM.PHD", "--json"}},
    {"init", {"init", "odd.mod", "/T", "--level", "LEVEL1.PHD", "--force", "--json"}, 1},
    {"rooms", {"rooms", "LEVEL1.PHD", "--gltf", "r.gltf", "--json"}},
    {"rooms", {"rooms", "LEVEL1.PHD", "--gltf", "r.gltf", "--texture", "3", "--library", "user.mod", "/T", "--json"}},
    {"rooms", {"rooms", "textured.phd", "--gltf", "r.gltf", "--room", "0", "--json"}},
    {"preview", {"preview", "LEVEL1.PHD", "/T", "--json"}},
    {"preview", {"preview", "LEVEL1.PHD", "/P", "--json", "--save", "copy.phd"}},
    {"preview", {"preview", "GYM.PHD", "/G", "--json"}},
    {"preview", {"preview", "LEVEL1.PHD", "/L", "--library", "odd.mod", "--json"}, 1},
    {"preview", {"preview", "textured.phd", "/T", "--json"}, 1},
    {"derive", {"derive", "LEVEL1.PHD", "patched.phd", "/T", "-o", "derived.mod", "--json"}},
    {"derive", {"derive", "LEVEL1.PHD", "patched.phd", "/G", "-o", "derived.mod", "--json"}, 1},
    {"revert", {"revert", "patched.phd", "/T", "-o", "back.phd", "--json"}},
    {"revert", {"revert", "LEVEL1.PHD", "/P", "-o", "back.phd", "--at", "color1=540972", "--json"}, 1},
    {"revert", {"revert", "patched.phd", "/T", "-o", "back.phd", "--library", "odd.mod", "--json"}, 1},
};

TEST(JsonSchemas, EveryCommandsDocumentIsValidAgainstItsSchema) {
  for (const JsonRun& run : kRuns) {
    const std::string line = describeCommand("greltix-lib", run.words);
    SCOPED_TRACE(line);
    const auto schema = loadSchema(run.schema);
    ASSERT_TRUE(schema);
    TempDir dir;
    writeFixtures(dir);
    const ProcessResult result = runLib(dir, run.words);
    EXPECT_EQ(exitOf(result), run.exit) << result.standardError;
    const JsonParse parsed = parseJson(result.standardOutput);
    ASSERT_TRUE(parsed.value) << parsed.error << "\n" << result.standardOutput << result.standardError;
    for (const std::string& problem : schema->problems(*parsed.value)) ADD_FAILURE() << problem;
  }
}

// A command that offers --json has its schema and is run above.
TEST(JsonSchemas, EveryCommandWithJsonHasASchemaAndARun) {
  std::set<std::string> run;
  for (const JsonRun& r : kRuns) run.insert(r.words.front());
  for (const authoring::Command& command : authoring::allCommands()) {
    if (std::string_view(command.usage).find("--json") == std::string_view::npos) continue;
    const std::string name(command.name);
    EXPECT_TRUE(std::filesystem::exists(schemaPath(name))) << name << " has no doc/schema/" << name << ".schema.json";
    EXPECT_EQ(run.count(name), 1u) << name << " is not run against its schema";
  }
}

// So that a new key must be documented: every object of every schema is
// closed and names its keys as required (a document has every key, null
// where there is nothing to say); and the --help of the command names each
// top-level key.
TEST(JsonSchemas, EverySchemaClosesItsObjectsAndTheHelpNamesItsKeys) {
  for (const authoring::Command& command : authoring::allCommands()) {
    const std::string name(command.name);
    if (!std::filesystem::exists(schemaPath(name))) continue;
    SCOPED_TRACE(name);
    const auto schema = loadSchema(name);
    ASSERT_TRUE(schema);
    for (const JsonValue* sub : schema->subschemas()) {
      if (!sub->has("properties")) continue;
      ASSERT_TRUE(sub->has("additionalProperties")) << "an object that is not closed";
      EXPECT_FALSE((*sub)["additionalProperties"].boolean());
      std::set<std::string> named, required;
      for (const auto& [key, value] : (*sub)["properties"].object()) named.insert(key);
      for (const JsonValue& key : (*sub)["required"].array()) required.insert(key.string());
      EXPECT_EQ(named, required);
    }
    const std::vector<const JsonValue*> all = schema->subschemas();
    const std::string help = authoring::helpText(command);
    for (const auto& [key, value] : (*all.front())["properties"].object()) {
      EXPECT_NE(help.find("\"" + key + "\""), std::string::npos) << "--help does not name \"" << key << "\"";
    }
  }
}

}  // namespace
}  // namespace greltix::test
