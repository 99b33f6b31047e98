// listLibrary on libraries of many small entries: which tag the lookup
// takes for each name is found for all of them at once, so a long library
// lists in time that grows with its length, and the entries that are never
// used are still told apart, wherever the tag the lookup takes lies.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "authoring/entries/LibraryListing.h"
#include "run/MemoryRun.h"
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

// The best of three, so that a busy machine's pause in one listing does not decide.
std::chrono::duration<double> listingTime(const ByteString& library) {
  MemoryRun run("", library);
  std::chrono::duration<double> best = std::chrono::duration<double>::max();
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const authoring::LibraryListing listing = authoring::listLibrary(run);
    best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
  }
  return best;
}

// Sixteen times the entries take about sixteen times as long; a lookup an
// entry made it some 250 times (minutes for a library of 40,000 entries).
TEST(LibraryListingTest, SixteenTimesTheEntriesListInAboutSixteenTimesTheTime) {
  constexpr int kFew = 1000;
  const auto few = listingTime(smallEntries(kFew));
  const auto many = listingTime(smallEntries(16 * kFew));
  EXPECT_LT(many.count(), 40 * few.count()) << few.count() << " s, then " << many.count() << " s";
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

  MemoryRun run("", library);
  const authoring::LibraryListing listing = authoring::listLibrary(run);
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
