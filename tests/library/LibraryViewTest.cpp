// SPDX-License-Identifier: MIT
#include "library/LibraryView.h"

#include <gtest/gtest.h>

#include <ostream>

#include "library/TextureHeader.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"

namespace greltix::test {
namespace {

// The filler holds no ">", so it cannot start a tag by accident.
ByteString filler(std::size_t count) { return ByteString(count, '.'); }

struct ViewCase {
  const char* label;
  ByteString library;
  ByteString name;
};

// Lets GoogleTest print the label of a failing case and not the bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.label; }

class LibraryViewLookup : public testing::TestWithParam<ViewCase> {};

// The view answers what the plain lookup finds, on either library file, and
// lends the entry's data from the caller's bytes.
TEST_P(LibraryViewLookup, AnswersAsThePlainLookup) {
  const ViewCase& c = GetParam();
  // One view serves both library numbers in turn, so the second round also shows that a lookup
  // under one number does not disturb the other.
  LibraryView view(c.library);
  const auto plain = plainEntry(c.library, c.name);
  for (const int number : {file::kOrgLibrary, file::kModLibrary}) {
    const LibraryLookup found = view.find(c.name, number);
    EXPECT_FALSE(found.failure);
    // Has to stop the test on a mismatch, because the lines below dereference `plain` once the
    // view has found something.
    ASSERT_EQ(found.dataPosition.has_value(), plain.has_value()) << "file " << number;
    if (!plain) {
      EXPECT_FALSE(found.tagPosition());
      EXPECT_TRUE(found.data.empty());
      continue;
    }
    EXPECT_EQ(found.lengthField, plain->length);
    // Being present depends on the length field, not on the tag: an entry whose length field is 0
    // has a data position and still counts as not present.
    EXPECT_EQ(found.present(), plain->length != 0);
    EXPECT_EQ(found.data, plain->data);
    // The data found runs to the end of the library, not to the end of the entry, so its size
    // gives its offset. In "FarIn" the 3 data bytes and 7 filler bytes make 10, which puts the
    // data at 5028 - 10 = 5018 and its position, counted from 1, at 5019.
    const auto dataOffset = static_cast<std::int64_t>(c.library.size() - plain->data.size());
    EXPECT_EQ(found.dataPosition, dataOffset + 1);
    // 18 is the head before the data: a 14-byte tag and a 4-byte length field.
    EXPECT_EQ(found.tagPosition(), dataOffset + 1 - 18);
    if (!found.data.empty()) {
      // Comparing addresses proves that nothing was copied, so the library's bytes have to outlive
      // the result. Empty data is left out, as it need not point anywhere in particular.
      EXPECT_EQ(found.data.data(), c.library.data() + dataOffset);
    }
  }
}

const ByteString kD1 = colourEntry("D1.org", "abc");

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryViewLookup,
    testing::Values(ViewCase{"First", kD1, "D1.org"}, ViewCase{"InOtherCase", kD1, "d1.ORG"},
                    ViewCase{"Missing", kD1, "D2.org"}, ViewCase{"EmptyLibrary", "", "D1.org"},
                    ViewCase{"InTheSecondWindow", filler(89) + kD1, "D1.org"},
                    ViewCase{"FarIn", filler(5000) + kD1 + filler(7), "D1.org"},
                    ViewCase{"FirstOfTwo", colourEntry("D1.org", "1") + colourEntry("D1.org", "22"), "D1.org"},
                    ViewCase{"LengthFieldZero", entryHead("D1.org", 0) + "abc", "D1.org"},
                    ViewCase{"LengthFieldAtTheEnd", entryHead("D1.org", 3), "D1.org"},
                    ViewCase{"LengthFieldCutShort", entryHead("D1.org", 3).substr(0, 16), "D1.org"},
                    ViewCase{"TagCutShort", entryHead("D1.org", 3).substr(0, 10), "D1.org"}),
    [](const testing::TestParamInfo<ViewCase>& test) { return test.param.label; });

// Each library file stands where its own last lookup left it, for the patch to read on.
TEST(LibraryView, EachFileStandsWhereItsLookupLeftIt) {
  const ByteString library = textureEntry("D1.org", {"ABCD", "EFGH"}) + textureEntry("D1.mod", {"abcdef"});
  LibraryView view(library);
  ASSERT_TRUE(view.find("D1.org", file::kOrgLibrary).present());
  // Both lookups come before both header reads on purpose. If the two numbers shared one position,
  // this lookup would move it, and the org header would be read from the mod entry.
  ASSERT_TRUE(view.find("D1.mod", file::kModLibrary).present());
  // The header is read from where the file stands, which after a successful lookup is the first
  // data byte. Nothing may move the file in between.
  const TextureHeader org = readTextureHeader(view.files(), file::kOrgLibrary);
  const TextureHeader mod = readTextureHeader(view.files(), file::kModLibrary);
  EXPECT_EQ(org.width(), 4);
  EXPECT_EQ(org.rows(), 2);
  EXPECT_EQ(mod.width(), 6);
  EXPECT_EQ(mod.rows(), 1);
}

}  // namespace
}  // namespace greltix::test
