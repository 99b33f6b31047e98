// SPDX-License-Identifier: MIT
// The contract of every file host, run against each host of this build: the
// same names find the same files, long and non-ASCII names and folders
// included, and the same failures end the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>
#include <variant>

#include "platform/BinaryFile.h"
#include "platform/Failure.h"
#include "platform/FileName.h"
#include "platform/HostFilesContract.h"

namespace greltix::test {
namespace {

// Holds each host from hostsUnderTest to the same expectations, in three groups: resolving a name,
// matching a pattern, and opening, writing and deleting through BinaryFile. A test makes its host,
// fills the directory, enters a folder if it needs one, and only then forms names, because both
// the typed bytes and the current directory come from the host. The first two groups cross the
// hosts with tables of cases; the third takes the host alone. Failures are compared as the code
// that ended the run, and work that raises nothing gives the code of a default RunEnd.
std::uint16_t failureOf(const std::function<void()>& step) { return endRaisedBy(step).value_or(RunEnd{}).failureCode; }

std::string hostLabel(const testing::TestParamInfo<HostMaker>& test) { return test.param.label; }

// Each test makes its host afresh, in a directory of its own.
class HostContract {
 protected:
  // Has to run before host, nameOf or addAll, which all go through the pointer set here.
  void makeHost(const HostMaker& maker) { under = maker.make(); }
  HostFiles& host() { return under->host(); }

  /// The name, typed by the user, as the name rules make it a full name.
  FullName nameOf(const std::string& typed, Wildcards wildcards = Wildcards::Refused) {
    // The host also serves as the source of drives and current directory, so a folder must be
    // entered before the name is formed. A refused name is reported as a test failure and gives an
    // empty FullName, and the test goes on.
    auto formed = formFullName(under->typed(typed), host(), wildcards);
    if (!std::holds_alternative<FullName>(formed)) {
      ADD_FAILURE() << "the name rules refused " << typed << " with " << std::get<std::uint16_t>(formed);
      return {};
    }
    return std::get<FullName>(formed);
  }
  /// Adds every entry; false when the host cannot hold one of them.
  bool addAll(const std::vector<std::string>& entries) {
    // Adds in the order given and stops at the first entry that fails, so a directory has to be
    // listed before what lies in it.
    return std::all_of(entries.begin(), entries.end(), [this](const std::string& e) { return under->add(e); });
  }

  std::unique_ptr<HostUnderTest> under;
};

// A table of cases, each run against each host.
template <typename Case>
class HostTable : public HostContract, public testing::TestWithParam<std::tuple<HostMaker, Case>> {
 protected:
  /// Makes the host of this run and gives its case.
  const Case& hostAndCase() {
    // The host must exist before the test touches the case's entries. The case returned is a
    // reference into the test's own parameter, which outlives the test body.
    makeHost(std::get<0>(this->GetParam()));
    return std::get<1>(this->GetParam());
  }
};

template <typename Case>
std::string hostAndCaseLabel(const testing::TestParamInfo<std::tuple<HostMaker, Case>>& test) {
  // The first label is made a string because two plain character pointers cannot be joined with +.
  return std::string(std::get<0>(test.param).label) + "_" + std::get<1>(test.param).label;
}

// One directory, the name typed and what must be found. The path is compared only for None and
// NotFound, so cases with another error leave it empty.
struct ResolveCase {
  const char* label;
  std::vector<std::string> entries;  // a trailing '/' makes a directory
  std::string folder;                // the current directory; "" for the test's own
  std::string typed;                 // the name as the user types it
  HostError error;
  std::string path;  // the entry found, or where to create it when NotFound
};

void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.label; }

using ResolveContract = HostTable<ResolveCase>;

TEST_P(ResolveContract, FindsEachLevelByTheFoldOfTheStoredNames) {
  const ResolveCase& c = hostAndCase();
  // A file system that ignores case cannot hold USER.MOD beside user.mod. Such a case says nothing
  // about the host, so it is skipped, not failed.
  if (!addAll(c.entries)) GTEST_SKIP() << "this file system cannot hold these names side by side";
  under->enter(c.folder);
  const Resolution found = host().resolve(nameOf(c.typed));
  EXPECT_EQ(found.error, c.error);
  if (c.error == HostError::None || c.error == HostError::NotFound) {
    // The table spells entries in UTF-8; pathOf turns them into the form in which this host hands
    // out paths.
    EXPECT_EQ(found.path, under->pathOf(c.path));
  }
}

using E = HostError;
// level1_backup.phd folds to LEVEL1_B.PHD, so LEVEL1.PHD stays free for the short file beside it.
// When no spelling is exact, the smallest by bytes wins: User.Mod, since 'U' sorts before 'u'. A
// missing file gets the cut name in the caller's case, LongFile.Tex, below directories as they are
// stored, as in Tomb/user.mod. In "a\.\x\..\b.dat" no x exists, which does no harm because ".."
// has removed it before the host looks.
const ResolveCase kResolveCases[] = {
    // Letter case.
    {"SameSpelling", {"user.mod"}, "", "user.mod", E::None, "user.mod"},
    {"StoredUpperCase", {"USER.MOD"}, "", "user.mod", E::None, "USER.MOD"},
    {"StoredMixedCase", {"User.Mod"}, "", "user.mod", E::None, "User.Mod"},
    {"UpperCaseNameFindsLowerCase", {"level1.phd"}, "", "LEVEL1.PHD", E::None, "level1.phd"},
    {"ExactSpellingWins", {"USER.MOD", "User.Mod", "user.mod"}, "", "User.Mod", E::None, "User.Mod"},
    {"OtherwiseTheSmallest", {"uSER.MOD", "user.MOD", "User.Mod"}, "", "USER.mod", E::None, "User.Mod"},
    // 8.3 names, and long names by their fold.
    {"EightThreeName", {"LEVEL1.PHD", "LEVEL2.PHD"}, "", "level2.phd", E::None, "LEVEL2.PHD"},
    {"TrailingBlankDropped", {"level1.phd"}, "", "LEVEL1.PHD ", E::None, "level1.phd"},
    {"LongNameAsStored", {"level1_backup.phd"}, "", "level1_backup.phd", E::None, "level1_backup.phd"},
    {"LongNameByItsFold", {"level1.phd", "level1_backup.phd"}, "", "LEVEL1_B.PHD", E::None, "level1_backup.phd"},
    {"ShortNameBesideALongOne", {"level1.phd", "level1_backup.phd"}, "", "LEVEL1.PHD", E::None, "level1.phd"},
    {"LongStoredName", {"LongFileName.Text"}, "", "longfile.tex", E::None, "LongFileName.Text"},
    {"LongGivenAndStoredName", {"LongFileName.Text"}, "", "LONGFILEXYZ.TEXT", E::None, "LongFileName.Text"},
    {"LongNameWithoutADot", {"ABCDEFGH.IJK"}, "", "abcdefghijk", E::None, "ABCDEFGH.IJK"},
    {"LongFolderName",
     {"TombRaiderData/", "TombRaiderData/level1.phd"},
     "",
     "TOMBRAIDERDATA\\LEVEL1.PHD",
     E::None,
     "TombRaiderData/level1.phd"},
    {"EntriesBreakingTheRulesMatchNothing",
     {"user.mod;1", "user.mod.bak", "user..mod"},
     "",
     "user.mod",
     E::NotFound,
     "user.mod"},
    {"AControlByteInAnEntryMatchesNothing", {"user.mod\x01"}, "", "user.mod", E::NotFound, "user.mod"},
    {"OtherFilesIgnored", {"user.mox", "userx.mod"}, "", "user.mod", E::NotFound, "user.mod"},
    // Non-ASCII names and folders.
    {"AccentedName", {"città.phd"}, "", "città.phd", E::None, "città.phd"},
    {"AccentedNameTypedInUpperCase", {"città.phd"}, "", "CITTà.PHD", E::None, "città.phd"},
    {"LongAccentedName", {"Università_Roma.phd"}, "", "universi.phd", E::None, "Università_Roma.phd"},
    {"AccentedFolder",
     {"Università/", "Università/level1.phd"},
     "",
     "università\\level1.phd",
     E::None,
     "Università/level1.phd"},
    {"FromACyrillicFolder", {"Игры/", "Игры/LEVEL1.PHD"}, "Игры", "level1.phd", E::None, "Игры/LEVEL1.PHD"},
    {"FromAnAccentedFolder",
     {"Università/", "Università/Level1.Phd"},
     "Università",
     "LEVEL1.PHD",
     E::None,
     "Università/Level1.Phd"},
    {"DeepBelowACyrillicFolder",
     {"Игры/", "Игры/Tomb/", "Игры/Tomb/data/", "Игры/Tomb/data/level1_backup.phd"},
     "Игры",
     "tomb\\data\\level1_b.phd",
     E::None,
     "Игры/Tomb/data/level1_backup.phd"},
    {"UpOutOfACyrillicFolder", {"Игры/", "user.mod"}, "Игры", "..\\user.mod", E::None, "user.mod"},
    {"MissingInACyrillicFolder", {"Игры/"}, "Игры", "user.mod", E::NotFound, "Игры/user.mod"},
    // Missing files and directories.
    {"MissingUnderTheCallersSpelling", {}, "", "user.mod", E::NotFound, "user.mod"},
    {"MissingUnderTheFoldedSpelling", {}, "", "LongFileName.Text", E::NotFound, "LongFile.Tex"},
    {"DirectoriesByTheirFold",
     {"Tomb/", "Tomb/DATA/", "Tomb/DATA/Level1.Phd"},
     "",
     "tomb\\data/level1.phd",
     E::None,
     "Tomb/DATA/Level1.Phd"},
    {"DotsAreResolved", {"a/", "a/b.dat"}, "", "a\\.\\x\\..\\b.dat", E::None, "a/b.dat"},
    {"MissingInAFoundDirectory", {"Tomb/"}, "", "TOMB\\user.mod", E::NotFound, "Tomb/user.mod"},
    {"MissingDirectory", {}, "", "nodir\\x.bin", E::PathNotFound, ""},
    {"FileWhereADirectoryShouldBe", {"data"}, "", "data\\x.bin", E::PathNotFound, ""},
    {"DirectoryIsFoundAsTheLastLevel", {"Data/"}, "", "data", E::None, "Data"},
};

// Combine runs each case on each host, so a new row in the table is at once a demand on all of
// them.
INSTANTIATE_TEST_SUITE_P(Table, ResolveContract,
                         testing::Combine(testing::ValuesIn(hostsUnderTest()), testing::ValuesIn(kResolveCases)),
                         hostAndCaseLabel<ResolveCase>);

struct MatchCase {
  const char* label;
  std::string pattern;
  std::vector<std::string> expected;  // sorted
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.label; }

using MatchContract = HostTable<MatchCase>;

// Fills the same directory for each pattern, then turns the host paths that come back into entry
// names, so that one expected list serves each host.
TEST_P(MatchContract, ListsOrdinaryFilesWhoseFoldMatches) {
  const MatchCase& c = hostAndCase();
  // Asserted because the expected lists count on the full set. The set includes traps: a directory
  // named like a text file, a name with a second dot and one with a leading dot, none of which
  // "*.*" may list.
  ASSERT_TRUE(addAll({"a.txt", "B.TXT", "c.dat", "readme", "LongName.Text", "sub.txt/", "x.txt.bak", ".hidden",
                      "user.mod", "città.txt", "Sub/", "Sub/in.txt"}));
  std::vector<std::string> all = under->listing();
  std::vector<std::string> got;
  for (const HostPath& path : host().match(nameOf(c.pattern, Wildcards::Allowed))) {
    // Looks for the listed entry whose host path equals the match; a match that fits no entry
    // fails the test.
    const auto entry =
        std::find_if(all.begin(), all.end(), [&](const std::string& e) { return under->pathOf(e) == path; });
    if (entry == all.end()) {
      ADD_FAILURE() << "matched a path that is no entry: " << path;
    } else {
      got.push_back(*entry);
    }
  }
  // The order of the matches is left open, so they are sorted here. The sort goes by bytes, so
  // upper case comes first, and expected lists must be written that way: B.TXT before a.txt.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, c.expected);
}

const MatchCase kMatchCases[] = {
    {"StarExtension", "*.txt", {"B.TXT", "a.txt", "città.txt"}},
    {"StarWithinTheExtension", "*.t*", {"B.TXT", "LongName.Text", "a.txt", "città.txt"}},
    {"StarAloneWantsNoExtension", "*", {"readme"}},
    {"StarDotStar", "*.*", {"B.TXT", "LongName.Text", "a.txt", "c.dat", "città.txt", "readme", "user.mod"}},
    {"QuestionMarkOneCharacter", "?.txt", {"B.TXT", "a.txt"}},
    {"QuestionMarkOrNoneAtTheEnd", "??.TXT", {"B.TXT", "a.txt"}},
    {"QuestionMarkInside", "r?adme", {"readme"}},
    {"QuestionMarkNotNoneInside", "?eadme.x", {}},
    {"StarEndsTheBase", "Long*xyz.tex", {"LongName.Text"}},
    {"StarAfterAccentedLetters", "citt*.txt", {"città.txt"}},
    {"InADirectory", "sub\\*.*", {"Sub/in.txt"}},
    {"WithoutWildcardsTheOneFileOpenWouldFind", "user.mod", {"user.mod"}},
    {"WithoutWildcardsInOtherCase", "b.txt", {"B.TXT"}},
    {"DirectoriesAreNotMatched", "sub.txt", {}},
    {"NoMatch", "none.*", {}},
    {"MissingDirectory", "nodir\\*.*", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, MatchContract,
                         testing::Combine(testing::ValuesIn(hostsUnderTest()), testing::ValuesIn(kMatchCases)),
                         hostAndCaseLabel<MatchCase>);

// The open-file table on each host, as a run uses it.
class OnDiskContract : public HostContract, public testing::TestWithParam<HostMaker> {
 protected:
  OnDiskContract() {
    makeHost(GetParam());
    files.emplace(host());
  }
  BinaryFile& table() { return *files; }

  // Optional because the table can be built only once the host exists. As a member of this class
  // it is destroyed before the host, which the base class owns.
  std::optional<BinaryFile> files;
};

INSTANTIATE_TEST_SUITE_P(Hosts, OnDiskContract, testing::ValuesIn(hostsUnderTest()), hostLabel);

TEST_P(OnDiskContract, AMissingLibraryIsCreatedUnderItsOwnSpellingAndOpenedTwice) {
  EXPECT_TRUE(table().openFile("user.mod", 2));
  // The first opening made the file; this one must find it, and the listing then shows a single
  // entry.
  EXPECT_TRUE(table().openFile("user.mod", 3));
  EXPECT_EQ(under->listing(), std::vector<std::string>{"user.mod"});
  EXPECT_EQ(table().fileLength(2), 0);
  // The file is empty, but nothing has been read yet, and atEnd still says no.
  EXPECT_FALSE(table().atEnd(3));
  table().closeAll();
}

TEST_P(OnDiskContract, TheLevelIsFoundWhateverTheCaseAndWrittenInPlace) {
  ASSERT_TRUE(addAll({"Tomb/", "Tomb/data/"}));
  ASSERT_TRUE(under->add("Tomb/data/LEVEL1.phd", "0123456789"));
  // The blank after the extension is dropped by the name rules, so the stored LEVEL1.phd is found.
  EXPECT_TRUE(table().openFile("tomb\\data\\level1.phd ", 1, BinaryFile::IfMissing::Skip));
  EXPECT_EQ(table().fileLength(1), 10);
  EXPECT_EQ(table().readBytes(1, 4), "0123");
  // Positions count from 1: writing "ab" at 3 replaces the characters 2 and 3 of 0123456789. The
  // next check reads the file while it is still open, so the write must have reached it by then.
  table().writeBytesAt(1, 3, "ab");
  EXPECT_EQ(under->read("Tomb/data/LEVEL1.phd"), "01ab456789");
  // Reading goes on behind the written bytes, at position 5. Only 6 of the 20 bytes asked for are
  // left; the short read is no failure, and atEnd then turns true.
  EXPECT_EQ(table().readBytes(1, 20), "456789");
  EXPECT_TRUE(table().atEnd(1));
  table().closeAll();
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"Tomb/", "Tomb/data/", "Tomb/data/LEVEL1.phd"}));
}

TEST_P(OnDiskContract, ALongNameIsOpenedByItsFoldAndNoShortOneIsMade) {
  ASSERT_TRUE(under->add("level1_backup.phd", "0123456789"));
  // The typed name and the stored one both fold to LEVEL1_B.PHD. The listing at the end shows that
  // no second file was made under that cut name.
  EXPECT_TRUE(table().openFile(under->typed("LEVEL1_BACKUP.PHD"), 1, BinaryFile::IfMissing::Skip));
  table().writeBytesAt(1, 1, "ab");
  table().closeAll();
  EXPECT_EQ(under->read("level1_backup.phd"), "ab23456789");
  EXPECT_EQ(under->listing(), std::vector<std::string>{"level1_backup.phd"});
}

TEST_P(OnDiskContract, ARunFromACyrillicFolderFindsTheLevelAndCreatesTheLibraryThere) {
  ASSERT_TRUE(under->add("Игры/"));
  ASSERT_TRUE(under->add("Игры/LEVEL1.PHD", "level"));
  // Comes before the openings, which start from the current directory.
  under->enter("Игры");
  EXPECT_TRUE(table().openFile(under->typed("level1.phd"), 1, BinaryFile::IfMissing::Skip));
  EXPECT_TRUE(table().openFile("user.mod", 2));
  EXPECT_EQ(table().readBytes(1, 10), "level");
  table().closeAll();
  // The listing still starts at the test's own directory after enter, so the new library shows up
  // with its folder in front.
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"Игры/", "Игры/LEVEL1.PHD", "Игры/user.mod"}));
}

TEST_P(OnDiskContract, AnAccentedNameIsFoundFromAnAccentedFolder) {
  ASSERT_TRUE(under->add("Università/"));
  ASSERT_TRUE(under->add("Università/città.phd", "level"));
  under->enter("Università");
  EXPECT_TRUE(table().openFile(under->typed("città.phd"), 1, BinaryFile::IfMissing::Skip));
  EXPECT_EQ(table().readBytes(1, 10), "level");
  table().closeAll();
}

TEST_P(OnDiskContract, SkipCreatesNothing) {
  // With Skip, a missing file is an ordinary false result, and the run does not end.
  EXPECT_FALSE(table().openFile("level1.phd", 1, BinaryFile::IfMissing::Skip));
  EXPECT_TRUE(under->listing().empty());
}

TEST_P(OnDiskContract, AMissingDirectoryEndsTheRunWith76) {
  // Without Skip a missing file would be created, but a missing directory never is. A file
  // standing where the directory should be, as below, gives the same code.
  EXPECT_EQ(failureOf([&] { table().openFile("nodir\\level1.phd", 1); }), failure::kPathNotFound);
  ASSERT_TRUE(under->add("data", "a file, not a directory"));
  EXPECT_EQ(failureOf([&] { table().openFile("data\\level1.phd", 1); }), failure::kPathNotFound);
  EXPECT_EQ(under->listing(), std::vector<std::string>{"data"});
}

TEST_P(OnDiskContract, ADirectoryAsNameEndsTheRunWith75) {
  ASSERT_TRUE(under->add("Sub/"));
  // Resolving finds a directory as a last level without error, as the table above shows, so the
  // refusal has to come when it is opened.
  EXPECT_EQ(failureOf([&] { table().openFile("sub", 1); }), failure::kPathAccessError);
}

TEST_P(OnDiskContract, ADriveThatDoesNotExistEndsTheRunWith68WhateverFollowsIt) {
  const std::optional<char> drive = under->missingDrive();
  if (!drive) GTEST_SKIP() << "every drive letter exists";
  // The drive is judged before the rest: ":\nodir\x.phd" must give 68 and not the 76 of a missing
  // directory.
  for (const char* rest : {":\\x.phd", ":x.phd", ":/x.phd", ":\\nodir\\x.phd", ":\\", ":"}) {
    // Tries the letter in both cases. The arithmetic holds only if missingDrive gives an
    // upper-case letter: 'Q' - 'A' + 'a' is 'q'.
    for (const char letter : {*drive, static_cast<char>(*drive - 'A' + 'a')}) {
      // The rest is made a ByteString first, since a char added to a plain character pointer would
      // only move the pointer.
      const ByteString name = letter + ByteString(rest);
      SCOPED_TRACE(name);
      EXPECT_EQ(failureOf([&] { table().openFile(name, 1); }), failure::kDeviceUnavailable);
    }
  }
  EXPECT_TRUE(under->listing().empty());
}

TEST_P(OnDiskContract, DeleteWithWildcardsRemovesEveryOrdinaryMatch) {
  ASSERT_TRUE(addAll({"a.tmp", "B.TMP", "longname.tmpx", "città.tmp", "keep.dat", "dir.tmp/"}));
  // longname.tmpx goes too, because its extension is cut to TMP; dir.tmp stays, because
  // directories are not matched.
  table().deleteFile("*.TMP");
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"dir.tmp/", "keep.dat"}));
}

TEST_P(OnDiskContract, DeleteRefusesANameWithoutMatchAndAFileThatIsOpenUnderAnySpelling) {
  ASSERT_TRUE(addAll({"a.tmp", "b.tmp"}));
  EXPECT_EQ(failureOf([&] { table().deleteFile("none.tmp"); }), failure::kFileNotFound);
  table().openFile("B.TMP", 1);
  // Opened as B.TMP and deleted as b.tmp: the open file must be recognized by the file itself, not
  // by the spelling.
  EXPECT_EQ(failureOf([&] { table().deleteFile("b.tmp"); }), failure::kFileAlreadyOpen);
  // Removed first so that "?.TMP" matches the open file alone; otherwise the outcome would depend
  // on which match was taken first.
  table().deleteFile("a.tmp");
  EXPECT_EQ(failureOf([&] { table().deleteFile("?.TMP"); }), failure::kFileAlreadyOpen);
  EXPECT_EQ(under->listing(), std::vector<std::string>{"b.tmp"});
  table().closeAll();
}

}  // namespace
}  // namespace greltix::test
