// SPDX-License-Identifier: MIT
// greltix-lib's command line: the help of every command, usage errors with
// exit status 2 and the command's usage line, and errors about files that
// say which file and which position, with exit status 1.

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"

namespace greltix::test {
namespace {

// Runs the tool as a process in a folder holding two sample files and compares exit status,
// standard output and standard error with exact texts. Help and version have tests of their own;
// wrong command lines and file errors are tables of cases, each run through one parameterised test
// whose fixture derives from ToolCommandLineTest. Those tests end by listing the folder, so a
// command that fails must also leave no file behind. The commands listed here are the ones whose
// help is checked.
const std::vector<std::string> kCommands{"list",       "check",  "preview",      "add-texture",
                                         "add-colour", "export", "export-entry", "info"};

// gtest builds a new fixture for each test and each table row, so every run starts with exactly
// these two files. The listing checks rely on that: a file added in SetUp must be added to each
// expected listing too.
class ToolCommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
    dir.writeFile("user.mod", readSample("user.mod"));
  }
  TempDir dir;
};

TEST_F(ToolCommandLineTest, EveryCommandHasItsHelp) {
  const ProcessResult overview = runLib(dir, {"--help"});
  EXPECT_EQ(exitOf(overview), 0);
  for (const std::string& command : kCommands) {
    SCOPED_TRACE(command);
    // The blanks around the name matter: the line of export-entry cannot pass for that of export,
    // nor can a mention in the middle of a sentence.
    EXPECT_NE(overview.standardOutput.find("\n  " + command + " "), std::string::npos);
    const ProcessResult help = runLib(dir, {command, "--help"});
    EXPECT_EQ(exitOf(help), 0);
    EXPECT_EQ(help.standardOutput.rfind("usage: greltix-lib " + command + " ", 0), 0u) << help.standardOutput;
    // A floor on the length, so that a usage line alone does not pass as help.
    EXPECT_GT(help.standardOutput.size(), 300u);
    // --help wins over anything else on the line, and "help COMMAND" says the same.
    EXPECT_EQ(runLib(dir, {command, "--bogus", "-h"}).standardOutput, help.standardOutput);
    EXPECT_EQ(runLib(dir, {"help", command}).standardOutput, help.standardOutput);
  }
  const ProcessResult none = runLib(dir, {});
  EXPECT_EQ(exitOf(none), 2);
  // Without a command the overview is the same text as for --help, but it goes to the standard
  // error and the status is 2.
  EXPECT_EQ(none.standardError, overview.standardOutput);
}

TEST_F(ToolCommandLineTest, VersionIsTheProjectsOnOneLine) {
  const ProcessResult version = runLib(dir, {"--version"});
  EXPECT_EQ(exitOf(version), 0);
  EXPECT_EQ(version.standardOutput, std::string("greltix-lib ") + GRELTIX_VERSION + "\n");
  EXPECT_EQ(version.standardError, "");
  // regex_match needs the whole string to fit, so three numbers joined by dots pass, while a
  // suffix as in 1.2.3-rc would not.
  EXPECT_TRUE(std::regex_match(std::string(GRELTIX_VERSION), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
      << GRELTIX_VERSION;
  EXPECT_NE(runLib(dir, {"--help"}).standardOutput.find("\n       greltix-lib --version "), std::string::npos);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "user.mod"}));
}

// --help before "--" wins over whatever else the line holds, the version
// included; -V is --version.
TEST_F(ToolCommandLineTest, HelpWinsAndDashVIsTheVersion) {
  // The expected texts are taken from the tool itself, so this test is about which text wins, not
  // about its wording; the tests above hold the wording.
  const std::string overview = runLib(dir, {"--help"}).standardOutput;
  const std::string version = std::string("greltix-lib ") + GRELTIX_VERSION + "\n";
  const std::string listHelp = runLib(dir, {"list", "--help"}).standardOutput;
  // After "--" the word --help is no option any more, so that row gives the version. An unknown
  // command with --help gives the overview and status 0, where the same command alone is a usage
  // error.
  const struct {
    std::vector<std::string> arguments;
    // A reference to one of the three strings above, which must therefore outlive the table.
    const std::string& output;
  } cases[] = {
      {{"-V"}, version},
      {{"--version", "--help"}, overview},
      {{"-V", "-h"}, overview},
      {{"--version", "--", "--help"}, version},
      {{"frobnicate", "--help"}, overview},
      {{"help", "list", "--version"}, listHelp},
      {{"list", "-V", "--help"}, listHelp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describeCommand("greltix-lib", c.arguments));
    const ProcessResult result = runLib(dir, c.arguments);
    EXPECT_EQ(exitOf(result), 0);
    EXPECT_EQ(result.standardOutput, c.output);
    EXPECT_EQ(result.standardError, "");
  }
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "user.mod"}));
}

// One wrong command line. The arguments must not be empty, since the test reads the first as the
// command, and the message is written without its newline, which the test adds.
struct UsageCase {
  std::vector<std::string> arguments;
  std::string message;  ///< the first line on the standard error
};

// gtest finds this by the argument's type, in the namespace of UsageCase, and shows a failing case
// as its command line instead of as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << describeCommand("greltix-lib", c.arguments); }

// Takes the sample files from the first base and GetParam from the second, which is what TEST_P
// needs.
class ToolUsageErrorTest : public ToolCommandLineTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(ToolUsageErrorTest, SaysWhatIsWrongWithStatusTwo) {
  const UsageCase& c = GetParam();
  const ProcessResult result = runLib(dir, c.arguments);
  EXPECT_EQ(exitOf(result), 2);
  EXPECT_EQ(result.standardOutput, "");
  const std::string& err = result.standardError;
  // Cuts out the first line with its newline. Without any newline find gives npos, npos + 1 wraps
  // to 0 and the cut is empty, so the comparison fails as it should.
  EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.message + "\n");
  // An unknown command has no usage line of its own, so only its message is checked.
  if (c.arguments.front() != "frobnicate") {
    EXPECT_NE(err.find("\nusage: greltix-lib " + c.arguments.front() + " "), std::string::npos) << err;
  }
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "user.mod"})) << "a usage error wrote a file";
}

// Many rows name files that are not in the folder, such as u.mod or a.png, and still expect the
// usage error: the command line is judged before the files are. The range rows sit at or near the
// edge: --x 250 with --width 8 would reach column 257, --y 250 with --height 7 row 256, and
// palette index 250 with 7 colours index 256, each past 255. 0xfe with 0X3 gives 254 to 256 and is
// reported in decimal. The most that --count allows is 1000 with --position, but 256 with
// --palette-index.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ToolUsageErrorTest,
    testing::Values(
        UsageCase{{"frobnicate"}, "greltix-lib: unknown command \"frobnicate\""},
        UsageCase{{"list", "a.mod", "b.mod"}, "greltix-lib list: unexpected argument \"b.mod\""},
        UsageCase{{"list", "--all"}, "greltix-lib list: unknown option --all"},
        UsageCase{{"check", "/T", "/p"}, "greltix-lib check: give one set option at most, not /T and /p"},
        UsageCase{{"preview"}, "greltix-lib preview: the level file is needed"},
        UsageCase{{"preview", "LEVEL1.PHD", "--save"}, "greltix-lib preview: --save needs a value"},
        UsageCase{{"check", "/X"},
                  "greltix-lib check: unknown option /X; the set options are /T, /P, /S, /L, /G (Totale, Parziale, "
                  "Sotto, Lunghi, Gym)"},
        UsageCase{{"preview", "LEVEL1.PHD", "/Q"},
                  "greltix-lib preview: unknown option /Q; the set options are /T, /P, /S, /L, /G (Totale, Parziale, "
                  "Sotto, Lunghi, Gym)"},
        UsageCase{{"add-texture", "u.mod", "D1.org"},
                  "greltix-lib add-texture: give either --from LEVEL or --image FILE.png"},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--image", "a.png", "--page", "1"},
                  "greltix-lib add-texture: --page goes with --from only"},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--from", "LEVEL1.PHD", "--page", "one"},
                  "greltix-lib add-texture: --page needs a whole number, not \"one\""},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "250", "--y", "0",
                   "--width", "8", "--height", "1"},
                  "greltix-lib add-texture: --x 250 and --width 8 leave the page, which has columns 0 to 255"},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0",
                   "--width", "8", "--height", "300"},
                  "greltix-lib add-texture: --height 300 is out of range: it must lie between 1 and 256"},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--from", "LEVEL1.PHD", "--level", "LEVEL1.PHD"},
                  "greltix-lib add-texture: --level goes with --image only"},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "250",
                   "--width", "8", "--height", "7"},
                  "greltix-lib add-texture: --y 250 and --height 7 leave the page, which has rows 0 to 255"},
        UsageCase{{"add-texture", "u.mod", "colour1234.org", "--image", "a.png"},
                  "greltix-lib add-texture: the entry name \"colour1234.org\" has 14 bytes; a library holds at "
                  "most 12 (it would be cut to \"colour1234.o\")"},
        UsageCase{{"add-texture", "u.mod", "D 1.org", "--image", "a.png"},
                  "greltix-lib add-texture: the entry name \"D 1.org\" may hold only printable ASCII, without "
                  "blanks, \"<\" and \">\""},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "1", "--count", "1001"},
                  "greltix-lib add-colour: --count 1001 is out of range: it must lie between 1 and 1000"},
        // Too large to hold, but a number all the same.
        UsageCase{{"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "1", "--count",
                   "99999999999999999999999"},
                  "greltix-lib add-colour: --count 99999999999999999999999 is out of range: it must lie between 1 "
                  "and 1000"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index",
                   "-0xFFFFFFFFFFFFFFFFFF", "--count", "1"},
                  "greltix-lib add-colour: --palette-index -0xFFFFFFFFFFFFFFFFFF is out of range: it must lie "
                  "between 0 and 255"},
        // Hex digits in either case.
        UsageCase{
            {"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index", "0xfe", "--count", "0X3"},
            "greltix-lib add-colour: --palette-index 254 and --count 3 leave the palette, which has colours 0 "
            "to 255"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--bytes", "b.bin", "--force", "--force"},
                  "greltix-lib add-colour: --force is given twice"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "1", "--count",
                   "99999999999999999999x"},
                  "greltix-lib add-colour: --count needs a whole number, not \"99999999999999999999x\""},
        UsageCase{{"export", "LEVEL1.PHD", "p.png"}, "greltix-lib export: give either --page P or --object-texture I"},
        UsageCase{{"export-entry", "user.mod", "D1.org", "d1.png", "--palette", "5"},
                  "greltix-lib export-entry: --palette N needs --level LEVEL, the level whose bytes it points at"},
        UsageCase{{"add-texture", "u.mod", "D1.mod", "--image", "a.png", "--palette", "5"},
                  "greltix-lib add-texture: --palette N needs --level LEVEL, the level whose bytes it points at"},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--from", "LEVEL1.PHD", "--nearest"},
                  "greltix-lib add-texture: --nearest goes with --image only"},
        UsageCase{{"add-texture", "u.mod", "D1.org", "--from", "LEVEL1.PHD", "--like", "D1.org"},
                  "greltix-lib add-texture: --like goes with --image only"},
        UsageCase{
            {"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index", "256", "--count", "1"},
            "greltix-lib add-colour: --palette-index 256 is out of range: it must lie between 0 and 255"},
        UsageCase{
            {"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index", "250", "--count", "7"},
            "greltix-lib add-colour: --palette-index 250 and --count 7 leave the palette, which has colours 0 "
            "to 255"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index", "0", "--count", "0"},
                  "greltix-lib add-colour: --count 0 is out of range: it must lie between 1 and 256"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index", "3"},
                  "greltix-lib add-colour: --palette-index I and --count K go together"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--palette-index", "3", "--position",
                   "9", "--count", "3"},
                  "greltix-lib add-colour: with --from, give either --position N or --palette-index I"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--colours", "c.txt", "--bytes", "b.bin"},
                  "greltix-lib add-colour: give one of --from LEVEL, --colours FILE or --bytes FILE"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--colours", "c.txt", "--position", "9"},
                  "greltix-lib add-colour: --position goes with --from only"},
        UsageCase{{"add-colour", "u.mod", "color1.org", "--bytes", "b.bin", "--count", "9"},
                  "greltix-lib add-colour: --count goes with --from or --colours only"}));

// One command line that is well formed but meets a file it cannot use. The message includes its
// final newline, for here the whole standard error is compared.
struct FileErrorCase {
  std::vector<std::string> arguments;
  std::string message;  ///< the whole standard error
};

// gtest chooses by type, so this second case type needs an overload of its own.
void PrintTo(const FileErrorCase& c, std::ostream* out) { *out << describeCommand("greltix-lib", c.arguments); }

// A class apart from ToolUsageErrorTest, because its parameter type differs and a TEST_P suite
// takes its cases by the fixture's name.
class ToolFileErrorTest : public ToolCommandLineTest, public testing::WithParamInterface<FileErrorCase> {};

TEST_P(ToolFileErrorTest, SaysWhichFileAndWhereWithStatusOne) {
  const ProcessResult result = runLib(dir, GetParam().arguments);
  EXPECT_EQ(exitOf(result), 1);
  // Equality with the whole text also rules out a usage line after the message: that belongs to
  // status 2.
  EXPECT_EQ(result.standardError, GetParam().message);
  EXPECT_EQ(result.standardOutput, "");
  // Several rows name an output, such as p.png or u.mod; the listing shows that it was not
  // created, not even empty.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "user.mod"})) << "a failed command wrote a file";
}

// Positions count from 1: the page count follows the four bytes of the version word and so stands
// at 5. The sample's last byte is at 542270, and the rows work from there. A palette of 768 bytes
// at 541504 would end at 542271, one too far, so 767 are there; 100 bytes from 542200 would end at
// 542299, and 71 are there. Position 542271 itself is the first beyond the end. At 540962 the file
// is long enough, but the value 240 is above 63, the highest a palette byte may hold.
INSTANTIATE_TEST_SUITE_P(
    Files, ToolFileErrorTest,
    testing::Values(
        FileErrorCase{{"preview", "LEVEL2.PHD"}, "greltix-lib preview: LEVEL2.PHD: no such file\n"},
        FileErrorCase{{"check", "."}, "greltix-lib check: .: is a directory, not a file\n"},
        FileErrorCase{{"export", "LEVEL1.PHD", "--page", "8", "p.png"},
                      "greltix-lib export: LEVEL1.PHD: page 8 does not exist: its header (position 5) announces 8 "
                      "texture pages, 0 to 7\n"},
        FileErrorCase{{"export", "LEVEL1.PHD", "--page", "0", "p.png", "--palette", "540962"},
                      "greltix-lib export: LEVEL1.PHD: position 540962 holds 240, not a 6-bit value (0 to 63): the "
                      "palette at 540962 cannot begin there\n"},
        FileErrorCase{{"export", "LEVEL1.PHD", "--page", "0", "p.png", "--palette", "541504"},
                      "greltix-lib export: LEVEL1.PHD: positions 541504 to 542271 run past the end of the file, "
                      "whose last byte is at position 542270: it holds only 767 of these 768 bytes\n"},
        FileErrorCase{{"export", "LEVEL1.PHD", "--page", "0", "p.png", "--palette", "542271"},
                      "greltix-lib export: LEVEL1.PHD: position 542271 lies beyond the end of the file, whose last "
                      "byte is at position 542270\n"},
        FileErrorCase{
            {"add-colour", "u.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "542200", "--count", "100"},
            "greltix-lib add-colour: LEVEL1.PHD: positions 542200 to 542299 run past the end of the file, "
            "whose last byte is at position 542270: it holds only 71 of these 100 bytes\n"},
        FileErrorCase{{"list", "LEVEL1.PHD"},
                      "greltix-lib list: LEVEL1.PHD is not a patch library: it starts like a Tomb Raider level, with "
                      "the version word 0x00000020\n"},
        FileErrorCase{{"preview", "A+B.PHD"},
                      "greltix-lib preview: A+B.PHD: greltix cannot open a file of this name (failure 64 \"Nome del "
                      "file errato\")\n"},
        FileErrorCase{{"preview", "data\\LEVEL1.PHD"},
                      "greltix-lib preview: data\\LEVEL1.PHD: a directory of its path does not exist\n"},
        // The output is checked before the work: nothing is printed first.
        FileErrorCase{
            {"preview", "LEVEL1.PHD", "--save", "no/such/dir/x.PHD"},
            "greltix-lib preview: cannot write the copy to no/such/dir/x.PHD: its directory does not exist\n"},
        FileErrorCase{{"export", "LEVEL1.PHD", "--page", "0", "."},
                      "greltix-lib export: cannot write the image to .: it is a directory\n"},
        FileErrorCase{{"export-entry", "user.mod", "Q9.org", "q.png"},
                      "greltix-lib export-entry: Q9.org is not in user.mod\n"},
        // A name's bytes outside printable ASCII, and the backslash that escapes them, are shown escaped.
        FileErrorCase{{"export-entry", "user.mod", "Q\x1F\x7F ~\\.org", "q.png"},
                      "greltix-lib export-entry: Q\\x1F\\x7F ~\\x5C.org is not in user.mod\n"},
        FileErrorCase{{"export-entry", "user.mod", "color1.org", "c.png"},
                      "greltix-lib export-entry: the built-in sets use \"color1.org\" as a colour entry, which is no "
                      "image\n"}));

}  // namespace
}  // namespace greltix::test
