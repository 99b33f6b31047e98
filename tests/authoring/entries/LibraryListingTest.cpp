// SPDX-License-Identifier: MIT
// listLibrary on libraries of many small entries: which tag the lookup
// takes for each name is found for all of them at once, so a long library
// lists in time that grows with its length, and the entries that are never
// used are still told apart, wherever the tag the lookup takes lies.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "authoring/entries/LibraryListing.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

std::string neverUsedAt(std::int64_t position) {
  return "the lookup finds the same tag first at " + std::to_string(position) + ": this entry is never used";
}

ByteString smallEntries(int count) {
  ByteString library;
  for (int i = 0; i < count; ++i) {
    // Appended piece by piece: g++ 12 at -O3 takes "N" + a temporary for an overlapping copy.
    std::string name = "N";
    name += std::to_string(i);
    name += ".org";
    library += colourEntry(name, "abc");
  }
  return library;
}

// The processor time this thread has spent, in seconds. A busy machine
// stretches the wall clock of a long listing more than that of a short one
// (a short one often runs in one time slice), which would make the ratio
// below a measure of the machine's load. Windows counts thread time in
// steps too coarse for a short listing: there the wall clock serves.
double busySeconds() {
#ifdef _WIN32
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#else
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

// The best of three, so that one listing slowed by what else runs does not decide.
double listingTime(const ByteString& library) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < 3; ++i) {
    const double start = busySeconds();
    const authoring::LibraryListing listing = authoring::listLibrary(library);
    best = std::min(best, busySeconds() - start);
  }
  return best;
}

// Sixteen times the entries take about sixteen times as long; a lookup an
// entry made it some 250 times (minutes for a library of 40,000 entries).
// Measured afresh up to five times: one quiet measurement shows a listing
// that grows with its length, and one that grows with its square fails them all.
TEST(LibraryListingTest, SixteenTimesTheEntriesListInAboutSixteenTimesTheTime) {
  constexpr int kFew = 1000;
  const ByteString fewEntries = smallEntries(kFew);
  const ByteString manyEntries = smallEntries(16 * kFew);
  std::string measured;
  double ratio = std::numeric_limits<double>::max();
  for (int attempt = 0; attempt < 5 && ratio >= 40; ++attempt) {
    const double few = listingTime(fewEntries);
    const double many = listingTime(manyEntries);
    ratio = std::min(ratio, many / few);
    measured += std::to_string(few) + " s, then " + std::to_string(many) + " s\n";
  }
  EXPECT_LT(ratio, 40) << measured;
}

TEST(LibraryListingTest, EntriesNeverUsedAreToldApartInALongLibrary) {
  constexpr int kEntries = 5000;
  ByteString library = smallEntries(kEntries);
  // The first entry's name again in other letter case, and one whose first
  // tag lies inside the data of another entry.
  const auto again = static_cast<std::int64_t>(library.size()) + 1;
  library += colourEntry("n0.ORG", "abc");
  const auto holder = static_cast<std::int64_t>(library.size()) + 1;
  library += colourEntry("hold.org", entryHead("late.mod", 1) + "x");
  library += colourEntry("late.mod", "y");

  const authoring::LibraryListing listing = authoring::listLibrary(library);
  ASSERT_EQ(listing.entries.size(), static_cast<std::size_t>(kEntries) + 4);
  const authoring::ListedEntry* first = listing.at(1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->warnings.empty());
  const authoring::ListedEntry* repeated = listing.at(again);
  ASSERT_NE(repeated, nullptr);
  EXPECT_EQ(repeated->warnings, std::vector<std::string>{neverUsedAt(1)});
  const authoring::ListedEntry& late = listing.entries.back();
  EXPECT_EQ(late.name, "late.mod");
  const std::int64_t inside = holder + static_cast<std::int64_t>(entryformat::kHeadBytes);
  ASSERT_EQ(late.warnings.size(), 1u);
  EXPECT_EQ(late.warnings[0], "the lookup finds the same tag first at " + std::to_string(inside) +
                                  ", inside the data of the entry at " + std::to_string(holder) +
                                  ": this entry is never used");
  for (int i = 1; i < kEntries; i += 97) {
    EXPECT_TRUE(listing.entries[static_cast<std::size_t>(i)].warnings.empty()) << i;
  }
}

}  // namespace
}  // namespace greltix::test
