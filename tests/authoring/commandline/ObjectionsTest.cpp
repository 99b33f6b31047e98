// SPDX-License-Identifier: MIT
// Objections: each warning is printed when it is raised; the write goes
// ahead only when none was raised or --force is given, and the note after
// the warnings says which, and how many it concerns.

#include "authoring/commandline/Objections.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace greltix::authoring {
namespace {

TEST(ObjectionsTest, AWarningStopsTheWriteUnlessForced) {
  const struct {
    int raised;
    bool force;
    bool allowed;
    std::string note;  ///< after the warnings; empty: none
  } cases[] = {
      {0, false, true, ""},
      {0, true, true, ""},
      {1, false, false,
       "nothing was written: the warning above says that greltix would not do what you want (--force writes it all "
       "the same)"},
      {2, false, false,
       "nothing was written: the 2 warnings above say that greltix would not do what you want (--force writes it "
       "all the same)"},
      {1, true, true, "--force: written all the same, despite the warning above"},
      {3, true, true, "--force: written all the same, despite the 3 warnings above"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.raised) + (c.force ? " forced" : ""));
    std::ostringstream out, err;
    const ToolOutput output{out, err, "add-texture"};
    Objections objections(output);
    std::string said;
    for (int i = 0; i < c.raised; ++i) {
      objections.raise("objection " + std::to_string(i));
      said += "greltix-lib add-texture: warning: objection " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(err.str(), said) << "a warning is printed when it is raised";
    EXPECT_EQ(objections.allowWrite(c.force), c.allowed);
    EXPECT_EQ(err.str(), said + (c.note.empty() ? "" : "greltix-lib add-texture: " + c.note + "\n"));
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace greltix::authoring
