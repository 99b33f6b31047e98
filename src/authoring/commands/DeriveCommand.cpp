// SPDX-License-Identifier: MIT
// greltix-lib derive: a library for a set from the differences of two
// levels, proved by greltix's own run.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/ShortOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/DeriveReport.h"
#include "authoring/tasks/DeriveTask.h"

namespace greltix::authoring {

namespace {

// This text holds the marks {WINDOW} and {LOCKWAIT}, so it must pass through withFormatNumbers
// before it is shown; printed directly, it would show the marks themselves.
constexpr std::string_view kHelp =
    "Makes LIBRARY, the set's entries that turn ORIGINAL into CHANGED, from the\n"
    "differences of the two levels (of one length) on the texture pages and in the\n"
    "palette. Paint a copy of your level with any program, then derive the library\n"
    "from the two.\n"
    "\n"
    "Changed pixels that touch (at a side or a corner) form a region, and each\n"
    "region's rectangle a block for one of the set's texture items, in run order;\n"
    "when there are more regions than texture items, the two whose joined block\n"
    "holds the fewest unchanged bytes are joined, again and again. Each block's .org\n"
    "entry is the bytes ORIGINAL holds there when its item runs, its .mod entry\n"
    "CHANGED's. greltix replaces the first place where the whole .org block\n"
    "matches, which may stand earlier than the block; and run a second time, on\n"
    "the level its first run made, it would replace the .org wherever it still\n"
    "stands there. So the block is grown, by rows above or below and columns to\n"
    "either side, until greltix's first match is its own place and its .org stands\n"
    "nowhere in CHANGED: a library derive makes changes nothing more when greltix\n"
    "runs it twice. The unchanged bytes the blocks hold, those growing added too,\n"
    "are said (greltix writes them as they are), and each grown block says from\n"
    "what to what, why, and when it reaches from one page into another. The\n"
    "palette's changed colours become the set's colour items, whole colours each\n"
    "(colours next to each other are one run, whichever of their bytes changed),\n"
    "the nearest runs joined when there are more than items while greltix can\n"
    "still find the joined run inside one of its {WINDOW}-byte search windows, and\n"
    "grown by colours as blocks are. Items left over get pass-over pairs (see\n"
    "init). Lunghi's items look up R4.org to R7.org and write R4L.mod to R7L.mod: a\n"
    "library for /L holds those, and Totale's R4 to R7 would look up the same .org.\n"
    "\n"
    "Then greltix's own driver and patches run the set on a copy of ORIGINAL with\n"
    "the new library, and the result is compared with CHANGED byte for byte; where\n"
    "an item's .org still stands in CHANGED however it grows, or the result is\n"
    "not CHANGED, greltix runs the library a second time on the level its first\n"
    "run made, and each place it writes again is said (\"a second run writes D3\n"
    "again at page 4 x 136 y 192\"). LIBRARY is written all the same, with what\n"
    "could be expressed.\n"
    "\n"
    "  /T /P /S /L /G        the set, as for greltix; /P (Parziale) when not given\n"
    "  -o, --output LIBRARY  the library to make (a new file, unless --replace)\n"
    "  --page N IMAGE.png    in place of CHANGED, and as often as needed: page N of\n"
    "                        ORIGINAL as painted in the image (256 x 256), each pixel\n"
    "                        the index of its colour in ORIGINAL's palette, by the\n"
    "                        rules of add-texture --image; where the palette holds a\n"
    "                        colour at several indices, the index of the page as it\n"
    "                        was wins; transparent pixels painted where an opaque\n"
    "                        object texture lies become index 0, which the game\n"
    "                        draws in palette colour 0 there: a warning says how\n"
    "                        many, and in which textures\n"
    "  --replace             replace LIBRARY when it is there (only a library)\n"
    "  --force               with --replace, replace a file that does not look like\n"
    "                        a library\n"
    "  --allow-second-run    a library that a second run of greltix changes more is\n"
    "                        no failure\n"
    "  --json                one JSON object instead of the report: \"set\",\n"
    "                        \"original\", \"changed\" and \"library\" (a name as text)\n"
    "                        with \"originalHex\", \"changedHex\" and \"libraryHex\"\n"
    "                        (null, or its bytes in hex when they are no valid\n"
    "                        UTF-8), \"newFile\", \"changedBytes\", \"pageBytes\",\n"
    "                        \"paletteBytes\", \"paletteRuns\", \"regions\", \"blocks\",\n"
    "                        \"unchangedBytes\", \"items\" (each with its \"item\",\n"
    "                        \"kind\", \"org\", \"mod\", what it \"derived\", its \"block\"\n"
    "                        and the \"changedPixels\" it grew from, or its \"colours\"\n"
    "                        and \"changedColours\", \"grownToBeFirst\",\n"
    "                        \"grownToBeOnce\", \"unchangedBytes\" and the \"pages\" a\n"
    "                        block lies on), \"unexpressed\", \"entries\",\n"
    "                        \"passOvers\", \"makesTheLevel\", \"differingBytes\",\n"
    "                        \"firstDifference\", \"secondRun\" (each item a second run\n"
    "                        writes again, and its place), \"secondRunRan\" (whether\n"
    "                        greltix's own second run said so), \"allowSecondRun\",\n"
    "                        \"transparentPaint\" (each page with its image, how many\n"
    "                        pixels and which object textures), \"warnings\", \"notes\"\n"
    "\n"
    "Exit status 0 only when greltix's run with the library gives CHANGED byte for\n"
    "byte and a second run writes nothing (or --allow-second-run); 1 otherwise,\n"
    "with each difference it could not express named: a change outside the\n"
    "texture pages and the palette, more palette runs than colour items, a block\n"
    "or colour run whose first match greltix finds elsewhere however it grows;\n"
    "and each place a second run writes again.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

// The command line in two parts: rest keeps its order and goes on to Arguments, while pages holds
// both words of each --page as text, with neither the number nor the image name looked at yet.
struct Words {
  std::vector<std::string> rest;
  std::vector<std::pair<std::string, std::string>> pages;  ///< --page N IMAGE, in order
};

// "--page N IMAGE" takes two words, which Arguments does not know.
Words takePages(const std::vector<std::string>& words) {
  Words split;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // From here on --page is an ordinary argument, and options never becomes true again. The "--"
    // itself is not dropped: it falls into the branch below and reaches Arguments, which needs to
    // see it to end its own options at the same place.
    if (words[i] == "--") options = false;
    if (!options || words[i] != "--page") {
      split.rest.push_back(words[i]);
      continue;
    }
    // i + 2 is the index of the image, which must still lie inside the words. With four words,
    // --page at index 1 just fits, as the image is at 3; at index 2 it is refused. Without the
    // test the next line would read past the end of the vector.
    if (i + 2 >= words.size()) throw UsageError("--page needs a page number and an image");
    split.pages.emplace_back(words[i + 1], words[i + 2]);
    // Together with the loop's own ++i this steps over all three words, so neither the number nor
    // the image is taken for a level name.
    i += 2;
  }
  return split;
}

// Each step works on what the one before it left: short names become long ones, --page and its
// words are taken out, Arguments sorts the options, and takeSetOption removes the set, so that
// only level names remain to be counted. Whether to print JSON comes back through the reference,
// as it concerns the report and is no part of the request. The parsing only reads words; no file
// is opened here.
DeriveRequest parseDerive(const std::vector<std::string>& words, bool& json) {
  // -o has to be rewritten first, because Arguments below is told of --output alone.
  const Words split = takePages(withLongNames(words, {{"-o", "--output"}}));
  const Arguments arguments(split.rest, {{"--output"}, {"--replace", "--force", "--allow-second-run", "--json"}});
  const WordsAndSet positional = takeSetOption(arguments.positional());
  // With --page the painted images stand in for CHANGED, so ORIGINAL is the only level to name;
  // otherwise both are needed. The two count checks below hold the words to exactly this number,
  // and the plain indexing of words[0] and words[1] further down relies on them.
  const std::size_t levels = split.pages.empty() ? 2 : 1;
  if (positional.words.size() < levels) {
    throw UsageError(split.pages.empty() ? "give ORIGINAL and CHANGED, or ORIGINAL and --page N IMAGE.png"
                                         : "the original level is needed");
  }
  // words[levels] is the first word too many. After "a.phd b.phd --page 0 p.png" levels is 1, so
  // the message names b.phd and adds that --page takes the place of CHANGED, since b.phd was
  // probably meant as just that.
  if (positional.words.size() > levels) {
    throw UsageError("unexpected argument \"" + positional.words[levels] + "\"" +
                     (split.pages.empty() ? "" : " (--page takes the place of CHANGED)"));
  }
  DeriveRequest request;
  // The library has no default here, unlike in check, which falls back on user.mod: derive makes
  // this file, so its name has to be given.
  request.library = arguments.required("--output");
  // --force only widens what --replace may overwrite, so alone it would have no effect. It is
  // refused as a usage error rather than ignored.
  if (arguments.has("--force") && !arguments.has("--replace")) throw UsageError("--force goes with --replace only");
  request.original = positional.words[0];
  // With pages given, changed keeps its initial value and the request carries its pages instead;
  // exactly one of the two is filled in.
  if (split.pages.empty()) request.changed = positional.words[1];
  // The pairs keep the order of the command line, and the page number goes on as the word typed,
  // so a bad number is not noticed in this function.
  for (const auto& [page, image] : split.pages) request.pages.push_back({page, image});
  // One library is derived for one set, so a missing option must become a definite set here, where
  // check leaves it open to mean all five.
  request.set = positional.set.value_or(ModificationSetId::Parziale);
  request.replace = arguments.has("--replace");
  request.force = arguments.has("--force");
  request.allowSecondRun = arguments.has("--allow-second-run");
  // Set last, so json keeps the caller's value when a usage error is thrown above.
  json = arguments.has("--json");
  return request;
}

// deriveLibrary does all the work, writing the library and proving it, before the report is
// printed. A result that falls short of CHANGED is not thrown but reported like any other, and
// exitStatus turns it into status 1; the library has been written by then all the same.
int runDerive(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  bool json = false;
  const DeriveRequest request = parseDerive(words, json);
  const DeriveResult result = deriveLibrary(request, host, output);
  output.out << (json ? deriveJson(result) : deriveText(result));
  return exitStatus(result);
}

}  // namespace

// The usage has two forms, parted by the single line break after the first [--json], and helpText
// prints each on its own line. The second form is spread over two literals that the language joins
// into one line, so the blank at the end of the first literal is needed to keep [--force]] and
// [--allow-second-run] apart.
Command deriveCommand() {
  return {
      "derive",
      "derive ORIGINAL CHANGED [/T|/P|/S|/L|/G] -o LIBRARY [--replace [--force]] [--allow-second-run] [--json]\n"
      "derive ORIGINAL --page N IMAGE.png [--page N IMAGE.png]... [/T|/P|/S|/L|/G] -o LIBRARY [--replace [--force]] "
      "[--allow-second-run] [--json]",
      "a library from the differences of two levels, checked by greltix's run", withFormatNumbers(kHelp), runDerive};
}

}  // namespace greltix::authoring
