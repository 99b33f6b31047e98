// SPDX-License-Identifier: MIT
#include "authoring/studio/ClientFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

// Runs clientNameRefusal over two tables, one of names it must accept and one of names it must
// refuse. An accepted name gives nullopt and a refused one gives a message, of which the second
// table holds a telling part. Both tests go through their whole table, naming the failing entry.
TEST(ClientFileNameTest, TakesPlainNamesOfTheFolderInAnyLetterCaseAndUtf8) {
  // The longest name a file system holds is one too.
  const std::vector<std::string> names = {"LEVEL1.PHD",
                                          "level1.phd",
                                          "user.mod",
                                          "my level.phd",
                                          "Niveau \xC3\xA9t\xC3\xA9.PHD",
                                          "a..b.PHD",
                                          "x",
                                          "LEVEL1.PHD.",
                                          std::string(251, 'a') + ".PHD"};
  // The last entry is 251 letters and a 4-byte extension, 255 bytes in all; the other table
  // refuses 256.
  for (const std::string& name : names) {
    EXPECT_EQ(clientNameRefusal(name), std::nullopt) << name;
  }
}

TEST(ClientFileNameTest, RefusesEveryNameThatCouldReachOutOfTheFolder) {
  // Where a name breaks several rules, the expected reason also fixes which one is reported:
  // "C:\TOMB\LEVEL1.PHD" is refused for its colon before its backslashes, and "../user.mod" for
  // its separator, not its leading dot. The name is a std::string because one entry contains a
  // zero byte, kept by passing its length of 15.
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {
      {"", "no file name"},
      {"..", "names a folder"},
      {".", "names a folder"},
      {"../user.mod", "separator"},
      {"..\\user.mod", "separator"},
      {"/etc/passwd", "separator"},
      {"sub/LEVEL1.PHD", "separator"},
      {"C:\\TOMB\\LEVEL1.PHD", "drive or a stream"},
      {"TOMB\\LEVEL1.PHD", "separator"},
      {"C:LEVEL1.PHD", "drive or a stream"},
      {"LEVEL1.PHD::$DATA", "drive or a stream"},
      {"%2e%2e%2fuser.mod", "percent-encoded twice"},
      {std::string("LEVEL1.PHD\0.png", 15), "control character"},
      {"LEVEL1.PHD\n", "control character"},
      {"LEVEL1\x7F.PHD", "control character"},
      {"\xC0\xAE\xC0\xAE\xC0\xAFuser.mod", "not valid UTF-8"},
      {"\xE0\x80\xAE.PHD", "not valid UTF-8"},
      {"\xED\xA0\x80.PHD", "not valid UTF-8"},
      {"\xFF.PHD", "not valid UTF-8"},
      {".hidden.PHD", "starts with a dot"},
      {std::string(256, 'a'), "longer than 255 bytes"},
  };
  for (const auto& c : cases) {
    const auto refusal = clientNameRefusal(c.name);
    // The message is dereferenced below, so a name wrongly accepted stops the test here.
    ASSERT_TRUE(refusal) << c.name;
    EXPECT_NE(refusal->find(c.reason), std::string::npos) << c.name << ": " << *refusal;
  }
}

}  // namespace
}  // namespace greltix::authoring
