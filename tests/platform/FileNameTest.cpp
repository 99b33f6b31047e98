// SPDX-License-Identifier: MIT
#include "platform/FileName.h"

#include <gtest/gtest.h>

#include "platform/Failure.h"

namespace greltix {
namespace {

// One drive C: whose current directory is spelled as a host spells it, with a
// level that would break the name rules: it must be taken as it stands.
const std::vector<ByteString> kCurrent{"home", "Long Directory.name.x"};

// Knows its drive by the upper-case letter alone, so "c:user.mod" reaches the current directory
// only if the letter is folded before this class is asked.
class OneDrive : public DriveInfo {
 public:
  char currentDrive() const override { return 'C'; }
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override {
    // No current directory for another drive makes "d:x" fail with kDeviceUnavailable. "d:\x"
    // starts at the root and is accepted all the same.
    if (drive != 'C') return std::nullopt;
    return kCurrent;
  }
};

// One name and what must become of it. With a failure code, the fields from drive on are not
// looked at. Without one, hostBase is what is left of the current directory, and folded and
// spelled run in parallel, one entry for each given level, cut alike and differing only in letter
// case. For "a\..\..\b" the first ".." removes a, the second removes the last level of kCurrent,
// which leaves hostBase {"home"} and the one level B.
struct NameCase {
  std::string label;
  ByteString name;
  Wildcards wildcards = Wildcards::Refused;
  std::uint16_t failure = 0;  // 0: accepted
  char drive = 'C';
  std::vector<ByteString> hostBase;
  std::vector<ByteString> folded;
  std::vector<ByteString> spelled;
};

NameCase accepted(std::string label, ByteString name, std::vector<ByteString> hostBase, std::vector<ByteString> folded,
                  std::vector<ByteString> spelled, char drive = 'C', Wildcards wildcards = Wildcards::Refused) {
  // Filled by position, here and in refused, so a change to the field order of NameCase has to be
  // made in both.
  return {std::move(label),    std::move(name),   wildcards,         0, drive,
          std::move(hostBase), std::move(folded), std::move(spelled)};
}

// The drive and the empty lists are only fillers: the test returns once it has compared the
// failure code.
NameCase refused(std::string label, ByteString name, std::uint16_t failure, Wildcards wildcards = Wildcards::Refused) {
  return {std::move(label), std::move(name), wildcards, failure, 'C', {}, {}, {}};
}

// Ends each level with a separator so that a last level can be appended directly: 13 times
// "abcdefgh" gives 13 * 9 = 117 characters.
ByteString repeated(ByteView level, int times) {
  ByteString out;
  for (int i = 0; i < times; ++i) {
    out += level;
    out += '\\';
  }
  return out;
}

// Gives the fixed cases first, then adds those for the length limit and the reserved characters,
// which are computed. Some fixed cases pin the order of the checks: "d:a<b" fails for its drive,
// not for its character, and "a<b\..\c" is refused although ".." would remove the bad level. A
// level without a dot is split by position: LongDirectoryName keeps LongDire, and the next three
// characters, cto, become its extension.
std::vector<NameCase> nameCases() {
  std::vector<NameCase> cases{
      refused("Empty", "", failure::kBadFileNumber),
      accepted("RelativeStartsInTheCurrentDirectory", "user.mod", kCurrent, {"USER.MOD"}, {"user.mod"}),
      accepted("BackslashStartsAtTheRoot", "\\user.mod", {}, {"USER.MOD"}, {"user.mod"}),
      accepted("SlashStartsAtTheRoot", "/user.mod", {}, {"USER.MOD"}, {"user.mod"}),
      accepted("DriveWithoutRoot", "c:user.mod", kCurrent, {"USER.MOD"}, {"user.mod"}),
      accepted("TrailingBlankAfterExtension", "c:\\tomb\\data\\level1.phd ", {}, {"TOMB", "DATA", "LEVEL1.PHD"},
               {"tomb", "data", "level1.phd"}),
      accepted("BothSeparators", "c:/Tomb\\data/x.y", {}, {"TOMB", "DATA", "X.Y"}, {"Tomb", "data", "x.y"}),
      accepted("OtherDriveAtItsRoot", "d:\\x", {}, {"X"}, {"x"}, 'D'),
      accepted("DotIsDropped", ".\\a\\.\\b", kCurrent, {"A", "B"}, {"a", "b"}),
      accepted("DotDotRemovesAGivenLevel", "a\\..\\b", kCurrent, {"B"}, {"b"}),
      accepted("DotDotThenRemovesACurrentLevel", "a\\..\\..\\b", {"home"}, {"B"}, {"b"}),
      accepted("DotDotReachesTheRoot", "..\\..\\b", {}, {"B"}, {"b"}),
      accepted("DotDotBelowTheRoot", "\\a\\..\\b", {}, {"B"}, {"b"}),
      accepted("LongBaseIsCut", "LongFileName.txt", kCurrent, {"LONGFILE.TXT"}, {"LongFile.txt"}),
      accepted("LongExtensionIsCut", "a.Textfile", kCurrent, {"A.TEX"}, {"a.Tex"}),
      accepted("EightCharactersStay", "abcdefgh", kCurrent, {"ABCDEFGH"}, {"abcdefgh"}),
      accepted("NinthCharacterStartsTheExtension", "abcdefghi", kCurrent, {"ABCDEFGH.I"}, {"abcdefgh.i"}),
      accepted("NoDotLongerThanEleven", "abcdefghijkl", kCurrent, {"ABCDEFGH.IJK"}, {"abcdefgh.ijk"}),
      accepted("LongDirectoryLevel", "\\LongDirectoryName\\x", {}, {"LONGDIRE.CTO", "X"}, {"LongDire.cto", "x"}),
      accepted("TrailingDotIsDropped", "abc.", kCurrent, {"ABC"}, {"abc"}),
      accepted("BlanksAreOrdinary", " my file.t x", kCurrent, {" MY FILE.T X"}, {" my file.t x"}),
      accepted("OnlyAToZFold", "\x85t\xe9~.txt", kCurrent, {"\x85T\xe9~.TXT"}, {"\x85t\xe9~.txt"}),
      accepted("HighByteAndDeleteKept", "a\x7f\xff", kCurrent, {"A\x7f\xff"}, {"a\x7f\xff"}),
      accepted("TheCurrentDirectoryItself", "c:", kCurrent, {}, {}),
      accepted("TheRootItself", "\\", {}, {}, {}),
      accepted("StarForDeletion", "*.mod", kCurrent, {"*.MOD"}, {"*.mod"}, 'C', Wildcards::Allowed),
      accepted("QuestionMarkForDeletion", "user.mo?", kCurrent, {"USER.MO?"}, {"user.mo?"}, 'C', Wildcards::Allowed),
      refused("StarForOpening", "*.mod", failure::kBadFileName),
      refused("QuestionMarkForOpening", "user.mo?", failure::kBadFileName),
      refused("WildcardInADirectory", "*\\user.mod", failure::kBadFileName, Wildcards::Allowed),
      refused("SecondDot", "a.b.c", failure::kBadFileName),
      refused("LeadingDot", ".profile", failure::kBadFileName),
      refused("ThreeDots", "...", failure::kBadFileName),
      refused("DotAndBlank", ". ", failure::kBadFileName),
      refused("ColonInsideAName", "ab:c", failure::kBadFileName),
      refused("ColonFirst", ":x", failure::kBadFileName),
      refused("ColonAfterADigit", "1:x", failure::kBadFileName),
      refused("DoubleSeparator", "a\\\\b", failure::kBadFileName),
      refused("TrailingSeparator", "tomb\\", failure::kBadFileName),
      refused("AboveTheRootFromTheRoot", "\\..", failure::kBadFileName),
      refused("AboveTheRootFromTheCurrentDirectory", "..\\..\\..\\x", failure::kBadFileName),
      refused("ControlByte01", "a\x01", failure::kBadFileName),
      refused("ControlByte1F", "a\x1f.txt", failure::kBadFileName),
      refused("ControlByteInADirectory", "\\a\tb\\c", failure::kBadFileName),
      refused("BadCharacterInALevelThatDotDotRemoves", "a<b\\..\\c", failure::kBadFileName),
      refused("DriveThatDoesNotExist", "d:x", failure::kDeviceUnavailable),
      refused("DriveCheckedBeforeTheCharacters", "d:a<b", failure::kDeviceUnavailable),
  };

  // "C:\" and 13 levels of 8 make 119 characters; a last level of 9 or 10 then
  // lands on 129 or 130. The current directory does not count.
  const ByteString thirteen = repeated("abcdefgh", 13);
  const std::vector<ByteString> thirteenFolded(13, "ABCDEFGH");
  std::vector<ByteString> folded129 = thirteenFolded;
  // The count is 3 for the drive and root, 13 * 8 for the levels and 12 separators between them,
  // 119 in all; one more separator and these 9 characters reach 129, the longest name accepted.
  folded129.push_back("ABCDE.TXT");
  std::vector<ByteString> spelled129(13, "abcdefgh");
  spelled129.push_back("abcde.txt");
  cases.push_back(accepted("Exactly129", "\\" + thirteen + "abcde.txt", {}, folded129, spelled129));
  cases.push_back(accepted("Exactly129Relative", thirteen + "abcde.txt", kCurrent, folded129, spelled129));
  cases.push_back(refused("Over129", "\\" + thirteen + "abcdef.txt", failure::kBadFileName));
  // Nine levels of 17 characters fold to 12 each: 119 counted, 162 given.
  const std::vector<ByteString> nineFolded(9, "LONGDIRE.CTO");
  // Counted after the fold: 3 + 9 * 12 + 8 separators = 119. As given, the name has 9 * 17
  // characters, 8 separators and the leading one, 162, which would be refused if the limit applied
  // to the text before folding.
  const std::vector<ByteString> nineSpelled(9, "longdire.cto");
  ByteString nine = repeated("longdirectoryname", 9);
  // Drops the separator after the last level, since a name that ends in one is refused.
  nine.pop_back();
  cases.push_back(accepted("TheFoldIsCounted", "\\" + nine, {}, nineFolded, nineSpelled));

  const ByteView reserved = "\"+,:;<=>[]|";
  for (const char c : reserved) {
    // Puts the character third, as in "ab+c.txt", so that the colon is not taken for the mark
    // after a drive letter. The label carries the character's number, Reserved43 for '+', because
    // a test name cannot hold the character itself.
    cases.push_back(refused("Reserved" + std::to_string(static_cast<int>(c)), ByteString("ab") + c + "c.txt",
                            failure::kBadFileName));
  }
  return cases;
}

class FullNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(FullNameTest, FollowsTheNameRules) {
  const NameCase& c = GetParam();
  const auto formed = formFullName(c.name, OneDrive{}, c.wildcards);
  // A refused name must yield the code instead of a FullName, and has no levels to compare.
  if (c.failure != 0) {
    ASSERT_TRUE(std::holds_alternative<std::uint16_t>(formed));
    EXPECT_EQ(std::get<std::uint16_t>(formed), c.failure);
    return;
  }
  // The streamed message is evaluated only when the check fails, so its get is reached only when
  // the result holds a code.
  ASSERT_TRUE(std::holds_alternative<FullName>(formed)) << "failed with " << std::get<std::uint16_t>(formed);
  const FullName& full = std::get<FullName>(formed);
  EXPECT_EQ(full.drive, c.drive);
  EXPECT_EQ(full.hostBase, c.hostBase);
  std::vector<ByteString> folded;
  std::vector<ByteString> spelled;
  // Takes the levels apart into two lists, in order, to match the way the table gives them.
  for (const NameLevel& level : full.levels) {
    folded.push_back(level.folded);
    spelled.push_back(level.spelling);
  }
  EXPECT_EQ(folded, c.folded);
  EXPECT_EQ(spelled, c.spelled);
}

// The labels become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, FullNameTest, testing::ValuesIn(nameCases()),
                         [](const testing::TestParamInfo<NameCase>& test) { return test.param.label; });

TEST(FullNameText, IsTheDriveAndTheGivenLevelsWithoutTheCurrentDirectory) {
  const auto formed = formFullName("c:\\tomb\\data\\level1.phd ", OneDrive{}, Wildcards::Refused);
  ASSERT_TRUE(std::holds_alternative<FullName>(formed));
  EXPECT_EQ(std::get<FullName>(formed).text(), "C:\\TOMB\\DATA\\LEVEL1.PHD");

  // The levels of kCurrent lie between the drive and the file here, yet the text leaves them out;
  // it does not tell where a relative name really points.
  const auto relative = formFullName("user.mod", OneDrive{}, Wildcards::Refused);
  ASSERT_TRUE(std::holds_alternative<FullName>(relative));
  EXPECT_EQ(std::get<FullName>(relative).text(), "C:\\USER.MOD");

  // With no levels, the text still keeps the root's separator after the drive.
  EXPECT_EQ(FullName{}.text(), "C:\\");
}

// A case for one level by itself. An expected nullopt means that the level has no fold, so a
// directory entry of that name can match no name asked for.
struct FoldCase {
  const char* label;
  ByteString level;
  bool upperCase;
  std::optional<ByteString> expected;
};

class FoldLevelTest : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldLevelTest, FoldsHostEntriesAsGivenLevels) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(foldLevel(c.level, c.upperCase, Wildcards::Refused), c.expected);
}

// Characters beyond the cut are checked too: cutting "user.mod;1" to three extension characters
// first would make it USER.MOD, and the entry would pass for user.mod. "." and ".." have no fold
// either, although in a full name they are accepted and drop or remove a level.
INSTANTIATE_TEST_SUITE_P(
    Table, FoldLevelTest,
    testing::Values(FoldCase{"Upper", "User.Mod", true, "USER.MOD"},
                    FoldCase{"KeepsTheCase", "User.Mod", false, "User.Mod"},
                    FoldCase{"LongName", "LongFileName.Text", true, "LONGFILE.TEX"},
                    FoldCase{"LongNameKeepingTheCase", "LongFileName.Text", false, "LongFile.Tex"},
                    FoldCase{"Dot", ".", true, std::nullopt}, FoldCase{"DotDot", "..", true, std::nullopt},
                    FoldCase{"Hidden", ".user.mod", true, std::nullopt}, FoldCase{"Empty", "", true, std::nullopt},
                    FoldCase{"ReservedAfterTheThirdExtensionCharacter", "user.mod;1", true, std::nullopt},
                    FoldCase{"ControlAfterTheThirdExtensionCharacter", "user.mod\x01", true, std::nullopt},
                    FoldCase{"SecondDotAfterTheExtension", "user.mod.bak", true, std::nullopt},
                    FoldCase{"Wildcard", "user.*", true, std::nullopt},
                    FoldCase{"Backslash", "a\\b", true, std::nullopt}),
    [](const testing::TestParamInfo<FoldCase>& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace greltix
