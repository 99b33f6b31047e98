// SPDX-License-Identifier: MIT
// The grammar that the fuzzer holds every run's output to: whole outputs it
// must accept, and the faults it must catch (a stray byte, a lost line end,
// counters out of step, a stop after the scan, items out of order or left
// out, text after a report).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/RunOutputGrammar.h"

namespace greltix::test {
namespace {

// Feeds complete run outputs to grammarViolation and checks that it accepts the valid ones and
// objects to the rest. The constants and helpers here build valid fragments, which the table joins
// whole, cut short or slightly altered. The test turns each case into a RunExpectation holding the
// level name, the set's items and a fixed level length, and the output is judged against that.
const ByteString kStop = "\r\n\r\nSTOP nel modulo LOSVANDE all'indirizzo 1A2B:0C3D\r\n";
const ByteString kDiskFull = "\r\nDisco pieno nel modulo LOSVANDE all'indirizzo 0000:FFFF\r\n";
const ByteString kOk = "sostituzione eseguita\r\n";
const ByteString kNotOk = "sostituzione NON eseguita\r\n";

ByteString counters(std::initializer_list<int> values) {
  ByteString out;
  for (const int value : values) {
    const std::string digits = std::to_string(value);
    // Right-aligns to eight columns, so 265 gets five blanks before it. Values may have at most
    // eight digits, as the subtraction is unsigned.
    out += std::string(8 - digits.size(), ' ') + digits + "\r\n";
  }
  return out;
}

/// Lunghi, every item found in the first row, in a level of 600 bytes.
ByteString wholeLunghi() {
  ByteString out;
  // The names lack the L of the set's own items because the output shows the source entry, which
  // the long items share with the short ones.
  for (const char* item : {"R4", "R5", "R6", "R7"})
    out += "Ricerca di " + ByteString(item) + ".org" + counters({9}) + kOk;
  return out;
}

struct GrammarCase {
  const char* name;
  ByteString output;
  bool accepted;
  // The defaults describe a Lunghi run on LEVEL1.PHD, so most rows of the table need only a name,
  // an output and a verdict.
  char set = 'L';
  ByteString levelName = "LEVEL1.PHD";
  bool usage = false;
};

void PrintTo(const GrammarCase& c, std::ostream* out) { *out << c.name; }

class RunOutputGrammarTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(RunOutputGrammarTest, TellsTheSystemsOutputFromAnythingElse) {
  const GrammarCase& c = GetParam();
  RunExpectation expected;
  expected.levelName = c.levelName;
  expected.usageAsked = c.usage;
  expected.items = setItems(c.set);
  // Rows begin at positions 9, 265, 521 and 777, so with 600 bytes a counter of 521 is possible
  // and 777 is not.
  expected.levelLength = 600;
  const auto violation = grammarViolation(c.output, expected);
  if (c.accepted) {
    // The message is read only if the expectation fails, which is exactly when there is a
    // violation to dereference.
    EXPECT_FALSE(violation) << *violation;
  } else {
    EXPECT_TRUE(violation);
  }
}

const ByteString kUsage =
    "Esempio: GRELTIX c:\\tomb\\data\\level1.phd /P\r\n"
    "Opzioni: /T; /P (predefinito); /S; /L; /G (per GYM.PHD)\r\n"
    "Modifiche ai file data di TOMB RAIDER (.PHD)\r\n"
    "(Totale, Parziale, Sotto, Lunghi, Gym)\r\n";

ByteString parziale(ByteView colourResult) {
  ByteString out;
  for (const char* item : {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"}) {
    // The repeated 265 is deliberate: a counter may show the same row twice, but may not skip a
    // row or go back.
    out += "Ricerca di " + ByteString(item) + ".org" + counters({9, 265, 265, 521}) + kNotOk;
  }
  // The result follows the name on the same line. A report passed here brings its own line ends.
  return out + "Sostituzione del colore color1 " + ByteString(colourResult);
}

// A stop is valid right after an item's name or a colour's name, but not after a counter, whereas
// a failure such as a full disk may also come during the scan. Either one ends the output early,
// so later items may be missing then, but nothing may follow the report. Cutting one byte from
// kUsage removes only the LF and leaves the CR, which must still be caught. Searching for the last
// "Ricerca" cuts off exactly the R7 item.
INSTANTIATE_TEST_SUITE_P(
    Outputs, RunOutputGrammarTest,
    testing::Values(
        GrammarCase{"no name", "File non specificato\r\n", true, 'P', ""},
        GrammarCase{"no name, then more", "File non specificato\r\nX", false, 'P', ""},
        GrammarCase{"usage", kUsage, true, 'P', "X.PHD", true},
        GrammarCase{"usage without its last line end", kUsage.substr(0, kUsage.size() - 1), false, 'P', "X.PHD", true},
        GrammarCase{"level not found", "File LEVEL1.PHD non trovato\r\n", true},
        GrammarCase{"level not found, another name", "File LEVEL2.PHD non trovato\r\n", false},
        GrammarCase{"start-up failure",
                    "\r\nPercorso di ricerca non trovato nel modulo LOSVANDE all'indirizzo 0001:0002\r\n", true},
        GrammarCase{"stop at start-up", kStop, false}, GrammarCase{"a whole set", wholeLunghi(), true},
        GrammarCase{"a whole set with its colour", parziale(kOk), true, 'P'},
        GrammarCase{"colour failing", parziale(kDiskFull), true, 'P'},
        GrammarCase{"colour stopping", parziale(kStop), true, 'P'},
        GrammarCase{"colour without its blank", parziale(kOk).replace(parziale(kOk).find("color1 "), 7, "color1"),
                    false, 'P'},
        GrammarCase{"the last item left out", wholeLunghi().substr(0, wholeLunghi().rfind("Ricerca")), false},
        GrammarCase{"items out of order",
                    "Ricerca di R5.org" + counters({9}) + kOk + "Ricerca di R4.org" + counters({9}) + kOk, false},
        GrammarCase{"stop after the name", "Ricerca di R4.org" + kStop, true},
        GrammarCase{"stop after a counter", "Ricerca di R4.org" + counters({9}) + kStop, false},
        GrammarCase{"failure after a counter", "Ricerca di R4.org" + counters({9, 265}) + kDiskFull, true},
        GrammarCase{"text after a report", "Ricerca di R4.org" + kStop + "R", false},
        GrammarCase{"report with a lower-case location",
                    "Ricerca di R4.org\r\nDisco pieno nel modulo LOSVANDE all'indirizzo 00ab:0000\r\n", false},
        GrammarCase{"report with an unknown text",
                    "Ricerca di R4.org\r\nDisco vuoto nel modulo LOSVANDE all'indirizzo 0000:0000\r\n", false},
        GrammarCase{"headers differ",
                    "Ricerca di R4.orgIntestazione File Sorgente diversi\r\n" +
                        wholeLunghi().substr(wholeLunghi().find("Ricerca di R5")),
                    true},
        GrammarCase{"no counter before the result", "Ricerca di R4.org" + kOk, false},
        GrammarCase{"first counter not 9", "Ricerca di R4.org" + counters({265}) + kOk, false},
        GrammarCase{"counter skipping a row", "Ricerca di R4.org" + counters({9, 521}) + kOk, false},
        GrammarCase{"counter going back", "Ricerca di R4.org" + counters({9, 265, 9}) + kOk, false},
        GrammarCase{"counter beyond the level", "Ricerca di R4.org" + counters({9, 265, 521, 777}) + kNotOk, false},
        GrammarCase{"counter last at the length plus 1",
                    "Ricerca di R4.org" + counters({9, 265, 521}) + kNotOk +
                        wholeLunghi().substr(wholeLunghi().find("Ricerca di R5")),
                    true},
        GrammarCase{"counter with a leading zero", "Ricerca di R4.org      09\r\n" + kOk, false},
        GrammarCase{"counter with a bare LF", "Ricerca di R4.org       9\n" + kOk, false},
        GrammarCase{"a stray byte in a line", "Ricerca di R4.org" + counters({9}) + "sostituzione eseguita!\r\n",
                    false},
        GrammarCase{"a line end lost", "Ricerca di R4.org" + counters({9}) + "sostituzione eseguita", false}));

}  // namespace
}  // namespace greltix::test
