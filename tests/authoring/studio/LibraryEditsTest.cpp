// SPDX-License-Identifier: MIT
// The studio's edits of a library through real HTTP: each is the command's
// own work (its warnings, objections and refusals), a dry run writes
// nothing, an uploaded image follows the --image rules, a new library goes
// into the folder under the name given, no name leads out of the folder,
// levels are only read, and edits sent at once each stand whole or are
// refused. What the library holds afterwards is read with the tests' own
// plain lookup.

#include "authoring/studio/LibraryEdits.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include "authoring/images/PngImage.h"
#include "authoring/studio/StudioFixture.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

constexpr int kTextures = 24;

// A level whose page 1 is noise without index 0, so that a block stands only
// where it is cut, and whose object textures are squares of 4 x 4 along
// page 1's first rows: texture i at x 8i, y 0; texture 0 is see-through.
BuiltLevel editLevel() {
  LevelCounts counts;
  for (int i = 0; i < kTextures; ++i) {
    counts.objectTextureRecords.push_back(rectangleTexture(1, 8 * i, 0, 4, 4, i == 0 ? 1 : 0));
  }
  BuiltLevel level = buildTr1Level(counts);
  std::mt19937 random(11);
  ByteString noise(65536, '\0');
  for (char& byte : noise) byte = static_cast<char>(1 + random() % 255);
  level.put("Textiles", 65536, noise);
  return level;
}

// The 8-bit value an image shows for a 6-bit one, spelled again.
std::uint8_t eightBit(int sixBit) { return static_cast<std::uint8_t>((sixBit * 255 + 31) / 63); }

// The builder's palette as an image shows it: byte i is i mod 64.
std::vector<authoring::Rgb> builderPalette() {
  std::vector<authoring::Rgb> colours;
  for (int c = 0; c < 256; ++c)
    colours.push_back({eightBit(3 * c % 64), eightBit((3 * c + 1) % 64), eightBit((3 * c + 2) % 64)});
  return colours;
}

// An indexed PNG of 4 x 4 in the builder's palette: its bytes are kept as they are.
ByteString indexedPng(const ByteString& indices, int width = 4, int height = 4, bool zeroTransparent = false) {
  authoring::IndexedImage image;
  image.width = width;
  image.height = height;
  image.pixels = indices;
  image.palette = builderPalette();
  image.zeroTransparent = zeroTransparent;
  return authoring::encodePng(image).bytes;
}

class LibraryEditsTest : public StudioFixture {
 protected:
  void SetUp() override {
    StudioFixture::SetUp();
    level_ = editLevel();
    folder_.writeFile("EDIT.PHD", level_.bytes);
  }

  /// The rows of object texture i, as the level holds them.
  std::vector<ByteString> rows(int texture) const {
    std::vector<ByteString> rows;
    for (std::size_t y = 0; y < 4; ++y) {
      rows.push_back(
          level_.bytes.substr(level_.at("Textiles") + 65536 + 256 * y + 8 * static_cast<std::size_t>(texture), 4));
    }
    return rows;
  }
  static ByteString joined(const std::vector<ByteString>& rows) {
    ByteString all;
    for (const ByteString& row : rows) all += row;
    return all;
  }

  std::string cut(const std::string& library, const std::string& name, int texture, const std::string& more = "") {
    return R"({"library": ")" + library + R"(", "name": ")" + name + R"(", "level": "EDIT.PHD", "objectTexture": )" +
           std::to_string(texture) + more + "}";
  }

  BuiltLevel level_;
};

TEST_F(LibraryEditsTest, ACutIsCheckedByADryRunAndWrittenOnlyAsTheCommandWouldWriteIt) {
  // A D1.mod of another shape: greltix would skip the item, which objects to the write.
  const ByteString before = textureEntry("D1.mod", {"ab", "cd"});
  folder_.writeFile("MINE.MOD", before);
  const JsonValue dry =
      valid(post("/api/cut-texture", cut("MINE.MOD", "D1.org", 3, R"(, "dryRun": true)")), 200, "add-texture");
  EXPECT_TRUE(dry["dryRun"].boolean());
  EXPECT_FALSE(dry["written"].boolean());
  EXPECT_FALSE(dry["wouldWrite"].boolean());
  EXPECT_EQ(dry["objections"].integer(), 1);
  EXPECT_EQ(dry["position"].integer(), static_cast<std::int64_t>(before.size()) + 1);
  ASSERT_EQ(dry["warnings"].array().size(), 1u);
  EXPECT_NE(dry["warnings"][0].string().find("greltix would skip its item"), std::string::npos);
  EXPECT_EQ(folder_.readFile("MINE.MOD"), before);

  // Unconfirmed, the objection stops it as it stops the command; confirmed (--force), it is written.
  const JsonValue stopped = valid(post("/api/cut-texture", cut("MINE.MOD", "D1.org", 3)), 200, "add-texture");
  EXPECT_FALSE(stopped["written"].boolean());
  EXPECT_FALSE(stopped["dryRun"].boolean());
  EXPECT_EQ(folder_.readFile("MINE.MOD"), before);
  const JsonValue forced =
      valid(post("/api/cut-texture", cut("MINE.MOD", "D1.org", 3, R"(, "force": true)")), 200, "add-texture");
  EXPECT_TRUE(forced["written"].boolean());
  EXPECT_EQ(forced["source"].string(), "EDIT.PHD object texture 3, page 1 x 24 y 0");
  EXPECT_EQ(folder_.readFile("MINE.MOD"), before + textureEntry("D1.org", rows(3)));

  // A name already there is the command's refusal, unless replaced.
  valid(post("/api/cut-texture", cut("MINE.MOD", "D1.org", 4, R"(, "force": true)")), 400, "studio-error");
  const JsonValue replaced =
      valid(post("/api/cut-texture", cut("MINE.MOD", "D1.org", 4, R"(, "force": true, "replace": true)")), 200,
            "add-texture");
  EXPECT_TRUE(replaced["replaced"].boolean());
  EXPECT_EQ(folder_.readFile("MINE.MOD"), before + textureEntry("D1.org", rows(4)));
  // The level it was cut from is only read.
  EXPECT_EQ(folder_.readFile("EDIT.PHD"), level_.bytes);
}

TEST_F(LibraryEditsTest, ARepaintedImageFollowsTheImageRulesAndItsWarningsComeBeforeTheSave) {
  folder_.writeFile("MINE.MOD", textureEntry("D1.org", rows(0)));
  const ByteString library = folder_.readFile("MINE.MOD");
  // Texture 0 is see-through: index 0 painted where the .org has another index makes a hole in the game.
  ByteString painted = joined(rows(0));
  painted[5] = '\0';
  const std::string request = R"({"library": "MINE.MOD", "name": "D1.mod", "level": "EDIT.PHD")";
  const JsonValue dry =
      valid(paint(request + R"(, "dryRun": true})", indexedPng(painted), "wall.png"), 200, "add-texture");
  EXPECT_TRUE(dry["wouldWrite"].boolean());
  EXPECT_EQ(dry["image"].string(), "wall.png");
  EXPECT_EQ(dry["paletteLevel"].string(), "EDIT.PHD");
  bool holes = false;
  for (const JsonValue& warning : dry["warnings"].array())
    holes = holes || warning.string().find("hole") != std::string::npos;
  EXPECT_TRUE(holes) << "the hole is not warned about";
  EXPECT_EQ(folder_.readFile("MINE.MOD"), library);

  const JsonValue saved = valid(paint(request + "}", indexedPng(painted), "wall.png"), 200, "add-texture");
  EXPECT_TRUE(saved["written"].boolean());
  const ByteString written = folder_.readFile("MINE.MOD");
  const auto block = textureBlock(written, "D1.mod");
  ASSERT_TRUE(block);
  EXPECT_EQ(ByteString(block->rows), painted);

  // What the command refuses, the studio refuses with the command's reason, and writes nothing.
  const ByteString after = folder_.readFile("MINE.MOD");
  const ByteString good = indexedPng(painted);
  const struct {
    const char* what;
    ByteString png;
    const char* says;
  } refused[] = {
      {"a damaged PNG", good.substr(0, good.size() / 2), "D2.png: "},
      {"no PNG at all", "GIF89a", "D2.png: "},
      {"another shape than the item's .org", indexedPng(ByteString(4, '\x05'), 2, 2), "greltix would skip the item"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    folder_.writeFile("MINE.MOD", after);
    const std::string replace = R"({"library": "MINE.MOD", "name": "D1.mod", "level": "EDIT.PHD", "replace": true})";
    const JsonValue error = valid(paint(replace, c.png, "D2.png"), 400, "studio-error");
    EXPECT_NE(error["error"].string().find(c.says), std::string::npos) << error["error"].string();
    EXPECT_EQ(folder_.readFile("MINE.MOD"), after);
  }
  // The image's own colours, matched to the palette, as --image matches them.
  const std::vector<authoring::Rgb> palette = builderPalette();
  authoring::RgbImage rgb{4, 4, std::vector<authoring::Rgb>(16, palette[9])};
  const JsonValue matched =
      valid(paint(R"({"library": "MINE.MOD", "name": "D1.mod", "level": "EDIT.PHD", "replace": true})",
                  authoring::encodePng(rgb).bytes, "rgb.png"),
            200, "add-texture");
  EXPECT_TRUE(matched["written"].boolean());
  EXPECT_NE(matched["matching"].string().find("matched by colour"), std::string::npos);
}

TEST_F(LibraryEditsTest, ANewLibraryGoesIntoTheFolderUnderItsNameAndNoNameLeadsOutOfIt) {
  const JsonValue made = valid(post("/api/cut-texture", cut("NEW.MOD", "X1.org", 2)), 200, "add-texture");
  EXPECT_TRUE(made["newFile"].boolean());
  EXPECT_TRUE(made["written"].boolean());
  EXPECT_EQ(folder_.readFile("NEW.MOD"), textureEntry("X1.org", rows(2)));

  const std::filesystem::path outside =
      folder_.path().parent_path() / (folder_.path().filename().string() + "-outside.mod");
  { std::ofstream(outside, std::ios::binary) << "A LIBRARY OF ANOTHER FOLDER"; }
  std::filesystem::create_symlink(outside, folder_.pathOf("OUT.MOD"));
  const std::string beside = folder_.path().filename().string();
  std::filesystem::create_symlink(folder_.path().parent_path() / (beside + "-nowhere.mod"), folder_.pathOf("GONE.MOD"));
  const std::filesystem::path levelLink = folder_.path().parent_path() / (beside + "-edit.phd");
  std::filesystem::create_symlink(folder_.pathOf("EDIT.PHD"), levelLink);
  folder_.makeDirectory("sub");
  const std::vector<std::string> before = folder_.listing();
  const ByteString level = folder_.readFile("EDIT.PHD");
  const struct {
    const char* what;
    std::string request;
  } refused[] = {
      {"a library above the folder", cut("../NEW2.MOD", "X1.org", 2)},
      {"a library in a folder inside", cut("sub/NEW2.MOD", "X1.org", 2)},
      {"a library named as a level is", cut("NEW2.PHD", "X1.org", 2)},
      {"a library with a drive", cut("C:NEW2.MOD", "X1.org", 2)},
      {"a hidden library", cut(".NEW2.MOD", "X1.org", 2)},
      {"a backslash", cut(R"(..\\NEW2.MOD)", "X1.org", 2)},
      {"a library linked out of the folder", cut("OUT.MOD", "X1.org", 2)},
      {"a link that leads nowhere", cut("GONE.MOD", "X1.org", 2)},
      {"an entry name with a blank", cut("NEW.MOD", "X 1.org", 2)},
      {"an entry name longer than a tag", cut("NEW.MOD", "ABCDEFGHI.org", 2)},
      {"no such object texture", cut("NEW.MOD", "X2.org", kTextures)},
      {"a level above the folder",
       R"({"library": "NEW.MOD", "name": "X3.org", "level": "../)" + beside + R"(-edit.phd", "objectTexture": 1})"},
      {"a level that is a library",
       R"({"library": "NEW.MOD", "name": "X3.org", "level": "user.mod", "objectTexture": 1})"},
      {"a field the edit does not take", cut("NEW.MOD", "X4.org", 1, R"(, "output": "/tmp/x.mod")")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const auto result = post("/api/cut-texture", c.request);
    valid(result, 400, "studio-error");
  }
  EXPECT_EQ(folder_.listing(), before);
  EXPECT_EQ(folder_.readFile("NEW.MOD"), textureEntry("X1.org", rows(2)));
  EXPECT_EQ(folder_.readFile("EDIT.PHD"), level);
  std::ifstream kept(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "A LIBRARY OF ANOTHER FOLDER");
  std::filesystem::remove(outside);
  std::filesystem::remove(levelLink);
}

TEST_F(LibraryEditsTest, RemovesAndRenamesEntriesWithTheCommandsRefusals) {
  const ByteString a1 = textureEntry("A1.org", {"abcd"}), a2 = textureEntry("A2.org", {"efgh"}),
                   a3 = textureEntry("A3.org", {"ijkl"});
  folder_.writeFile("MINE.MOD", a1 + a2 + a3);
  const JsonValue removed =
      valid(post("/api/remove-entry", R"({"library": "MINE.MOD", "name": "a1.ORG"})"), 200, "remove");
  EXPECT_EQ(removed["entriesLeft"].integer(), 2);
  EXPECT_EQ(folder_.readFile("MINE.MOD"), a2 + a3);
  const JsonValue renamed = valid(
      post("/api/rename-entry", R"({"library": "MINE.MOD", "oldName": "A2.org", "newName": "B2.org"})"), 200, "rename");
  EXPECT_TRUE(renamed["written"].boolean());
  const ByteString library = folder_.readFile("MINE.MOD");
  EXPECT_TRUE(plainEntry(library, "B2.org"));
  EXPECT_FALSE(plainEntry(library, "A2.org"));
  EXPECT_EQ(library.size(), (a2 + a3).size());
  for (const char* refused : {R"({"library": "MINE.MOD", "name": "Z9.org"})",
                              R"({"library": "NONE.MOD", "name": "A3.org"})", R"({"library": "MINE.MOD"})"}) {
    valid(post("/api/remove-entry", refused), 400, "studio-error");
  }
  for (const char* refused : {R"({"library": "MINE.MOD", "oldName": "B2.org", "newName": "A3.org"})",
                              R"({"library": "MINE.MOD", "oldName": "Z9.org", "newName": "Z8.org"})",
                              R"({"library": "MINE.MOD", "oldName": "A3.org", "newName": "TOO LONG.org"})"}) {
    valid(post("/api/rename-entry", refused), 400, "studio-error");
  }
  EXPECT_EQ(folder_.readFile("MINE.MOD"), library);
}

// "E12.org": put together with snprintf, as GCC 12's optimiser takes
// "E" + a number for an overlapping copy.
std::string entryName(char letter, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%d.org", letter, 10 + i);
  return name;
}

// Fifty edits of distinct names at once (adds, replaces, renames): the
// studio takes them one at a time, so the library holds every edit it took
// whole, and nothing of one it refused.
TEST_F(LibraryEditsTest, FiftyEditsSentAtOnceEachStandWholeOrAreRefused) {
  ByteString library;
  for (int i = 0; i < 15; ++i) {
    library += textureEntry(entryName('E', i), {"eeee", "eeee", "eeee", "eeee"});
    library += textureEntry(entryName('R', i), {"rrrr", "rrrr", "rrrr", "rrrr"});
  }
  folder_.writeFile("MINE.MOD", library);
  struct Edit {
    std::string path, request, name, oldName;
    int texture = -1;
  };
  std::vector<Edit> edits;
  for (int i = 0; i < 20; ++i) {
    const std::string name = entryName('N', i);
    edits.push_back({"/api/cut-texture", cut("MINE.MOD", name, 1 + i), name, "", 1 + i});
  }
  for (int i = 0; i < 15; ++i) {
    const std::string name = entryName('E', i);
    edits.push_back({"/api/cut-texture", cut("MINE.MOD", name, 1 + i, R"(, "replace": true)"), name, "", 1 + i});
    const std::string from = entryName('R', i), to = entryName('S', i);
    edits.push_back({"/api/rename-entry",
                     R"({"library": "MINE.MOD", "oldName": ")" + from + R"(", "newName": ")" + to + R"("})", to, from});
  }
  ASSERT_EQ(edits.size(), 50u);
  std::vector<std::future<httplib::Result>> sent;
  for (const Edit& edit : edits) {
    sent.push_back(std::async(std::launch::async, [this, &edit] { return post(edit.path, edit.request); }));
  }
  std::vector<bool> taken;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const httplib::Result result = sent[i].get();
    ASSERT_TRUE(result) << edits[i].request;
    ASSERT_TRUE(result->status == 200 || result->status == 400) << result->status << " " << result->body;
    taken.push_back(result->status == 200 && json(result)["written"].boolean());
  }
  const ByteString after = folder_.readFile("MINE.MOD");
  std::size_t entries = 30;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const Edit& edit = edits[i];
    SCOPED_TRACE(edit.request);
    if (edit.texture >= 0) {
      const auto block = textureBlock(after, edit.name);
      const bool added = edit.name[0] == 'N';
      entries += added && taken[i];
      if (taken[i]) {
        ASSERT_TRUE(block);
        EXPECT_EQ(ByteString(block->rows), joined(rows(edit.texture)));
      } else if (added) {
        EXPECT_FALSE(block);
      } else {
        ASSERT_TRUE(block);
        EXPECT_EQ(ByteString(block->rows), ByteString(16, 'e'));
      }
    } else {
      EXPECT_EQ(plainEntry(after, edit.name).has_value(), taken[i]);
      EXPECT_EQ(plainEntry(after, edit.oldName).has_value(), !taken[i]);
    }
  }
  // Every entry whole: 18 bytes of tag and length, 4 of header, 16 of rows.
  EXPECT_EQ(after.size(), 38 * entries);
  // Nothing is left beside the library: no new file, no lock.
  for (const std::string& name : folder_.listing()) EXPECT_NE(name.front(), '.') << name;
}

}  // namespace
}  // namespace greltix::test
