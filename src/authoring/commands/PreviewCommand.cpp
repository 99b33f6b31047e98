// SPDX-License-Identifier: MIT
// greltix-lib preview: the whole run of a set on a copy of the level in
// memory; the level file is only read.

#include <functional>
#include <sstream>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/GreltixNames.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/pictures/PreviewPictures.h"
#include "authoring/preview/ItemCheck.h"
#include "authoring/preview/ItemReading.h"
#include "authoring/preview/PreviewJson.h"
#include "authoring/preview/PreviewReport.h"
#include "authoring/preview/PreviewRun.h"
#include "level/Tr1Level.h"
#include "patch/LevelFormat.h"
#include "run/CommandLine.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Does the whole run of the set on the level exactly as greltix would do it -\n"
    "the same lookups, scans and order, each patch seeing the earlier ones' writes -\n"
    "but on a copy in memory: the level file is opened for reading only and never\n"
    "written. For each item it prints the result and where the block or colour\n"
    "would be written: texture page, x and y (and the file position) for a block,\n"
    "the file position for a colour.\n"
    "\n"
    "greltix writes wherever it finds the first match, so each write is also\n"
    "named by the section of the Tomb Raider 1 level that holds it (\"writes into\n"
    "texture page 0\", \"writes into the palette\"; every section a block's rows\n"
    "reach). A block belongs wholly in the texture pages, a colour wholly in the\n"
    "palette; a write anywhere else is an error that says what greltix would\n"
    "damage. For a file that is no TR1 level a warning says why, and the writes\n"
    "are shown without sections.\n"
    "\n"
    "Under a block it also names the object textures and sprites the block\n"
    "covers, wholly or in part, and how many room and mesh faces name them;\n"
    "under a colour patch, the palette colours it changes and how many coloured\n"
    "faces and texture pixels use them. A block that writes only pixels no\n"
    "texture uses changes nothing the game draws: a warning. So is a .mod block\n"
    "that puts index 0 where the .org has another index in a see-through\n"
    "texture or a sprite (a hole in the game), or takes index 0 away there.\n"
    "\n"
    "  /T /P /S /L /G     the set, as for greltix; /P (Parziale) when not given\n"
    "  --library FILE     the patch library (default: user.mod in the current directory)\n"
    "  --save FILE        also write the copy, as the run leaves it, to FILE (never\n"
    "                     the level or the library, under whatever name); it is\n"
    "                     written even when a write is an error, since it is a copy;\n"
    "                     --save - writes it to standard output, and the report\n"
    "                     then goes to standard error (not with --json)\n"
    "  --json             one JSON object on standard output instead of the text\n"
    "  --pictures DIR     also draw what the run writes, into DIR (made when missing):\n"
    "                     for each texture page it writes, the page before and\n"
    "                     after (page-03-before.png, page-03-after.png, in the\n"
    "                     level's palette, 2 x) and both side by side with each\n"
    "                     item's rectangle outlined and named (page-03-compare.png);\n"
    "                     for a page whose colours only a colour patch changes, the\n"
    "                     two side by side alone; each block before and after,\n"
    "                     6 to 12 x (item-01-before.png, item-01-after.png); the\n"
    "                     palette before and after when a colour patch writes\n"
    "                     (palette-before.png, palette-after.png); and index.html,\n"
    "                     one page that opens with how the run ends and its\n"
    "                     problems, an item's warnings among them, and shows a card\n"
    "                     for each item; it uses nothing outside DIR (no script, no\n"
    "                     network). Where the game leaves index 0 undrawn (a\n"
    "                     see-through texture, a sprite), index 0 is a grey\n"
    "                     checkerboard. Pages of a level that is no readable TR1\n"
    "                     level are grey.\n"
    "\n"
    "LEVEL and the library are found as greltix finds them: whatever the case of\n"
    "the stored names, by their 8.3 form, with \\ or / between directories.\n"
    "An item whose .org is a pass-over entry passes over (no change); one that\n"
    "greltix does not find but whose .mod bytes greltix's own search finds in\n"
    "the level (as the earlier items leave it) is applied already, with its place.\n"
    "A level or library name with a blank, which greltix cannot be given, is\n"
    "warned about.\n"
    "\n"
    "Exit status 1 when the run would stop, some item would not apply (a\n"
    "pass-over is no problem), a write lands outside the texture pages or the\n"
    "palette, and when greltix could not write the level (it fails at its first\n"
    "write); the same with --json.\n"
    "When the command cannot run (its command line, a file it cannot read, an\n"
    "output it refuses or cannot write), the message goes to standard error and\n"
    "nothing to standard output, with --json too.\n"
    "\n"
    "The --json object's keys: \"set\" {\"option\", \"name\"}; \"level\" and \"library\"\n"
    "(their names as text) with \"levelHex\" and \"libraryHex\" (null, or, for a\n"
    "name whose bytes are no valid UTF-8, which stand as U+FFFD in the text, all\n"
    "its bytes in hex, to recover it exactly); \"tr1\" (whether the level's\n"
    "sections are named) and \"tr1Reason\" (why not, or null); \"warnings\"\n"
    "(about the whole run, also on standard error); \"items\", one object per item\n"
    "of the set, in order, with\n"
    "  \"item\", \"kind\" (\"texture\" or \"colour\"), \"org\" and \"mod\" (the entry names),\n"
    "  \"outcome\": \"replaced\", \"nothing written\" (reported replaced, no byte\n"
    "  written), \"not found\", \"skipped\", \"never applies\", \"passes over\" (a\n"
    "  pass-over pair, see init), \"applied-already\" (not found, but its .mod\n"
    "  bytes stand where greltix's search finds them), \"stopped\" (STOP),\n"
    "  \"failed\" or \"not reached\"; \"greltixOutcome\" (the same without the two\n"
    "  readings of the tool: what greltix itself does, \"never applies\" for a\n"
    "  pass-over, \"not found\" for a change applied already); \"appliedAt\" (the\n"
    "  position of the .mod bytes, or null); \"failure\" (the failure number with\n"
    "  \"failed\", else null); \"reason\" (the sentence of the text form, or null);\n"
    "  \"writes\", one object per write in order: \"position\" (1-based), \"length\",\n"
    "  \"sections\" (the names of those it lies in), \"sound\" (in the texture\n"
    "  pages for a block, in the palette for a colour), and \"objectTextures\",\n"
    "  \"spriteTextures\" and \"faces\" as below for the bytes of that write (null\n"
    "  for a colour); \"sections\" (each section written, once) and \"sound\"\n"
    "  (every write sound); the sections and \"sound\" are null when \"tr1\" is\n"
    "  false; \"errors\" (the writes that are not sound),\n"
    "  \"objectTextures\" and \"spriteTextures\" (what its block touches: lists of\n"
    "  {\"index\", \"whole\"}) and \"faces\" (the room and mesh faces of those object\n"
    "  textures), \"paletteIndices\" (the colours a colour patch changes),\n"
    "  \"colouredFaces\" and \"texturePixels\" (that use them), each null where it\n"
    "  does not apply and when \"tr1\" is false; \"changedBytes\", \"warnings\"\n"
    "  (about its entries and what its writes do to the textures);\n"
    "\"replaced\" (how many items); \"end\" {\"how\": \"normal\", \"stop\", \"failure\"\n"
    "or \"start-up\" (the run ends before its first item); \"failure\" (its number, or\n"
    "null); \"item\" (the item it ends in, or null); \"text\" (the failure's text or\n"
    "why start-up ends it, or null)}; \"copy\" (the --save file, or null) and\n"
    "\"copyHex\", as \"levelHex\".\n";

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
  std::string text;
  const std::int64_t first = item.writes.front().offset + 1;
  if (item.item.colour) {
    text = "position " + std::to_string(first) + ", " + std::to_string(item.writes.front().count) + " bytes";
  } else {
    std::size_t width = 0;
    for (const auto& write : item.writes) width = std::max(width, write.count);
    const bool onPage =
        first >= levelformat::kFirstRowPosition &&
        (!landing.named || (!landing.sections.empty() && landing.sections.front().field == Tr1Field::TexturePage));
    text = (onPage ? pagePlaceText(first) + ", " : std::string()) + std::to_string(width) + " x " +
           std::to_string(item.writes.size()) + " (position " + std::to_string(first) + ")";
  }
  std::int64_t written = 0;
  for (const auto& write : item.writes) written += static_cast<std::int64_t>(write.count);
  if (written != item.changedBytes) {
    text +=
        "; " + std::to_string(written) + " bytes written, " + std::to_string(item.changedBytes) + " of them changed";
  }
  return text;
}

// An item's warnings, which the text form prints after all of its other lines.
using Warnings = std::vector<std::string>;

// The sections a write lands in, and where it would damage the level.
void printLanding(const Landing& landing, std::ostream& out, Warnings& warnings) {
  if (!landing.named || landing.writes.empty()) return;
  out << "                   writes into " << sectionsText(landing) << "\n";
  for (const std::string& error : landing.errors) out << "                   error: " << error << "\n";
  for (const std::string& line : textureLandingLines(landing.textures)) out << "                   " << line << "\n";
  warnings.insert(warnings.end(), landing.textures.warnings.begin(), landing.textures.warnings.end());
}

void printWarnings(const ItemCheck& check, Warnings& warnings) {
  warnings.insert(warnings.end(), check.warnings.begin(), check.warnings.end());
}

// Reported replaced by the patch, with no byte to write.
void printNothingWritten(const ItemCheck& check, std::ostream& out) {
  out << "NOTHING WRITTEN  greltix reports it replaced but writes nothing";
  if (!check.reason.empty()) out << ": " << check.reason;
  out << "\n";
}

void printTexture(const ItemPreview& item, const TextureOutcome& texture, const ItemCheck& check,
                  const Landing& landing, std::ostream& out, Warnings& warnings) {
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
                 std::ostream& out, Warnings& warnings) {
  using Result = ColourOutcome::Result;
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
void printItem(const ItemPreview& item, const RunEnd& end, const ItemCheck& check, const Landing& landing,
               const std::string& refusedWrite, std::ostream& out, Warnings& warnings) {
  std::string name = printable(item.item.name);
  name.resize(std::max<std::size_t>(name.size(), 7), ' ');
  out << "  " << name << " ";
  if (const ItemPreview::Result result = item.result(end); result == ItemPreview::Result::PassesOver) {
    out << "passes over (no change): " << passOverText(item.item) << "\n";
  } else if (result == ItemPreview::Result::AppliedAlready) {
    out << "APPLIED ALREADY  " << printable(item.item.orgName()) << " is not in the level, but "
        << appliedAlreadyText(item.item, *item.appliedAt) << "\n";
    printWarnings(check, warnings);
  } else if (!item.outcome) {
    out << "not reached\n";
  } else if (item.endedRun) {
    out << "RUN STOPS        " << failureDescription(end.failureCode);
    // The entries alone let the item run: the level's refusal ended it.
    const std::string& reason = check.endsRun() ? check.reason : refusedWrite;
    if (!reason.empty()) out << ": " << reason;
    out << "\n";
    if (!item.writes.empty()) out << "                   it wrote first: " << writesText(item, landing) << "\n";
    printLanding(landing, out, warnings);
  } else if (const auto* texture = std::get_if<TextureOutcome>(&*item.outcome)) {
    printTexture(item, *texture, check, landing, out, warnings);
  } else {
    printColour(item, std::get<ColourOutcome>(*item.outcome), check, landing, out, warnings);
  }
}

// Why greltix's start-up would end the run before its first item, if it would.
std::optional<std::string> startUpEnd(const std::string& levelArgument, const ToolFile& level, const ToolFile& library,
                                      ToolFiles& files, const std::function<void(std::string)>& warn) {
  if (level.bytes.empty()) {
    return level.shown + " is empty, and greltix takes an empty level for a missing one: it says \"File " +
           ByteString(levelFileName(normaliseTail(levelArgument))) + " non trovato\" and changes nothing";
  }
  if (library.exists) return std::nullopt;
  if (const HostError refused = files.writeRefusal(library); refused != HostError::None) {
    return library.shown + " does not exist, and greltix cannot create it there (" + hostErrorText(refused) +
           "): it fails at start-up, before the first item";
  }
  warn(library.shown + " does not exist: greltix would create it empty and stop at the first item");
  return std::nullopt;
}

// The report as text: its heading, each item's lines and how the run ends.
PreviewText previewText(const PreviewReport& report) {
  PreviewText text;
  text.heading = "preview of " + report.level + ", set " + std::string(report.set.name) + " (" +
                 std::string(report.set.option) + "), with " + report.library + " (the level file is not changed)";
  if (report.startUpEnd) {
    text.summary = std::string(report.set.name) + " on " + report.level + ": " + *report.startUpEnd;
    return text;
  }
  std::string unsound;
  for (const PreviewItem& item : report.items) {
    std::ostringstream lines;
    PreviewText::Item& itemText = text.items.emplace_back();
    printItem(item.run, report.end, item.check, item.landing, report.refusedWrite, lines, itemText.warnings);
    itemText.lines = lines.str();
    if (!item.landing.sound()) unsound += (unsound.empty() ? "" : ", ") + printable(item.run.item.name);
  }
  std::ostringstream summary;
  summary << report.set.name << " on " << report.level << ": " << report.replacedCount() << " of "
          << report.items.size() << " items replaced" << readingsText(report);
  if (const PreviewItem* stopper = report.stopper()) {
    summary << "; the run stops at " << printable(stopper->run.item.name) << " with "
            << failureDescription(report.end.failureCode);
  } else {
    summary << "; the run ends normally";
  }
  if (!unsound.empty()) {
    summary << "\ngreltix would damage " << report.level << ": " << unsound
            << " would write outside the texture pages or the palette";
  }
  text.summary = summary.str();
  return text;
}

void printPreview(const PreviewText& text, std::ostream& out) {
  out << text.heading << "\n";
  for (const PreviewText::Item& item : text.items) {
    out << item.lines;
    for (const std::string& warning : item.warnings) out << "                   warning: " << warning << "\n";
  }
  out << text.summary << "\n";
}

int runPreview(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--library", "--save", "--pictures"}, {"--json"}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.empty()) throw UsageError("the level file is needed");
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  const std::string& levelArgument = split.words.front();
  const ModificationSetId set = split.set.value_or(ModificationSetId::Parziale);
  const SetInfo& info = setInfo(set);

  const bool json = arguments.has("--json");
  if (json && arguments.value("--save") == kStandardOutputName) {
    throw UsageError("--json and --save - would both write to standard output");
  }
  if (arguments.value("--pictures") == kStandardOutputName) {
    throw UsageError("--pictures needs a directory, which standard output (-) is not; ./- names one called -");
  }

  ToolFiles files(host, output.out);
  const ToolFile& levelFile = files.readLevel(levelArgument);
  const ToolFile& libraryFile =
      files.readLibrary(arguments.value("--library").value_or(std::string(kDefaultLibrary)), ToolFiles::Missing::Empty);
  // The directory first, so that a copy may go into it.
  std::optional<PreviewPictures> pictures;
  if (const auto directory = arguments.value("--pictures")) pictures.emplace(files, *directory);
  const auto savePath = arguments.value("--save");
  const ToolFile* copy = savePath ? &files.claimOutput(*savePath, FileRole::Copy) : nullptr;
  const ByteString& level = levelFile.bytes;
  const ByteString& library = libraryFile.bytes;

  PreviewReport report;
  report.set = info;
  report.level = levelFile.shown;
  report.library = libraryFile.shown;
  const auto warn = [&](std::string message) {
    output.warning(message);
    report.warnings.push_back(std::move(message));
  };
  // greltix finds its options anywhere in its command tail, the level's name included.
  const ByteString tail = normaliseTail(levelArgument + " " + std::string(info.option));
  for (const std::string& name : {levelArgument, arguments.value("--library").value_or("")}) {
    if (const auto blank = blankInName(name)) warn(*blank);
  }
  if (const ModificationSetId programSet = selectSet(tail); programSet != set) {
    warn("\"greltix " + levelArgument + " " + std::string(info.option) + "\" would find " +
         std::string(setInfo(programSet).option) + " in the level's name and apply " +
         std::string(setInfo(programSet).name) + "; run greltix in the level's directory");
  }
  const LibraryListing listing = listLibrary(library);
  if (const auto foreign = notALibrary(library, listing, report.library)) warn(*foreign);
  const HostError levelRefusal = files.writeRefusal(levelFile);
  if (levelRefusal != HostError::None) {
    report.refusedWrite = "greltix may not write " + report.level + " (" + hostErrorText(levelRefusal) + ")";
    warn(report.level + " may not be written by you (" + hostErrorText(levelRefusal) +
         "): greltix opens it for reading only and fails at its first write to it");
  }

  report.startUpEnd = startUpEnd(levelArgument, levelFile, libraryFile, files, warn);
  const Tr1Level sections = readTr1Level(level, Tr1Hint{report.level});
  if (!sections.tr1) report.unnamedReason = sections.reason;
  std::optional<PreviewResult> run;
  if (!report.startUpEnd) {
    if (!sections.tr1) {
      warn("the sections of " + report.level + " that the writes land in cannot be named: " + sections.reason);
    }
    const PreviewResult& result = run.emplace(previewSet(set, level, library, levelRefusal));
    report.items = reportItems(result, library, report.library, listing, sections);
    report.end = result.end;
  }
  if (copy != nullptr) report.copy = copy->shown;

  const PreviewText text = previewText(report);
  // Every output is drawn and claimed, then written, and only then is the
  // report printed: a refusal or a failed write leaves no report that
  // speaks of files that were never written.
  std::optional<PreviewPictures::Drawing> drawing;
  if (pictures) {
    drawing.emplace(pictures->draw(
        reviewPictures({levelFile.shown, levelFile.bytes, &sections, run ? &*run : nullptr, &report, &text})));
  }
  std::optional<PreviewPictures::Written> drawn;
  // The pictures are written before the copy: a clash between them was refused when they were claimed.
  if (drawing) drawn.emplace(pictures->write(*drawing));
  // The copy is made whole only now, to be written; with no run it is the level.
  if (copy != nullptr && run) {
    files.write(*copy, run->level.bytes());
  } else if (copy != nullptr) {
    files.write(*copy, level);
  }

  // With the copy on standard output, the report goes to standard error.
  std::ostream& out = copy != nullptr && copy->standardOutput ? output.err : output.out;
  if (json) {
    out << previewJson(report);
  } else {
    printPreview(text, out);
  }
  if (drawn) {
    const std::string said = "the pictures are in " + drawn->page + (drawn->madeDirectory ? " (a new directory)" : "") +
                             ": " + std::to_string(drawn->images) + " images of " + std::to_string(drawn->pages) +
                             (drawn->pages == 1 ? " texture page" : " texture pages") +
                             (drawn->palette ? " and the palette" : "");
    // Standard output holds the JSON object alone.
    if (json) {
      output.note(said);
    } else {
      out << said << "\n";
    }
  }
  if (copy != nullptr && !json) {
    out << "the copy as the run leaves it " << (copy->standardOutput ? "went to " : "is in ") << copy->shown << "\n";
  }
  return report.exitStatus();
}

}  // namespace

Command previewCommand() {
  return {"preview", "preview LEVEL [/T|/P|/S|/L|/G] [--library FILE] [--save FILE] [--json] [--pictures DIR]",
          "the whole run of a set on a copy of the level in memory", withFormatNumbers(kHelp), runPreview};
}

}  // namespace greltix::authoring
