// SPDX-License-Identifier: MIT
#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>

namespace greltix {
namespace {

// Raises failures on purpose and checks what comes back: endRaisedBy runs a piece of work and
// gives the RunEnd it raised, or nothing when the work ran to its end. This helper unwraps that
// for tests that need a RunEnd itself; work that raises nothing adds a test failure and yields a
// default RunEnd, so the caller never reads an empty optional. The two tables at the end need no
// raising: they hand failureReport and failureText their input directly and compare the whole
// result.
RunEnd caught(void (*end)()) {
  const std::optional<RunEnd> raised = endRaisedBy(end);
  if (!raised) ADD_FAILURE() << "did not end the run";
  return raised.value_or(RunEnd{});
}

TEST(RaiseFailure, EndsTheRunWithTheCodeAtTheCallersLocation) {
  // Has to stay on the line directly above the raising call: the offset checked below is this line
  // plus one, so a line put between them breaks the test.
  const auto here = greltix::CallSite::current();
  const std::optional<RunEnd> end = endRaisedBy([] { raiseFailure(75); });
  // Asserted, not just expected, because the checks that follow dereference the optional.
  ASSERT_TRUE(end);
  EXPECT_EQ(end->failureCode, 75);
  EXPECT_FALSE(end->stopped);
  EXPECT_EQ(end->location.segment, Location::of(here).segment);
  EXPECT_EQ(end->location.offset, here.line() + 1);
}

TEST(StopRun, EndsTheRunWithTheStop) {
  const std::optional<RunEnd> end = endRaisedBy([] { stopRun(); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->failureCode, failure::kStop);
  EXPECT_TRUE(end->stopped);
}

TEST(EndRaisedBy, IsEmptyForWorkThatRunsToItsEnd) {
  // The count proves that the work ran, and ran once; an empty result alone would also fit work
  // that was never called.
  int done = 0;
  EXPECT_EQ(endRaisedBy([&] { ++done; }), std::nullopt);
  EXPECT_EQ(done, 1);
}

TEST(EndRaisedBy, TakesRunningOutOfMemoryForFailure14) {
  const std::optional<RunEnd> end = endRaisedBy([] { throw std::bad_alloc(); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->failureCode, failure::kStringSpace);
}

TEST(RaiseFailure, TwoCallSitesHaveTwoLocations) {
  // Both calls raise code 5, so only the location can differ. Its offset follows the line number,
  // so keep the two calls on separate lines.
  const RunEnd first = caught([] { raiseFailure(5); });
  const RunEnd second = caught([] { raiseFailure(5); });
  EXPECT_NE(first.location, second.location);
}

TEST(Location, IsFourUpperCaseHexDigitsAColonAndFourMore) {
  EXPECT_EQ((Location{0x0A3F, 0x01C4}.text()), "0A3F:01C4");
  EXPECT_EQ((Location{0, 0xFFFF}.text()), "0000:FFFF");
}

struct ReportCase {
  RunEnd end;
  ByteString expected;
};

class FailureReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(FailureReportTest, IsByteExact) { EXPECT_EQ(failureReport(GetParam().end), GetParam().expected); }

const Location kAt{0x0A3F, 0x01C4};

// Reports are bytes, so the accented letter is the single byte \x85, not a UTF-8 pair. A stop
// begins with two line breaks, the others with one; 0x9800, 0x9802 and 0x9900 name no module or
// location, and code 0 gives no report at all.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureReportTest,
    testing::Values(
        ReportCase{RunEnd{75, kAt, false},
                   "\r\nErrore di accesso al percorso di ricerca del file nel modulo LOSVANDE all'indirizzo "
                   "0A3F:01C4\r\n"},
        ReportCase{RunEnd{failure::kStop, kAt, true}, "\r\n\r\nSTOP nel modulo LOSVANDE all'indirizzo 0A3F:01C4\r\n"},
        ReportCase{RunEnd{55, kAt, false}, "\r\nFile gi\x85 aperto nel modulo LOSVANDE all'indirizzo 0A3F:01C4\r\n"},
        ReportCase{RunEnd{200, kAt, false},
                   "\r\nErrore non visualizzabile nel modulo LOSVANDE all'indirizzo 0A3F:01C4\r\n"},
        ReportCase{RunEnd{0x9800, kAt, false}, "\r\nE' necessaria una versione DOS 2.10 o successiva\r\n"},
        ReportCase{RunEnd{0x9802, kAt, false}, "\r\nMemoria esaurita\r\n"},
        ReportCase{RunEnd{0x9900, kAt, false}, "\r\nErrore non visualizzabile\r\n"},
        ReportCase{RunEnd{0, kAt, false}, ""}));

struct TextCase {
  std::uint16_t code;
  ByteString text;
};

class FailureTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(FailureTextTest, ComesFromTheMessageTable) { EXPECT_EQ(failureText(GetParam().code), GetParam().text); }

// Codes 1 and 255 get the general text, and 0x1005 gets the same text as 5.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureTextTest,
    testing::Values(TextCase{5, "Chiamata di funzione non lecita"}, TextCase{7, "Memoria esaurita"},
                    TextCase{14, "Spazio stringhe esaurito"}, TextCase{24, "Timeout di periferica"},
                    TextCase{25, "Difetto di periferica"}, TextCase{27, "Carta esaurita"},
                    TextCase{52, "Nome o numero di file errato"}, TextCase{53, "File non trovato"},
                    TextCase{57, "Errore di I/O su periferica"}, TextCase{61, "Disco pieno"},
                    TextCase{63, "Numero del record errato"}, TextCase{64, "Nome del file errato"},
                    TextCase{67, "Troppi file"}, TextCase{68, "Periferica non disponibile"},
                    TextCase{70, "Permesso negato"}, TextCase{71, "Disco non pronto"},
                    TextCase{72, "Errore di supporto del disco"}, TextCase{76, "Percorso di ricerca non trovato"},
                    TextCase{255, "Errore non visualizzabile"}, TextCase{1, "Errore non visualizzabile"},
                    TextCase{0x1005, "Chiamata di funzione non lecita"}, TextCase{0x9006, "STOP"}));

}  // namespace
}  // namespace greltix
