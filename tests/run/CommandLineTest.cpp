// SPDX-License-Identifier: MIT
#include "run/CommandLine.h"

#include <gtest/gtest.h>

namespace greltix {
namespace {

// Tables of raw command tails check how a tail is cleaned and then read. normaliseTail comes
// first: it drops leading spaces, upper-cases ASCII letters and ends the tail at a carriage return
// or NUL. Its result, not the raw text, is what levelFileName, selectSet and asksForUsage are
// given.
struct TailCase {
  ByteString raw;
  ByteString normalised;
  ByteString levelName;
};

class NormaliseTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(NormaliseTailTest, UpperCasesTrimsTheFrontAndCutsAtCrOrNul) {
  const TailCase& c = GetParam();
  const ByteString tail = normaliseTail(c.raw);
  EXPECT_EQ(tail, c.normalised);
  // The name runs to the first space, so "LEVEL1.PHD   /T  " yields "LEVEL1.PHD"; a tail holding
  // only "/T" yields "/T" as the name.
  EXPECT_EQ(levelFileName(tail), c.levelName);
}

// A leading tab and trailing spaces survive. Byte 85 and the neighbours of the letter ranges, such
// as '{' and '`', must not change case. The NUL row passes its length, 8, because a plain literal
// would end at the NUL and never exercise the cut.
INSTANTIATE_TEST_SUITE_P(Table, NormaliseTailTest,
                         testing::Values(TailCase{"", "", ""}, TailCase{"   ", "", ""},
                                         TailCase{"c:\\tomb\\data\\level1.phd /s", "C:\\TOMB\\DATA\\LEVEL1.PHD /S",
                                                  "C:\\TOMB\\DATA\\LEVEL1.PHD"},
                                         TailCase{"  level1.phd   /t  ", "LEVEL1.PHD   /T  ", "LEVEL1.PHD"},
                                         TailCase{"\tx.phd", "\tX.PHD", "\tX.PHD"},
                                         TailCase{"x.phd\r/t", "X.PHD", "X.PHD"},
                                         TailCase{ByteString("x.phd\0/t", 8), "X.PHD", "X.PHD"},
                                         TailCase{"\x85z{}~@[`", "\x85Z{}~@[`", "\x85Z{}~@[`"},
                                         TailCase{"/t", "/T", "/T"}));

struct OptionCase {
  ByteString raw;
  ModificationSetId set;
};

class SelectSetTest : public testing::TestWithParam<OptionCase> {};

TEST_P(SelectSetTest, TheLatestOptionInTheFixedOrderWins) {
  // Normalising first turns "/t" into "/T", so lower-case rows test the same options.
  EXPECT_EQ(selectSet(normaliseTail(GetParam().raw)), GetParam().set);
}

// Position in the tail does not matter: "/G /T" and "/T /G" both give Gym. Parziale is also the
// result without any option, so "/P" shows only where it overrides another, as in "/P/T", where
// "/T" alone would give Totale. Options need no space before them, but do need a forward slash.
INSTANTIATE_TEST_SUITE_P(Table, SelectSetTest,
                         testing::Values(OptionCase{"level1.phd", ModificationSetId::Parziale},
                                         OptionCase{"level1.phd /t", ModificationSetId::Totale},
                                         OptionCase{"x.phd /G /T", ModificationSetId::Gym},
                                         OptionCase{"x.phd /T /G", ModificationSetId::Gym},
                                         OptionCase{"x.phd /S /P", ModificationSetId::Sotto},
                                         OptionCase{"x.phd /P/T", ModificationSetId::Parziale},
                                         OptionCase{"x.phd /T /P", ModificationSetId::Parziale},
                                         OptionCase{"x.phd /L /S", ModificationSetId::Lunghi},
                                         OptionCase{"/T", ModificationSetId::Totale},
                                         OptionCase{"x.phd    /s", ModificationSetId::Sotto},
                                         // The level file name is searched too: "/L" of "/LEVEL1" selects Lunghi.
                                         OptionCase{"C:/TOMB/DATA/LEVEL1.PHD", ModificationSetId::Lunghi},
                                         OptionCase{"C:/TOMB/X.PHD", ModificationSetId::Totale},
                                         OptionCase{"x.phd -t \\t", ModificationSetId::Parziale}));

// The two characters must be adjacent and in this order, but may stand inside a word, as in
// "a/?b".
TEST(AsksForUsage, FindsTheOptionAnywhere) {
  EXPECT_TRUE(asksForUsage(normaliseTail("x.phd /?")));
  EXPECT_TRUE(asksForUsage(normaliseTail("/?")));
  EXPECT_TRUE(asksForUsage(normaliseTail("a/?b")));
  EXPECT_FALSE(asksForUsage(normaliseTail("x.phd ?/")));
}

}  // namespace
}  // namespace greltix
