// SPDX-License-Identifier: MIT
// greltix-lib preview: the whole run of a set on a copy of the level in
// memory; the level file is only read.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/reports/PreviewReport.h"
#include "authoring/tasks/PreviewTask.h"

namespace greltix::authoring {

namespace {

// Tries a set's whole run on an in-memory copy of a level and reports what it would write.
// parsePreview turns the words into a PreviewRequest and refuses outputs that would clash;
// previewLevel does the run and writes the copy and pictures asked for; runPreview then chooses a
// stream and a form for the report. Since the copy may itself go to standard output, that choice
// can be made only from the finished result. previewCommand ties these together as a Command for
// the caller.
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
    "\n"
    "Players do run greltix twice on one level. So the set is also run a second\n"
    "time, by greltix's own driver and patches, on the copy as the first run\n"
    "leaves it; an item whose .org block or colour still stands there (or stands\n"
    "there anew, made by the first run's writes) gets a line \"a second run of\n"
    "greltix writes D1 again at page 0 x 8 y 16 (position 1033)\", and the summary\n"
    "counts them. A write of the second run that changes no byte is not one.\n"
    "A level or library name with a blank, which greltix cannot be given, is\n"
    "warned about.\n"
    "\n"
    "Exit status 1 when the run would stop, some item would not apply (a\n"
    "pass-over is no problem, nor a change applied already: the level holds it,\n"
    "as check --level says with status 0 too), a write lands outside the texture\n"
    "pages or the palette, and when greltix could not write the level (it fails\n"
    "at its first write); the same with --json. What a second run would write\n"
    "again does not change the status.\n"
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
    "  does not apply and when \"tr1\" is false; \"changedBytes\"; \"secondRun\"\n"
    "  (where a second run writes the item again: {\"page\", \"x\", \"y\" (null for a\n"
    "  colour), \"position\"}, or null); \"warnings\" (about its entries and what\n"
    "  its writes do to the textures);\n"
    "\"replaced\" (how many items); \"end\" {\"how\": \"normal\", \"stop\", \"failure\"\n"
    "or \"start-up\" (the run ends before its first item); \"failure\" (its number, or\n"
    "null); \"item\" (the item it ends in, or null); \"text\" (the failure's text or\n"
    "why start-up ends it, or null)}; \"copy\" (the --save file, or null) and\n"
    "\"copyHex\", as \"levelHex\".\n";

// Checks the words and the outputs before any file is touched. The set is written as a word like
// /T, so the positional words are taken without a limit, split into set and rest, and the rest
// must be the level alone. What needs the files themselves, such as whether --save names the level
// under another name, cannot be told from the words and is not decided here.
PreviewRequest parsePreview(const Arguments& arguments) {
  // For preview LEVEL /S this leaves LEVEL in words and puts the set aside. Counting before the
  // split would take /S for a second file.
  const WordsAndSet split = takeSetOption(arguments.positional());
  // Keeps the later front() valid, for instance when preview /T is given with no level.
  if (split.words.empty()) throw UsageError("the level file is needed");
  // Two words are left when a user puts the library after the level, as in preview LEVEL user.mod.
  // The message then quotes user.mod, the first word that has no place; the library has to be
  // given with --library.
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  // Without --json the same --save - is allowed, because the text report can move to standard
  // error. A JSON object is promised on standard output, so here neither of the two can make way
  // and the command is refused.
  if (arguments.has("--json") && arguments.value("--save") == kStandardOutputName) {
    throw UsageError("--json and --save - would both write to standard output");
  }
  // Pictures are a set of several files and so need a directory; one stream cannot hold them. This
  // is refused with and without --json. Only the bare - is meant, so ./- passes as the name of a
  // directory.
  if (arguments.value("--pictures") == kStandardOutputName) {
    throw UsageError("--pictures needs a directory, which standard output (-) is not; ./- names one called -");
  }
  // A missing set means Parziale, where init demands one: preview changes neither level nor
  // library, so a default costs nothing. The options are handed on as given, and a --library that
  // is absent is not replaced here. The order level, set, library, copy, pictures must stay that
  // of PreviewRequest, as the three file options look alike and a swap among them could go
  // unnoticed.
  return {split.words.front(), split.set.value_or(ModificationSetId::Parziale), arguments.value("--library"),
          arguments.value("--save"), arguments.value("--pictures")};
}

// Starts a preview and reports on it. A usage or file error leaves as an exception before the
// first line of the report is written, so standard output carries no half-finished text or JSON in
// that case.
int runPreview(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // Three options take a value and only --json is a switch. The set words are in neither list;
  // they stay positional for parsePreview to pick out.
  const Arguments arguments(words, {{"--library", "--save", "--pictures"}, {"--json"}});
  // Both output and the address of its standard stream are passed: the first for what has to be
  // said during the work, the second for the copy when --save is -. By the time the result is
  // back, a copy bound for standard output has been dealt with, and the result says so in
  // copyToStandardOutput.
  const PreviewResult result = previewLevel(parsePreview(arguments), host, output, &output.out);
  // With the copy on standard output, the report goes to standard error.
  std::ostream& out = result.copyToStandardOutput ? output.err : output.out;
  // In this branch out is standard output: parsePreview has refused --json with --save -, the one
  // case that would move the report elsewhere.
  if (arguments.has("--json")) {
    // The JSON goes out first and the line about the pictures after it, as a note on another
    // channel. Writing that line to out would put text behind the object and spoil it for a
    // parser. Without --pictures there is nothing to tell and no note is made.
    out << previewJson(result);
    // Standard output holds the JSON object alone.
    if (result.pictures) output.note(picturesText(result));
  } else {
    // Goes to either stream. With --save - the bytes of the level copy fill standard output, so
    // the text is found on standard error, and a redirected copy stays free of it.
    out << previewText(result);
  }
  // Worked out from the result alone, so --json and the text form end with the same status. Sound
  // pictures or a written copy do not make up for a run that stops: a script should look at the
  // status and not at whether files appeared.
  return exitStatus(result);
}

}  // namespace

// The returned Command holds the run function and a help text whose braced names, such as
// {PALETTE}, have been replaced by numbers. The square brackets around the set in the usage line
// match the default in parsePreview; if that default is dropped, the usage and the help have to
// change with it.
Command previewCommand() {
  return {"preview", "preview LEVEL [/T|/P|/S|/L|/G] [--library FILE] [--save FILE] [--json] [--pictures DIR]",
          "the whole run of a set on a copy of the level in memory", withFormatNumbers(kHelp), runPreview};
}

}  // namespace greltix::authoring
