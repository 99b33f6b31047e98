// SPDX-License-Identifier: MIT
// revert's work on files: the output is written only when the level is
// given back, its inputs are only read, and what it cannot work on is
// refused.

#include "authoring/tasks/RevertTask.h"

#include <gtest/gtest.h>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "run/CopyRun.h"
#include "support/LibraryBytes.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

// Eight header bytes and eight rows of 256, 2056 bytes in all. Neighbouring bytes differ by 18 to
// 20 modulo 256, so a run of equal bytes such as "!!!" cannot occur in the unpatched level.
ByteString level() {
  ByteString bytes(8 + 256 * 8, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 / 7 + i / 256);
  return bytes;
}

// D1 only: greltix stops at D2, whose entries are missing.
ByteString library() {
  // The .org bytes are cut from the level itself, at offset 268 (second row, fifth column: 152,
  // 171, 189), so the search for D1 finds them. The .mod has the same width of three bytes.
  return textureEntry("D1.org", {level().substr(8 + 256 + 4, 3)}) + textureEntry("D1.mod", {"!!!"});
}

authoring::RevertRequest request(const std::string& level, std::optional<std::string> library,
                                 const std::string& output) {
  return {level, std::move(library), output, ModificationSetId::Parziale, {}};
}

TEST(RevertTask, WritesTheLevelBackOnlyWhenGreltixGivesItAgain) {
  WorkingDirectory dir;
  // Running the set on a copy gives a level with D1 replaced, which is the one item the revert can
  // take back.
  const ByteString patched = runSetOnCopy(ModificationSetId::Parziale, level(), library()).level.bytes();
  dir.writeFile("PATCHED.PHD", patched);
  dir.writeFile("LEVEL.PHD", level());
  dir.writeFile("user.mod", library());
  const auto host = makeWholeFiles();
  authoring::Warnings warnings;
  // No library is named here, so the revert has to find user.mod in the directory by itself.
  const authoring::RevertResult back =
      authoring::revertLevel(request("PATCHED.PHD", std::nullopt, "BACK.PHD"), *host, warnings);
  EXPECT_TRUE(back.written);
  EXPECT_EQ(back.level, "PATCHED.PHD");
  EXPECT_EQ(back.output, "BACK.PHD");
  EXPECT_EQ(back.reversion.takenBack(), 1);
  EXPECT_EQ(dir.readFile("BACK.PHD"), level());
  EXPECT_EQ(dir.readFile("PATCHED.PHD"), patched);

  // This level still holds D1's original bytes and no "!!!", so there is nothing to take back.
  const authoring::RevertResult none =
      authoring::revertLevel(request("LEVEL.PHD", "user.mod", "NONE.PHD"), *host, warnings);
  EXPECT_FALSE(none.written);
  EXPECT_EQ(none.reversion.outcome, authoring::Reversion::Outcome::NotApplied);
  EXPECT_FALSE(dir.contains("NONE.PHD"));
}

TEST(RevertTask, RefusesWhatItCannotWorkOn) {
  WorkingDirectory dir;
  dir.writeFile("EMPTY.PHD", "");
  dir.writeFile("LEVEL.PHD", level());
  dir.writeFile("user.mod", library());
  dir.writeFile("notes.txt", "not a library at all");
  const auto host = makeWholeFiles();
  authoring::Warnings warnings;
  EXPECT_THROW(authoring::revertLevel(request("EMPTY.PHD", std::nullopt, "BACK.PHD"), *host, warnings),
               authoring::ToolError);
  EXPECT_THROW(authoring::revertLevel(request("LEVEL.PHD", "notes.txt", "BACK.PHD"), *host, warnings),
               authoring::ToolError);
  EXPECT_THROW(authoring::revertLevel(request("LEVEL.PHD", "missing.mod", "BACK.PHD"), *host, warnings),
               authoring::ToolError);
  // The output name differs from the input's only in letter case, so writing it would replace the
  // level being read.
  EXPECT_THROW(authoring::revertLevel(request("LEVEL.PHD", std::nullopt, "level.phd"), *host, warnings),
               authoring::Refusal);
  // The first three requests share this output name, so one check covers them all.
  EXPECT_FALSE(dir.contains("BACK.PHD"));
  EXPECT_EQ(dir.readFile("LEVEL.PHD"), level());
}

}  // namespace
}  // namespace greltix::test
