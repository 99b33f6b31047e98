// SPDX-License-Identifier: MIT
// greltix-lib and its standard streams: an image or a copy named "-" is
// written to standard output, byte for byte what the file would hold, with
// the report on standard error; "--" ends the options; a write to standard
// output or standard error that fails ends the run with status 1 and, where
// standard error still works, says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"

namespace greltix::test {
namespace {

const std::vector<std::string> kSampleListing{"LEVEL1.PHD", "user.mod"};

class StandardStreamsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
    dir.writeFile("user.mod", readSample("user.mod"));
  }

  // greltix-lib with one of its streams sent to a file by the shell, the other captured.
  ProcessResult runRedirected(const std::string& redirection, const std::vector<std::string>& arguments) {
    ProcessRequest request;
    request.program = "/bin/sh";
    request.arguments = {"-c", "exec \"$0\" \"$@\" " + redirection, GRELTIX_LIB_BINARY};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.workingDirectory = dir.path();
    ProcessResult result = runProcess(request);
    EXPECT_EQ(result.terminatingSignal, 0);
    EXPECT_EQ(result.standardError.find("Sanitizer"), std::string::npos) << result.standardError;
    return result;
  }

  TempDir dir;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "\"" << from << "\" is not in:\n" << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct DashCase {
  std::vector<std::string> toFile;    ///< writes the output to the file "out"
  std::vector<std::string> toStream;  ///< the same command with "-" for it
  std::string saidForFile;            ///< how the report names the file...
  std::string saidForStream;          ///< ... and standard output
};

void PrintTo(const DashCase& c, std::ostream* out) { *out << describeCommand("greltix-lib", c.toStream); }

class DashOutputTest : public StandardStreamsTest, public testing::WithParamInterface<DashCase> {};

TEST_P(DashOutputTest, GoesToStandardOutputWithTheReportOnStandardError) {
  const DashCase& c = GetParam();
  const ProcessResult toFile = runLib(dir, c.toFile);
  ASSERT_EQ(exitOf(toFile), 0) << toFile.standardError;
  const ByteString written = dir.readFile("out");
  std::filesystem::remove(dir.pathOf("out"));

  const ProcessResult toStream = runLib(dir, c.toStream);
  EXPECT_EQ(exitOf(toStream), 0) << toStream.standardError;
  EXPECT_EQ(toStream.standardOutput, written) << "standard output is not the bytes of the file";
  // The report is the one the file run prints, on standard error, after the warnings of both runs.
  EXPECT_EQ(toStream.standardError,
            toFile.standardError + replaced(toFile.standardOutput, c.saidForFile, c.saidForStream));
  EXPECT_EQ(dir.listing(), kSampleListing) << "a file was written for \"-\"";
}

INSTANTIATE_TEST_SUITE_P(Outputs, DashOutputTest,
                         testing::Values(DashCase{{"export", "LEVEL1.PHD", "--page", "2", "out"},
                                                  {"export", "LEVEL1.PHD", "--page", "2", "-"},
                                                  "wrote out:",
                                                  "wrote standard output:"},
                                         DashCase{
                                             {"export-entry", "user.mod", "D6.mod", "out", "--level", "LEVEL1.PHD"},
                                             {"export-entry", "user.mod", "D6.mod", "-", "--level", "LEVEL1.PHD"},
                                             "wrote out:",
                                             "wrote standard output:"},
                                         DashCase{{"preview", "LEVEL1.PHD", "/T", "--save", "out"},
                                                  {"preview", "LEVEL1.PHD", "/T", "--save", "-"},
                                                  "is in out\n",
                                                  "went to standard output\n"}));

TEST_F(StandardStreamsTest, DotSlashDashNamesAFileCalledDash) {
  const ProcessResult result = runLib(dir, {"export", "LEVEL1.PHD", "--page", "0", "./-"});
  EXPECT_EQ(exitOf(result), 0) << result.standardError;
  EXPECT_TRUE(readPalettePng(dir.readFile("-")).has_value());
  EXPECT_EQ(result.standardOutput.rfind("wrote ./-: page 0 of LEVEL1.PHD", 0), 0u) << result.standardOutput;
}

TEST_F(StandardStreamsTest, DashOutputsThatCannotBeRefusedAsUsageErrors) {
  const std::vector<std::vector<std::string>> commandLines{
      {"preview", "LEVEL1.PHD", "--json", "--save", "-"},
      {"preview", "LEVEL1.PHD", "--pictures", "-"},
  };
  for (const auto& arguments : commandLines) {
    SCOPED_TRACE(describeCommand("greltix-lib", arguments));
    const ProcessResult result = runLib(dir, arguments);
    EXPECT_EQ(exitOf(result), 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_NE(result.standardError.find("\nusage: greltix-lib preview "), std::string::npos) << result.standardError;
    EXPECT_EQ(dir.listing(), kSampleListing);
  }
}

TEST_F(StandardStreamsTest, DoubleDashEndsTheOptions) {
  // After "--" a word that looks like an option, --help too, is a file name.
  const ProcessResult named = runLib(dir, {"export", "LEVEL1.PHD", "--page", "1", "--", "--help"});
  EXPECT_EQ(exitOf(named), 0) << named.standardError;
  EXPECT_TRUE(readPalettePng(dir.readFile("--help")).has_value());
  EXPECT_EQ(named.standardOutput.rfind("wrote --help: page 1 of LEVEL1.PHD", 0), 0u) << named.standardOutput;

  const ProcessResult late = runLib(dir, {"export", "LEVEL1.PHD", "--", "--page", "1", "x.png"});
  EXPECT_EQ(exitOf(late), 2);
  EXPECT_EQ(late.standardError.substr(0, late.standardError.find('\n')),
            "greltix-lib export: unexpected argument \"1\"");
  EXPECT_FALSE(dir.contains("x.png"));

  // Without "--" the same word is an option.
  const ProcessResult unknown = runLib(dir, {"export", "LEVEL1.PHD", "--page", "1", "--odd.png"});
  EXPECT_EQ(exitOf(unknown), 2);
  EXPECT_EQ(unknown.standardError.substr(0, unknown.standardError.find('\n')),
            "greltix-lib export: unknown option --odd.png");
}

// A shell's >> can make standard output a file the command reads, or one it
// also writes: such a "-" is refused as any such output is, before anything
// is written.
TEST_F(StandardStreamsTest, DashIntoAFileTheCommandReadsOrWritesIsRefused) {
  const ByteString library = dir.readFile("user.mod");
  const ProcessResult intoLibrary = runRedirected(">>user.mod", {"export-entry", "user.mod", "D6.mod", "-"});
  EXPECT_EQ(exitOf(intoLibrary), 2);
  EXPECT_EQ(intoLibrary.standardError,
            "greltix-lib export-entry: refusing to write the image to standard output: it is the library user.mod, "
            "which this command reads, under another name; nothing was written\n");
  EXPECT_TRUE(dir.readFile("user.mod") == library);

  dir.writeFile("outline.png", "");
  const ProcessResult intoOutline =
      runRedirected(">>outline.png", {"export", "LEVEL1.PHD", "--page", "3", "-", "--textures", "outline.png"});
  EXPECT_EQ(exitOf(intoOutline), 2);
  EXPECT_NE(intoOutline.standardError.find("it is where this command also writes the image; nothing was written"),
            std::string::npos)
      << intoOutline.standardError;
  EXPECT_EQ(dir.readFile("outline.png"), "");

  // Into a file that is neither, "-" writes as ever.
  const ProcessResult intoOther = runRedirected(">page.png", {"export", "LEVEL1.PHD", "--page", "0", "-"});
  EXPECT_EQ(exitOf(intoOther), 0) << intoOther.standardError;
  EXPECT_TRUE(readPalettePng(dir.readFile("page.png")).has_value());
}

struct LostCase {
  std::vector<std::string> arguments;
  std::string message;  ///< standard error, whole
};

void PrintTo(const LostCase& c, std::ostream* out) { *out << describeCommand("greltix-lib", c.arguments); }

class LostStandardOutputTest : public StandardStreamsTest, public testing::WithParamInterface<LostCase> {};

TEST_P(LostStandardOutputTest, EndsWithStatusOneAndSaysSo) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const LostCase& c = GetParam();
  const ProcessResult result = runRedirected(">/dev/full", c.arguments);
  EXPECT_EQ(exitOf(result), 1);
  EXPECT_EQ(result.standardError, c.message);
  EXPECT_EQ(dir.listing(), kSampleListing);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, LostStandardOutputTest,
    testing::Values(LostCase{{"info", "LEVEL1.PHD"}, "greltix-lib info: standard output could not be written\n"},
                    LostCase{{"list"}, "greltix-lib list: standard output could not be written\n"},
                    LostCase{{"preview", "LEVEL1.PHD", "/T", "--json"},
                             "greltix-lib preview: standard output could not be written\n"},
                    LostCase{{"--version"}, "greltix-lib: standard output could not be written\n"},
                    LostCase{{"--help"}, "greltix-lib: standard output could not be written\n"},
                    LostCase{{"export", "--help"}, "greltix-lib export: standard output could not be written\n"},
                    LostCase{{"export", "LEVEL1.PHD", "--page", "0", "-"},
                             "greltix-lib export: writing the image to standard output failed\n"}));

TEST_F(StandardStreamsTest, LostStandardErrorEndsWithStatusOne) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  // The report goes to standard error, as the copy takes standard output; the run itself goes well.
  const ProcessResult report = runRedirected("2>/dev/full", {"preview", "LEVEL1.PHD", "/T", "--save", "-"});
  EXPECT_EQ(exitOf(report), 1);
  EXPECT_EQ(report.standardOutput.size(), readSample("LEVEL1.PHD").size());
  // A file that is no level is exported in grey levels, with a warning on standard error.
  dir.writeFile("PLAIN.BIN", ByteString(70000, 'x'));
  const ProcessResult warning = runRedirected("2>/dev/full", {"export", "PLAIN.BIN", "--page", "0", "grey.png"});
  EXPECT_EQ(exitOf(warning), 1);
  EXPECT_EQ(warning.standardOutput.rfind("wrote grey.png: page 0 of PLAIN.BIN, 256 x 256, grey levels", 0), 0u)
      << warning.standardOutput;
}

}  // namespace
}  // namespace greltix::test
