// SPDX-License-Identifier: MIT
#include "authoring/preview/ItemCheck.h"

#include <algorithm>

#include "authoring/commandline/MessageText.h"
#include "authoring/entries/PassOver.h"
#include "authoring/preview/ItemReading.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"
#include "patch/LevelFormat.h"
#include "platform/Failure.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

// The leading space belongs to the text, so callers can append it straight to a name; an entry
// without a tag position adds nothing.
std::string at(const EntryFacts& entry) {
  return entry.tagPosition ? " at " + std::to_string(*entry.tagPosition) : std::string();
}

// Where the lookup lands, when that is not an entry of its own.
void warnAboutLanding(ItemCheck& check, const EntryFacts& entry, const LibraryListing& listing) {
  // Without a tag position there is nothing to look up in the listing, and the dereferences below
  // rely on this test.
  if (!entry.present() || !entry.tagPosition) return;
  const ListedEntry* listed = listing.at(*entry.tagPosition);
  if (listed != nullptr && listed->insideOf) {
    check.warnings.push_back("the lookup takes the tag of " + printable(entry.name) + " at " +
                             std::to_string(*entry.tagPosition) + ", inside the data of the entry at " +
                             std::to_string(*listed->insideOf));
  }
}

// The width is widened to 64 bits before the multiplication, so large header values cannot
// overflow an int. A negative row count is taken as 0 and gives 0 bytes.
std::int64_t blockBytes(const TextureHeader& header) {
  return std::int64_t{header.width()} * std::max(header.rows(), 0);
}

// The entry's bytes include its texture header, so that is taken off first; an entry shorter than
// the header counts as 0 row bytes, not a negative number.
std::string rowBytesText(const FoundEntry& entry, const TextureHeader& header) {
  return std::to_string(std::max<std::int64_t>(entry.bytes - entryformat::kTextureHeaderBytes, 0)) + " of its " +
         std::to_string(blockBytes(header)) + " row bytes";
}

// Why the run ended inside the item, from the step the patch was at.
std::string failureReason(const ItemCheck& check, const PatchOutcome& outcome, const std::string& libraryName) {
  const PatchStage stage = stageOf(outcome);
  const auto cutShort = [&](const EntryFacts& entry) {
    return "the header of " + printable(entry.name) + at(entry) + " is cut short by the end of " + libraryName;
  };
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    if (stage == PatchStage::OrgHeader) return cutShort(check.org);
    if (stage == PatchStage::ModHeader) return cutShort(check.mod);
    if (stage == PatchStage::Pattern) {
      return "the row length is negative (first header value " + std::to_string(texture->orgHeader.first) +
             "): reading the first row fails";
    }
  } else if (stage == PatchStage::Pattern) {
    return "the count of " + printable(check.org.name) + " reads as " + std::to_string(check.count) +
           ": reading the pattern fails";
  }
  return "greltix fails on this item";
}

}  // namespace

// Takes its numbers from the outcome, since texture and colour patches have different grounds for
// never writing. A ground that does not belong to the outcome's kind reaches the general sentence
// at the end.
std::string neverText(NeverWrites never, const PatchOutcome& outcome, ByteView orgName) {
  const std::string org = printable(orgName);
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    switch (never) {
      case NeverWrites::RowLongerThanLevelRow:
        return "rows of " + std::to_string(texture->orgHeader.width()) + " bytes never fit in a level row of " +
               std::to_string(levelformat::kRowBytes);
      case NeverWrites::NothingToReplace: {
        const std::string nothing = "the header gives nothing to replace (" + shapeText(texture->orgHeader) + "): ";
        // An empty row is found at once; a row of bytes without rows below
        // it is searched for like any other, and only a match is reported.
        if (texture->orgHeader.width() == 0) return nothing + "the patch reports it replaced and writes nothing";
        return nothing + "the patch writes nothing, and reports it replaced only where the level holds the " +
               std::to_string(texture->orgHeader.width()) + " library bytes after the header";
      }
      // The entry's bytes are compared with what its own header promises, as in "holds only 900 of
      // its 1024 row bytes" for a 32 x 32 block.
      case NeverWrites::OrgRowsCutShort:
        return org + " holds only " + rowBytesText(texture->org, texture->orgHeader) + ": a short row never matches";
      default: break;
    }
  } else if (const auto* colour = std::get_if<ColourOutcome>(&outcome)) {
    const std::string count = std::to_string(colour->count);
    switch (never) {
      case NeverWrites::CountZero: return "the count of " + org + " is 0: there is no pattern to find";
      case NeverWrites::PatternCutShort:
        // The byte count is held at 0 or above so that the sentence never shows a negative size.
        return org + " holds only " + std::to_string(std::max<std::int64_t>(colour->org.bytes, 0)) + " of its " +
               count + " bytes: the pattern is cut short";
      case NeverWrites::PatternLongerThanWindow:
        return "a pattern of " + count + " bytes is longer than the " + std::to_string(levelformat::kColourWindow) +
               "-byte window";
      default: break;
    }
  }
  return "greltix never writes it";
}

// Gives the sentences in the order of the verdict's notes; a note without a case here adds no
// text. Callers should come here only once the patch has reached its pattern stage, as checkItem
// does.
std::vector<std::string> noteTexts(const PatchOutcome& outcome, const std::string& libraryName) {
  std::vector<std::string> texts;
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    for (const PatchNote note : texture->verdict.notes) {
      if (note == PatchNote::FirstValuesDiffer) {
        texts.push_back("the first header values differ (" + std::to_string(texture->orgHeader.first) + " and " +
                        std::to_string(texture->modHeader.first) + ") but give the same row length");
      } else if (note == PatchNote::ModRowsCutShort) {
        texts.push_back(printable(texture->mod.name) + " holds only " + rowBytesText(texture->mod, texture->modHeader) +
                        ": the patch writes only those");
      }
    }
    // Textures must leave here: the std::get below throws when the outcome is not a colour's.
    return texts;
  }
  const auto& colour = std::get<ColourOutcome>(outcome);
  const std::string org = printable(colour.org.name);
  const std::string mod = printable(colour.mod.name);
  const std::int64_t count = colour.count;
  for (const PatchNote note : colour.verdict.notes) {
    switch (note) {
      // A length field of 65546 gives a count of 10, since 65546 - 65536 = 10; both numbers are
      // shown so that the author can see where the count comes from.
      case PatchNote::CountFromLowBits:
        texts.push_back("the length field of " + org + " is " + std::to_string(colour.org.lengthField) +
                        ": the patch takes its lower 16 bits, " + std::to_string(count));
        break;
      case PatchNote::MissedAcrossWindows:
        texts.push_back("a pattern of " + std::to_string(count) +
                        " bytes is missed where it crosses a window boundary (windows start every " +
                        std::to_string(levelformat::kColourStep) + " bytes); up to " +
                        std::to_string(levelformat::kColourAlwaysFound) + " bytes are always found");
        break;
      // Here the library itself ends too early, so fewer bytes than the count are written; in the
      // next case the library goes on and its following bytes are written too.
      case PatchNote::ModCutShortByLibraryEnd:
        texts.push_back(libraryName + " ends " + std::to_string(std::max<std::int64_t>(colour.mod.bytes, 0)) +
                        " bytes after " + mod + "'s length field: the patch writes only those of the " +
                        std::to_string(count) + " bytes");
        break;
      // With a count of 40 and a .mod length field of 30, the last 10 bytes written lie beyond the
      // entry's own data.
      case PatchNote::ModShorterThanCount:
        texts.push_back(mod + " has " + std::to_string(colour.mod.lengthField) + " bytes, the patch writes " +
                        std::to_string(count) + ": the last " + std::to_string(count - colour.mod.lengthField) +
                        " come from whatever follows it in " + libraryName);
        break;
      case PatchNote::ModLongerThanCount:
        texts.push_back(mod + " has " + std::to_string(colour.mod.lengthField) + " bytes: only the first " +
                        std::to_string(count) + " are written");
        break;
      default: break;
    }
  }
  return texts;
}

// Shows a side's shape when its header was read, a byte count for a colour that is present, and
// otherwise just the name with its position or "missing".
std::string ItemCheck::entriesText() const {
  const auto side = [this](const EntryFacts& entry, const std::optional<TextureHeader>& header) {
    std::string text = printable(entry.name);
    // Appended piece by piece: g++ 12 warns wrongly about " " + a temporary string.
    if (header) {
      text += ' ';
      text += shapeText(*header);
    } else if (item.colour && entry.present()) {
      text += ' ';
      // The address comparison tells the two sides apart, so side must be given the members
      // themselves and not copies. The .org side shows the count the patch uses, the .mod side its
      // own length field: an .org length of 65546 appears as 10 bytes.
      text += std::to_string(&entry == &org ? count : std::int64_t{entry.length});
      text += " bytes";
    }
    text += entry.present() ? at(entry) : std::string(" missing");
    return text;
  };
  // The patch never looks up the .mod entry when the .org header fails.
  if (mod.name.empty()) return side(org, orgHeader);
  return side(org, orgHeader) + ", " + side(mod, modHeader);
}

// Runs the item alone, fills in the facts about both entries, and then settles the fate. The order
// matters: the reasons are built from the names, positions and count stored earlier, and later
// fate assignments replace earlier ones unless the run ended at the item.
ItemCheck checkItem(const SetItem& item, ByteView library, const std::string& libraryName,
                    const LibraryListing& listing) {
  ItemCheck check;
  check.item = item;
  const SetItem items[] = {item};
  // The level is empty, so the outcome depends on the item and the library alone. With one item in
  // the set, the run's first result is the one wanted.
  const CopyRun run = runOnCopy(items, ByteView(), library);
  const ItemOnCopy& result = run.items.front();
  const PatchStage stage = stageOf(result.outcome);
  check.outcome = result.outcome;

  // What the patch's own lookups found, where its outcome tells it all; looked up again otherwise.
  std::optional<LibraryView> view;
  // Reuses what the patch found when it got past that lookup and factsFoundBy can make facts of
  // it; otherwise it looks the name up itself. The view is built at the first such need and shared
  // by both entries.
  const auto lookUp = [&](const FoundEntry& found, bool reached, int number, ByteView name) {
    if (reached) {
      if (auto facts = factsFoundBy(found, library)) return std::move(*facts);
    }
    if (!view) view.emplace(library);
    return findNamedEntry(*view, number, name);
  };
  const FoundEntry& orgFound =
      std::visit([](const auto& patch) -> const FoundEntry& { return patch.org; }, result.outcome);
  const FoundEntry& modFound =
      std::visit([](const auto& patch) -> const FoundEntry& { return patch.mod; }, result.outcome);
  // The comparisons with > depend on PatchStage being declared in the order the patch works
  // through its steps: a later stage means this lookup succeeded. Reordering the enum would break
  // them.
  check.org = lookUp(orgFound, stage > PatchStage::OrgLookup, file::kOrgLibrary, item.orgName());
  // Set before any reason is written, because failureReason and entriesText both show it.
  if (check.org.present() && item.colour) check.count = entryformat::colourCount(check.org.length);
  // What the patch read is what the entries text shows.
  if (const auto* texture = std::get_if<TextureOutcome>(&result.outcome)) {
    // A stage equal to the header's own step means reading it failed, so its values are kept only
    // from the next stage on.
    if (stage > PatchStage::OrgHeader) check.orgHeader = texture->orgHeader;
    if (stage > PatchStage::ModHeader) check.modHeader = texture->modHeader;
  }
  // When the .org itself is missing, the .mod is still looked up, so that the author learns at
  // once if both are absent. Only a failed .org header leaves it out.
  if (stage != PatchStage::OrgHeader) {
    check.mod = lookUp(modFound, stage > PatchStage::ModLookup, file::kModLibrary, item.modName());
  }

  // A STOP comes from a missing entry, and the stage tells which: the .org when the patch was
  // still at its first lookup, the .mod otherwise.
  if (run.end.failureCode == failure::kStop) {
    check.fate = ItemFate::Stops;
    check.failureCode = failure::kStop;
    const bool orgMissing = stage == PatchStage::OrgLookup;
    check.reason = (orgMissing ? check.org : check.mod).whyMissing(libraryName);
    // The run stops at the .org, so a missing .mod as well is given as a warning beside the
    // reason.
    if (orgMissing && !check.mod.present()) check.warnings.push_back(check.mod.whyMissing(libraryName) + " either");
  } else if (!run.end.normal()) {
    // Any other abnormal end keeps its own failure code, and the stage chooses the sentence.
    check.fate = ItemFate::Fails;
    check.failureCode = run.end.failureCode;
    check.reason = failureReason(check, result.outcome, libraryName);
  } else if (const auto* texture = std::get_if<TextureOutcome>(&result.outcome);
             texture != nullptr && texture->result == TextureOutcome::Result::HeadersDiffer) {
    check.fate = ItemFate::Skipped;
    check.reason = "the headers differ: " + printable(check.org.name) + " is " + shapeText(texture->orgHeader) + ", " +
                   printable(check.mod.name) + " is " + shapeText(texture->modHeader) + "; the patch skips the item";
  }
  // The verdict is read only once the patch has come as far as its pattern.
  if (stage >= PatchStage::Pattern) {
    const PatchVerdict& verdict =
        std::visit([](const auto& patch) -> const PatchVerdict& { return patch.verdict; }, result.outcome);
    // An item that ended the run keeps that fate and reason, whatever the verdict says.
    if (verdict.never && !check.endsRun()) {
      check.fate = ItemFate::NeverApplies;
      check.reason = neverText(*verdict.never, result.outcome, check.org.name);
    }
    // Tested after the verdict so that a pass-over pair is reported as intended, even when its
    // pattern also counts as one that never applies.
    if (!check.endsRun() && passesOver(result.outcome, library)) {
      check.fate = ItemFate::PassesOver;
      check.reason = "no change: " + passOverText(item);
    }
    // Notes are added whatever the fate, so an item that ends the run can carry them too.
    for (std::string& text : noteTexts(result.outcome, libraryName)) check.warnings.push_back(std::move(text));
  }
  // Added last, so these follow the warnings about the patch itself.
  warnAboutLanding(check, check.org, listing);
  warnAboutLanding(check, check.mod, listing);
  return check;
}

}  // namespace greltix::authoring
