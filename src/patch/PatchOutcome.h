// SPDX-License-Identifier: MIT
#pragma once
/// What a patch did, as a value. The patch fills it step by step as it
/// works and prints its screen line from the same steps, so the two always
/// tell the same story. When the run ends inside a patch (a stop or a
/// failure), the outcome so far says at which step: stage is where the
/// patch was, and nothing after it is filled in.

#include <cstdint>
#include <variant>

#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"
#include "patch/PatchVerdict.h"
#include "platform/Bytes.h"

namespace greltix {

/// The steps of a patch, in order.
enum class PatchStage {
  OrgLookup,  ///< looking up the `.org` entry (a miss stops the run)
  OrgHeader,  ///< texture: reading the `.org` header (cut short: failure 5)
  ModLookup,  ///< looking up the `.mod` entry (a miss stops the run)
  ModHeader,  ///< texture: reading the `.mod` header (cut short: failure 5)
  Pattern,    ///< reading the first pattern row or the colour pattern (a negative count: failure 5)
  Search,     ///< searching the level
  Write,      ///< writing the replacement
  Done,       ///< the patch ran to its end: result holds
};

/// An entry as the lookup found it.
struct FoundEntry {
  ByteString name;
  std::int32_t lengthField = 0;   ///< the lookup's result (never 0 in an outcome: 0 stops the run)
  std::int32_t dataPosition = 0;  ///< where the lookup left the file: the first byte of the data
  std::int64_t bytes = 0;         ///< what the library holds from dataPosition to its end (from the Pattern stage on)
  friend bool operator==(const FoundEntry&, const FoundEntry&) = default;
};

struct TextureOutcome {
  enum class Result {
    Replaced,         ///< "sostituzione eseguita": the block was written
    NotReplaced,      ///< "sostituzione NON eseguita": the scan found no full match
    HeadersDiffer,    ///< "Intestazione File Sorgente diversi": no scan
    NeverApplicable,  ///< the scan ran, but these entries can never write (verdict.never)
  };
  PatchStage stage = PatchStage::OrgLookup;
  Result result = Result::NotReplaced;
  FoundEntry org, mod;
  entryformat::TextureHeader orgHeader, modHeader;
  PatchVerdict verdict;  ///< from the Pattern stage on
  int passes = 0;        ///< the counter values printed
  int rejected = 0;      ///< candidates whose lower rows differed
  bool found = false;    ///< a place passed ("sostituzione eseguita"), even one where nothing is written
  // Where the block was written, with Replaced.
  std::int32_t position = 0;  ///< of the block's first byte
  int width = 0;
  int rows = 0;
  std::int64_t bytesWritten = 0;

  levelformat::PagePlace place() const { return levelformat::pagePlace(position); }
};

struct ColourOutcome {
  enum class Result {
    Replaced,         ///< "sostituzione eseguita"
    NotReplaced,      ///< "sostituzione NON eseguita": the pattern is not in any window
    NeverApplicable,  ///< "sostituzione NON eseguita" for these entries wherever it looks (verdict.never)
  };
  PatchStage stage = PatchStage::OrgLookup;
  Result result = Result::NotReplaced;
  FoundEntry org, mod;
  std::int16_t count = 0;  ///< the lower 16 bits of the `.org` length field
  PatchVerdict verdict;    ///< from the Pattern stage on
  int windows = 0;         ///< the search windows read
  // With Replaced.
  std::int32_t position = 0;
  std::int64_t bytesWritten = 0;
};

using PatchOutcome = std::variant<TextureOutcome, ColourOutcome>;

/// The stage that an outcome of either kind reached.
inline PatchStage stageOf(const PatchOutcome& outcome) {
  return std::visit([](const auto& patch) { return patch.stage; }, outcome);
}

}  // namespace greltix
