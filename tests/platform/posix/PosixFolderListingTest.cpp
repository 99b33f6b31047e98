// SPDX-License-Identifier: MIT
// listFolder on Linux: the ordinary files and the links to them listed;
// what is no file (a folder, a pipe, a link that leads nowhere) left out of
// the entries and named apart with what it is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "platform/FolderListing.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

namespace fs = std::filesystem;

TEST(PosixFolderListingTest, WhatIsNoFileIsLeftOutAndNamed) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", "level");
  fs::create_directory(dir.pathOf("SUB.PHD"));
  ASSERT_EQ(::mkfifo(dir.pathOf("PIPE.PHD").c_str(), 0600), 0);
  fs::create_symlink(dir.pathOf("gone.phd"), dir.pathOf("BROKEN.PHD"));
  fs::create_symlink(dir.pathOf("LEVEL1.PHD"), dir.pathOf("LINK.PHD"));
  fs::create_directory_symlink(dir.pathOf("SUB.PHD"), dir.pathOf("TOSUB.PHD"));

  const FolderListing listing = listFolder(dir.path().string());
  ASSERT_EQ(listing.error, HostError::None);
  std::map<ByteString, bool> files;  // name, whether a link
  for (const FolderEntry& entry : listing.entries) files[entry.name] = entry.link;
  EXPECT_EQ(files, (std::map<ByteString, bool>{{"LEVEL1.PHD", false}, {"LINK.PHD", true}}));
  std::map<ByteString, LeftOutEntry::Kind> leftOut;
  for (const LeftOutEntry& entry : listing.leftOut) leftOut[entry.name] = entry.kind;
  EXPECT_EQ(leftOut, (std::map<ByteString, LeftOutEntry::Kind>{{"SUB.PHD", LeftOutEntry::Kind::Folder},
                                                               {"TOSUB.PHD", LeftOutEntry::Kind::Folder},
                                                               {"PIPE.PHD", LeftOutEntry::Kind::Special},
                                                               {"BROKEN.PHD", LeftOutEntry::Kind::BrokenLink}}));
}

}  // namespace
}  // namespace greltix::test
