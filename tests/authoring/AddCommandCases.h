// SPDX-License-Identifier: MIT
#pragma once
/// The cases the process tests of add-texture and add-colour share: a
/// warning that stops the write unless forced (nothing written, the
/// library and the level as they were, then written with --force), a
/// refusal that writes nothing, and the levels they are run on.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {

// A Tomb Raider 1 level of one texture page of bytes that repeat nowhere.
inline ByteString randomLevel(unsigned seed) {
  std::mt19937 random(seed);
  BuiltLevel built = buildTr1Level({.texturePages = 1});
  for (std::size_t i = 8; i < 8 + 65536; ++i) built.bytes[i] = static_cast<char>(random());
  return built.bytes;
}

// The same with page bytes of 6-bit values, as a palette's colours are, for
// colour runs taken from it.
inline ByteString sixBitLevel(unsigned seed) {
  ByteString level = randomLevel(seed);
  for (std::size_t i = 8; i < 8 + 65536; ++i) level[i] = static_cast<char>(level[i] & 0x3F);
  return level;
}

struct WarningCase {
  const char* name;
  ByteString library;  ///< my.mod before the command; empty for none
  ByteString level;    ///< LEVEL.PHD
  std::vector<std::string> arguments;
  std::string warning;  ///< the warning that predicts what the author does not want
};

inline void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

/// Runs the case without --force and then with it.
inline void expectNothingWrittenUnlessForced(const WarningCase& c) {
  TempDir dir;
  if (!c.library.empty()) dir.writeFile("my.mod", c.library);
  dir.writeFile("LEVEL.PHD", c.level);
  dir.writeFile("eight.bin", "01234567");
  dir.writeFile("big.bin", ByteString(1200, '\x21'));
  dir.writeFile("wide.bin", ByteString("\x00\x3F\x10\x20\x40\xFF", 6));

  const ProcessResult refused = runLib(dir, c.arguments);
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardOutput, "");
  const std::string command = "greltix-lib " + c.arguments.front() + ": ";
  EXPECT_NE(refused.standardError.find(command + "warning: " + c.warning + "\n"), std::string::npos)
      << refused.standardError;
  EXPECT_NE(refused.standardError.find(command + "nothing was written: the warning above says that greltix would "
                                                 "not do what you want (--force writes it all the same)\n"),
            std::string::npos)
      << refused.standardError;
  if (c.library.empty()) {
    EXPECT_FALSE(dir.contains("my.mod")) << "the library was created";
  } else {
    EXPECT_TRUE(dir.readFile("my.mod") == c.library) << "the library was changed";
  }
  EXPECT_TRUE(dir.readFile("LEVEL.PHD") == c.level);

  std::vector<std::string> forced = c.arguments;
  forced.push_back("--force");
  const ProcessResult written = runLib(dir, forced);
  EXPECT_EQ(exitOf(written), 0) << written.standardError;
  EXPECT_NE(written.standardError.find(command + "warning: " + c.warning + "\n"), std::string::npos);
  EXPECT_NE(written.standardError.find(command + "--force: written all the same, despite the warning above\n"),
            std::string::npos)
      << written.standardError;
  const ByteString after = dir.readFile("my.mod");
  EXPECT_GT(after.size(), c.library.size());
  EXPECT_TRUE(after.substr(0, c.library.size()) == c.library) << "what was there before changed";
}

struct AddRefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitStatus;
  std::string message;  ///< standard error's first line, after "greltix-lib COMMAND: "
};

inline void PrintTo(const AddRefusalCase& c, std::ostream* out) { *out << c.name; }

/// Runs the case beside the sample's level and library, and holds it to writing nothing.
inline void expectNothingWritten(const AddRefusalCase& c) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  dir.writeFile("other.mod", colourEntry("color1.org", "rgb"));
  dir.writeFile("painted.png", greyPng(32, 24, ByteString(32 * 24, '\x07')));

  const std::vector<std::string> before = dir.listing();
  const ProcessResult refused = runLib(dir, c.arguments);
  EXPECT_EQ(exitOf(refused), c.exitStatus) << refused.standardError;
  EXPECT_EQ(refused.standardOutput, "");
  EXPECT_EQ(refused.standardError.substr(0, refused.standardError.find('\n')),
            "greltix-lib " + c.arguments.front() + ": " + c.message);
  EXPECT_TRUE(dir.readFile("user.mod") == readSample("user.mod")) << "the library changed";
  EXPECT_EQ(dir.listing(), before) << "a file was made";
}

const std::vector<std::string> kRectangle = {"--page", "0", "--x", "0", "--y", "0", "--width", "4", "--height", "4"};

inline std::vector<std::string> with(std::vector<std::string> words, const std::vector<std::string>& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

}  // namespace greltix::test
