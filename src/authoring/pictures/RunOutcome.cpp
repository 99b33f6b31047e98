// SPDX-License-Identifier: MIT
#include "authoring/pictures/RunOutcome.h"

#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

namespace {

using Result = ItemPreview::Result;

// Puts a preview's report into the words and tones of the picture page: one line for the whole
// run, a list of problems and a badge for each item. The three read the same results and landings,
// so a new result has to be placed in each of them. This test picks the results that become a
// warning, and notAppliedText() then supplies the wording.
bool notApplied(Result result) {
  return result == Result::NotFound || result == Result::Skipped || result == Result::NeverApplies ||
         result == Result::NothingWritten;
}

// Why an item that runs to its end does not apply, in the text form's words.
std::string notAppliedText(const PreviewItem& item) {
  const std::string reason = item.check.reason;
  switch (item.result) {
    case Result::NotFound:
      // An item with a colour is spoken of as bytes, in the plural, and one without as a block, so
      // the noun and the verb change together.
      return "not found: the " + std::string(item.run.item.colour ? "bytes of " : "block of ") +
             printable(item.run.item.orgName()) + " " + (item.run.item.colour ? "are" : "is") + " not in the level";
    case Result::Skipped: return "skipped: " + reason;
    case Result::NeverApplies: return "never applies: " + reason;
    case Result::NothingWritten:
      return "nothing written: greltix reports it replaced but writes nothing" + (reason.empty() ? "" : ": " + reason);
    // Reached only for results that notApplied() turns down. A result added there needs a case
    // here too, or its warning is empty.
    default: return "";
  }
}

}  // namespace

// Builds the sentence in a fixed order: set and level, counts, how the run ends, damage. The tone
// is chosen last.
OutcomeLine outcomeLine(const SetPreview& report) {
  OutcomeLine line;
  line.text = std::string(report.set.name) + " (" + std::string(report.set.option) + ") on " + report.level + " with " +
              report.library + ": ";
  // No item was run, so counts would say nothing and the line ends here.
  if (report.startUpEnd) {
    line.text += "the run ends at start-up, before its first item";
    line.tone = Tone::Error;
    return line;
  }
  line.text += std::to_string(report.countOf(Result::Replaced)) + " replaced, " +
               std::to_string(report.countOf(Result::NotFound)) + " not found, " +
               std::to_string(report.countOf(Result::PassesOver)) + " passed over, " +
               std::to_string(report.countOf(Result::AppliedAlready)) + " applied already";
  // These are named only when they occur, while the four above are given even at 0: "3 replaced, 0
  // not found, 0 passed over, 1 applied already, 2 skipped (of 6)".
  const std::pair<Result, const char*> others[] = {{Result::Skipped, "skipped"},
                                                   {Result::NeverApplies, "never apply"},
                                                   {Result::NothingWritten, "nothing written"},
                                                   {Result::NotReached, "not reached"}};
  for (const auto& [result, words] : others) {
    if (const int count = report.countOf(result); count > 0) line.text += ", " + std::to_string(count) + " " + words;
  }
  // The counts can add up to less than this total, because Stopped and Failed are not among them;
  // a stopping item is named in what follows.
  line.text += " (of " + std::to_string(report.items.size()) + ")";
  std::string unsound;
  for (const PreviewItem& item : report.items) {
    if (!item.landing.sound()) unsound += (unsound.empty() ? "" : ", ") + printable(item.run.item.name);
  }
  if (const PreviewItem* stopper = report.stopper()) {
    line.text += "; the run stops at " + printable(stopper->run.item.name) + " with " +
                 failureDescription(report.end.failureCode);
  } else {
    line.text += "; the run ends normally";
  }
  if (!unsound.empty()) line.text += "; greltix would damage " + report.level + " (" + unsound + ")";
  // The worst case is tested first, so an error is not softened to a warning by the exit status. A
  // refused write sets the tone without being named in the text; runProblems() gives its wording.
  if (report.stopper() != nullptr || !unsound.empty() || !report.refusedWrite.empty()) {
    line.tone = Tone::Error;
  } else if (report.exitStatus() != 0) {
    line.tone = Tone::Warning;
  } else {
    line.tone = Tone::Good;
  }
  return line;
}

// Keeps errors and warnings apart while walking the items once, then joins them, so every error
// stands before the first warning. Within the warnings, those of items come first, in item order,
// and those of the whole report last.
std::vector<PicturesPageContent::Problem> runProblems(const SetPreview& report,
                                                      const std::vector<std::vector<std::string>>& itemWarnings) {
  std::vector<PicturesPageContent::Problem> errors, warnings;
  if (report.startUpEnd) errors.push_back({*report.startUpEnd, std::nullopt, Tone::Error});
  if (!report.refusedWrite.empty()) errors.push_back({report.refusedWrite, std::nullopt, Tone::Error});
  for (std::size_t i = 0; i < report.items.size(); ++i) {
    const PreviewItem& item = report.items[i];
    if (item.run.endedRun) {
      // The item's own check gives the reason when it is what ends the run; otherwise the refused
      // write's text is used. If that is empty, the message stops after the failure.
      const std::string& reason = item.check.endsRun() ? item.check.reason : report.refusedWrite;
      errors.push_back({"the run stops here with " + failureDescription(report.end.failureCode) +
                            (reason.empty() ? "" : ": " + reason),
                        i, Tone::Error});
    }
    for (const std::string& error : item.landing.errors) errors.push_back({error, i, Tone::Error});
    if (notApplied(item.result)) warnings.push_back({notAppliedText(item), i, Tone::Warning});
    // itemWarnings is matched to the items by position and may be shorter than the list.
    if (i < itemWarnings.size()) {
      for (const std::string& warning : itemWarnings[i]) warnings.push_back({warning, i, Tone::Warning});
    }
  }
  for (const std::string& warning : report.warnings) warnings.push_back({warning, std::nullopt, Tone::Warning});
  errors.insert(errors.end(), warnings.begin(), warnings.end());
  return errors;
}

// Only a replaced item is looked at for damage. The failure in a stopping item's badge comes from
// the run's end, not from the item.
Badge itemBadge(const PreviewItem& item, const RunEnd& end) {
  switch (item.result) {
    case Result::Replaced:
      if (!item.landing.sound()) return {"replaced: damages the level", Tone::Error};
      return {"replaced", Tone::Good};
    case Result::NothingWritten: return {"nothing written", Tone::Warning};
    case Result::NotFound: return {"not found", Tone::Warning};
    case Result::Skipped: return {"skipped", Tone::Warning};
    case Result::NeverApplies: return {"never applies", Tone::Warning};
    case Result::Stopped:
    case Result::Failed: return {"the run stops: " + failureDescription(end.failureCode), Tone::Error};
    case Result::NotReached: return {"not reached", Tone::Plain};
    case Result::PassesOver: return {"passes over", Tone::Plain};
    case Result::AppliedAlready: return {"applied already", Tone::Plain};
  }
  // The switch has no default, which lets a compiler warn about a result without a case; this
  // return serves a value outside the enumeration.
  return {"", Tone::Plain};
}

}  // namespace greltix::authoring
