// SPDX-License-Identifier: MIT
#include "authoring/preview/PreviewText.h"

#include <algorithm>
#include <sstream>

#include "authoring/commandline/MessageText.h"
#include "authoring/preview/ItemReading.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// An item's warnings, which the text form prints after all of its other lines.
using ItemWarnings = std::vector<std::string>;

// Indent for each line that continues an item below its first one: landing lines, errors, the
// second-run line and, in printedPreview, the warnings.
constexpr std::string_view kUnder = "                   ";

// Gives "1 pass", or "3 passes, 1 candidate rejected": each noun follows its own count, and the
// rejected part is left out when the count is zero.
std::string passesText(const TextureOutcome& texture) {
  std::string text = std::to_string(texture.passes) + (texture.passes == 1 ? " pass" : " passes");
  if (texture.rejected > 0) {
    text +=
        ", " + std::to_string(texture.rejected) + (texture.rejected == 1 ? " candidate" : " candidates") + " rejected";
  }
  return text;
}

// A block is placed on a texture page unless the level's sections say it lies elsewhere.
std::string writesText(const ItemPreview& item, const Landing& landing) {
  // The item must have at least one write, since front() on an empty list is undefined;
  // printColour and printItem test for that before they call.
  std::string text;
  // Write offsets are 0-based while the text gives 1-based positions, so offset 1032 prints as
  // position 1033.
  const std::int64_t first = item.writes.front().offset + 1;
  if (item.item.colour) {
    text = "position " + std::to_string(first) + ", " + std::to_string(item.writes.front().count) + " bytes";
  } else {
    // Each write is one row of the block, so the number of writes is the height and the longest
    // write the width: 8 writes of 16 bytes print as "16 x 8".
    std::size_t width = 0;
    for (const auto& write : item.writes) width = std::max(width, write.count);
    // A position before the first row is on no page. From there on, a level whose sections cannot
    // be named is judged by position alone; with named sections, the first one the item lands in
    // must be a texture page, and an empty list counts as not on a page.
    const bool onPage =
        first >= levelformat::kFirstRowPosition &&
        (!landing.named || (!landing.sections.empty() && landing.sections.front().field == Tr1Field::TexturePage));
    text = (onPage ? pagePlaceText(first) + ", " : std::string()) + std::to_string(width) + " x " +
           std::to_string(item.writes.size()) + " (position " + std::to_string(first) + ")";
  }
  // The two totals differ when some bytes written equal those already there: 128 written with 100
  // different adds "; 128 bytes written, 100 of them changed". When they agree, nothing is added.
  std::int64_t written = 0;
  for (const auto& write : item.writes) written += static_cast<std::int64_t>(write.count);
  if (written != item.changedBytes) {
    text +=
        "; " + std::to_string(written) + " bytes written, " + std::to_string(item.changedBytes) + " of them changed";
  }
  return text;
}

// The sections a write lands in, and where it would damage the level.
void printLanding(const Landing& landing, std::ostream& out, ItemWarnings& warnings) {
  // Without named sections or writes there is nothing to place, so errors and texture lines are
  // left out as well. Errors go straight to the output, while warnings are collected, because they
  // are printed after the item's other lines.
  if (!landing.named || landing.writes.empty()) return;
  out << kUnder << "writes into " << sectionsText(landing) << "\n";
  for (const std::string& error : landing.errors) out << kUnder << "error: " << error << "\n";
  for (const std::string& line : textureLandingLines(landing.textures)) out << kUnder << line << "\n";
  warnings.insert(warnings.end(), landing.textures.warnings.begin(), landing.textures.warnings.end());
}

void printWarnings(const ItemCheck& check, ItemWarnings& warnings) {
  warnings.insert(warnings.end(), check.warnings.begin(), check.warnings.end());
}

// Reported replaced by the patch, with no byte to write.
void printNothingWritten(const ItemCheck& check, std::ostream& out) {
  out << "NOTHING WRITTEN  greltix reports it replaced but writes nothing";
  if (!check.reason.empty()) out << ": " << check.reason;
  out << "\n";
}

// The order of the tests matters: a block that was found but gave no writes is taken out before
// the Replaced branch, where writesText would read the first write of an empty list. That case
// returns early, so the check's warnings are not added to it; the other outcomes all reach
// printWarnings.
void printTexture(const ItemPreview& item, const TextureOutcome& texture, const ItemCheck& check,
                  const Landing& landing, std::ostream& out, ItemWarnings& warnings) {
  using Result = TextureOutcome::Result;
  if (texture.result == Result::HeadersDiffer) {
    out << "SKIPPED          " << check.reason << "\n";
  } else if (texture.found && item.writes.empty()) {
    printNothingWritten(check, out);
    return;
  } else if (texture.result == Result::Replaced) {
    out << "replaced         " << writesText(item, landing) << "; " << passesText(texture) << "\n";
    printLanding(landing, out, warnings);
  } else {
    out << "NOT REPLACED     ";
    // A block that can never apply is explained by the check of its entries, whereas a plain miss
    // names the `.org` block searched for. Both end with the pass count.
    if (texture.result == Result::NeverApplicable) {
      out << check.reason;
    } else {
      out << "the block of " << printable(texture.org.name) << " is not in the level";
    }
    out << " (" << passesText(texture) << ")\n";
  }
  printWarnings(check, warnings);
}

void printColour(const ItemPreview& item, const ColourOutcome& colour, const ItemCheck& check, const Landing& landing,
                 std::ostream& out, ItemWarnings& warnings) {
  using Result = ColourOutcome::Result;
  // Replaced with no writes must be caught before the next test, which hands the item to
  // writesText and its front().
  if (colour.result == Result::Replaced && item.writes.empty()) {
    printNothingWritten(check, out);
    return;
  }
  if (colour.result == Result::Replaced) {
    out << "replaced         " << writesText(item, landing) << "\n";
    printLanding(landing, out, warnings);
  } else {
    out << "NOT REPLACED     ";
    if (colour.result == Result::NeverApplicable) {
      out << check.reason;
    } else {
      out << "the bytes of " << printable(colour.org.name) << " are not in the level";
    }
    out << "\n";
  }
  printWarnings(check, warnings);
}

// The item's lines but its warnings, which go to `warnings`.
void printItem(const PreviewItem& previewed, const RunEnd& end, const std::string& refusedWrite, std::ostream& out,
               ItemWarnings& warnings) {
  const ItemPreview& item = previewed.run;
  const ItemCheck& check = previewed.check;
  const Landing& landing = previewed.landing;
  std::string name = printable(item.item.name);
  // Pads short names to 7 characters so that the outcomes line up; without the max, resize would
  // cut a longer name.
  name.resize(std::max<std::size_t>(name.size(), 7), ' ');
  out << "  " << name << " ";
  // The tool's own readings come first: for the patch, such an item is merely not replaced, and
  // would otherwise print as NOT REPLACED. result() gives AppliedAlready only when appliedAt is
  // set, so the dereference below has a value.
  if (const ItemPreview::Result result = item.result(end); result == ItemPreview::Result::PassesOver) {
    out << "passes over (no change): " << passOverText(item.item) << "\n";
  } else if (result == ItemPreview::Result::AppliedAlready) {
    out << "APPLIED ALREADY  " << printable(item.item.orgName()) << " is not in the level, but "
        << appliedAlreadyText(item.item, *item.appliedAt) << "\n";
    printWarnings(check, warnings);
  } else if (!item.outcome) {
    // This test has to precede the branches below, which dereference the outcome.
    out << "not reached\n";
  } else if (item.endedRun) {
    // An item that ended the run has an outcome too, so it is tested before the outcome is sorted
    // into texture or colour.
    out << "RUN STOPS        " << failureDescription(end.failureCode);
    // The entries alone let the item run: the level's refusal ended it.
    const std::string& reason = check.endsRun() ? check.reason : refusedWrite;
    if (!reason.empty()) out << ": " << reason;
    out << "\n";
    // A run may end after the item has written some rows; those are reported, and the test keeps
    // writesText from an empty list.
    if (!item.writes.empty()) out << kUnder << "it wrote first: " << writesText(item, landing) << "\n";
    printLanding(landing, out, warnings);
  } else if (const auto* texture = std::get_if<TextureOutcome>(&*item.outcome)) {
    printTexture(item, *texture, check, landing, out, warnings);
  } else {
    printColour(item, std::get<ColourOutcome>(*item.outcome), check, landing, out, warnings);
  }
  // Follows whichever branch ran, so an item that was not replaced the first time can still carry
  // this line.
  if (previewed.secondRun) out << kUnder << secondRunText(item.item, *previewed.secondRun) << "\n";
}

}  // namespace

std::string secondRunText(const SetItem& item, std::int64_t position) {
  // Page coordinates are given for a texture block at or past the first row; a colour, or a place
  // before that row, gets its bare position.
  const std::string place = item.colour || position < levelformat::kFirstRowPosition
                                ? "position " + std::to_string(position)
                                : pagePlaceText(position) + " (position " + std::to_string(position) + ")";
  return "a second run of greltix writes " + printable(item.name) + " again at " + place;
}

PreviewText setPreviewText(const SetPreview& preview) {
  PreviewText text;
  text.heading = "preview of " + preview.level + ", set " + std::string(preview.set.name) + " (" +
                 std::string(preview.set.option) + "), with " + preview.library + " (the level file is not changed)";
  // No item ran in this case, so the text is the heading and this summary, with no counts and no
  // word on how the run ended.
  if (preview.startUpEnd) {
    text.summary = std::string(preview.set.name) + " on " + preview.level + ": " + *preview.startUpEnd;
    return text;
  }
  // Names of the items with an unsound landing, joined as "D1, D3"; it stays empty when there are
  // none, which drops the damage line from the summary.
  std::string unsound;
  for (const PreviewItem& item : preview.items) {
    std::ostringstream lines;
    // The reference holds until the next emplace_back, which may move the items, so it is used
    // within this pass alone.
    PreviewText::Item& itemText = text.items.emplace_back();
    printItem(item, preview.end, preview.refusedWrite, lines, itemText.warnings);
    itemText.lines = lines.str();
    if (!item.landing.sound()) unsound += (unsound.empty() ? "" : ", ") + printable(item.run.item.name);
  }
  std::ostringstream summary;
  summary << preview.set.name << " on " << preview.level << ": " << preview.replacedCount() << " of "
          << preview.items.size() << " items replaced" << readingsText(preview);
  // The failure code is read only when some item ended the run.
  if (const PreviewItem* stopper = preview.stopper()) {
    summary << "; the run stops at " << printable(stopper->run.item.name) << " with "
            << failureDescription(preview.end.failureCode);
  } else {
    summary << "; the run ends normally";
  }
  summary << secondRunSummary(preview.secondRunCount());
  // Starts a second line, so the summary can hold a line break inside it but has none at its end.
  if (!unsound.empty()) {
    summary << "\ngreltix would damage " << preview.level << ": " << unsound
            << " would write outside the texture pages or the palette";
  }
  text.summary = summary.str();
  return text;
}

// Item lines already end in a line break, while the heading, warnings and summary do not and get
// theirs here.
std::string printedPreview(const PreviewText& text) {
  std::string printed = text.heading + "\n";
  for (const PreviewText::Item& item : text.items) {
    printed += item.lines;
    for (const std::string& warning : item.warnings) printed += std::string(kUnder) + "warning: " + warning + "\n";
  }
  return printed + text.summary + "\n";
}

}  // namespace greltix::authoring
