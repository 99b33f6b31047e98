// SPDX-License-Identifier: MIT
// greltix-lib revert: a copy of a level with a set's changes taken back.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/ShortOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/RevertReport.h"
#include "authoring/tasks/RevertTask.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Makes a copy of a level with the changes of a set taken back. The words pass through several
// stages: short options are spelled out, the repeatable --at choices are set aside, Arguments
// reads the remainder, and the set option is picked from the positional words. Only then are the
// choices parsed, because their item names and the form of their places depend on the set. The
// finished RevertRequest goes to revertLevel, whose result gives the report and the exit status.
constexpr std::string_view kHelp =
    "Writes to OUTPUT a copy of LEVEL, a level the set was applied to, with the\n"
    "set's changes taken back, when greltix's own run says which level greltix\n"
    "made LEVEL from. The items are taken in the opposite order of greltix's run,\n"
    "so each sees the level as greltix left it after that item. Every place where\n"
    "an item's .mod bytes stand (a block's rows each in one {ROW}-byte level row from\n"
    "position {FIRST}, a colour's bytes anywhere) and where putting the item's .org\n"
    "bytes back would make greltix's first match land there is a place greltix\n"
    "could have written it. Each choice of one such place for each item gives a\n"
    "level; greltix's run of the set on it, with the library, must give LEVEL back\n"
    "byte for byte, writing each item where it was chosen. OUTPUT is written only\n"
    "when exactly one level passes, and it takes something back; LEVEL itself is\n"
    "only read.\n"
    "\n"
    "For each item it says:\n"
    "  reverted     its .mod bytes at that place are put back as its .org bytes\n"
    "  not applied  its .mod bytes stand nowhere greltix could have written them:\n"
    "               greltix did not write it (its .org was not in the level)\n"
    "  ambiguous    the levels greltix could have made LEVEL from put it back at\n"
    "               different places, which are listed\n"
    "  passes over  a pass-over pair: greltix changed nothing, nothing to take back\n"
    "  no change    greltix skips the item or never writes it: nothing to take back\n"
    "and, where an item stops greltix's run, that nothing after it was applied: a\n"
    "level the set was applied to up to a stop is reverted up to it.\n"
    "\n"
    "  /T /P /S /L /G        the set, as for greltix; /P (Parziale) when not given\n"
    "  -o, --output FILE     the copy to write (never the level or the library)\n"
    "  --library FILE        the patch library (default: user.mod in the current\n"
    "                        directory)\n"
    "  --at ITEM=PAGE,X,Y    where greltix wrote the item's block (its first pixel),\n"
    "                        for an item said to be ambiguous; --at ITEM=POSITION for\n"
    "                        a colour item; as often as needed, once an item\n"
    "  --json                one JSON object instead of the report: \"set\", \"level\"\n"
    "                        and \"levelHex\", \"library\" and \"libraryHex\", \"output\"\n"
    "                        and \"outputHex\" (a name as text; null, or its bytes in\n"
    "                        hex when they are no valid UTF-8), \"outcome\"\n"
    "                        (\"reverted\", \"not applied\", \"ambiguous\", \"not given\n"
    "                        back\", \"choice refused\"), \"written\", \"items\" (each\n"
    "                        with its \"item\", \"kind\", \"org\", \"mod\", \"step\" as\n"
    "                        above, its \"place\", the \"places\" an ambiguous item could\n"
    "                        have been written at or where a .mod not applied stands,\n"
    "                        \"morePlaces\" and \"reason\"; a place is its \"position\",\n"
    "                        and \"page\", \"x\" and \"y\" for a block), \"takenBack\",\n"
    "                        \"levels\" and \"moreLevels\" (the levels greltix could\n"
    "                        have made LEVEL from, counted up to {MOSTLEVELS}), \"check\" (what\n"
    "                        greltix's run on the level with the changes taken back\n"
    "                        gives), \"choices\" and \"refusedChoices\" (the --at\n"
    "                        places, and those no such level has), \"stoppedAt\" (the\n"
    "                        item that stops greltix's run), \"warnings\" and \"notes\"\n"
    "\n"
    "Exit status 0 only when OUTPUT was written; 1, with nothing written, when the\n"
    "set was not applied to LEVEL (no item taken back), when several levels could\n"
    "have been and no --at settles it, when greltix's run on the level with the\n"
    "changes taken back would not give LEVEL again, and when an --at names a place\n"
    "no such level has the item written at.\n";

// "--at ITEM=..." may be given as often as there are items, which Arguments does not take.
std::pair<std::vector<std::string>, std::vector<std::string>> takeChoices(const std::vector<std::string>& words) {
  // Every word ends up in one of the two lists, in its original order, except a separate "--at",
  // which is dropped once its value is taken.
  std::vector<std::string> rest, choices;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // From the end-of-options word on, everything goes to rest, so a later file named "--at=x"
    // stays a file name. The marker itself is passed on too, because Arguments has to see where
    // the options end.
    if (words[i] == kEndOfOptions) options = false;
    if (options && words[i].rfind("--at=", 0) == 0) {
      // Five characters are the length of "--at=", so "--at=R4=0,16,32" leaves "R4=0,16,32". The
      // second equals sign is left for parseChoice.
      choices.push_back(words[i].substr(5));
    } else if (options && words[i] == "--at") {
      if (i + 1 >= words.size()) throw UsageError("--at needs ITEM=PAGE,X,Y");
      // The next word is taken as the value whatever it looks like, and ++i keeps the loop from
      // reading it again as an option.
      choices.push_back(words[++i]);
    } else {
      rest.push_back(words[i]);
    }
  }
  return {rest, choices};
}

// Splits at commas and parses each part: "2,0,64" is cut at offsets 0, 2 and 4 and gives 2, 0 and
// 64. How many numbers there must be is left to parseChoice, which knows the item's kind.
std::vector<std::int64_t> numbersOf(const std::string& text) {
  std::vector<std::int64_t> numbers;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const auto number = parseNumber(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    // One bad part discards the numbers already read. The empty list then fails the caller's size
    // check, so a malformed place and one with the wrong count get the same message.
    if (!number) return {};
    numbers.push_back(*number);
    if (comma == std::string::npos) return numbers;
    // comma is a found index, so this is at most the length of the text, which substr still
    // accepts.
    from = comma + 1;
  }
}

// Turns ITEM=PLACE into an item and a position in the level. The item is looked up in the given
// set, and its kind decides whether the place is one number or PAGE,X,Y.
RevertChoice parseChoice(const std::string& word, ModificationSetId set) {
  const std::size_t equals = word.find('=');
  if (equals == std::string::npos) throw UsageError("--at " + word + ": give ITEM=PAGE,X,Y");
  // Letters are folded on both sides of the comparison, so r4 finds R4. The choice returned
  // carries the table's spelling, not the typed one, which parseRevert relies on to detect
  // duplicates.
  const ByteString name = foldLetters(word.substr(0, equals));
  const std::vector<std::int64_t> numbers = numbersOf(word.substr(equals + 1));
  for (const SetItem& item : setItems(set)) {
    if (foldLetters(item.name) != name) continue;
    if (item.colour) {
      // The size is tested first, so an empty list from numbersOf is refused before numbers[0] is
      // read.
      if (numbers.size() != 1 || numbers[0] < 1) {
        throw UsageError("--at " + word + ": a colour item's place is its position, a whole number from 1");
      }
      return {item.name, numbers[0]};
    }
    // X must lie below the row width and Y below the number of rows in a page, since an X past the
    // row would run on into the next one. PAGE has only its lower bound tested here; no level has
    // been read yet to say how many pages there are.
    if (numbers.size() != 3 || numbers[0] < 0 || numbers[1] < 0 || numbers[1] >= levelformat::kRowBytes ||
        numbers[2] < 0 || numbers[2] >= levelformat::kPageRows) {
      throw UsageError("--at " + word + ": a block's place is PAGE,X,Y, with X and Y from 0 to " +
                       std::to_string(levelformat::kRowBytes - 1));
    }
    // A block's page, x and y become a single position, so both kinds of item leave here in the
    // same form.
    return {item.name, levelformat::pixelPosition({numbers[0], numbers[1], numbers[2]})};
  }
  // Reached only when no item of the set has the name; an item with a bad place has already thrown
  // above.
  const SetInfo& info = setInfo(set);
  throw UsageError("--at " + word + ": set " + std::string(info.name) + " (" + std::string(info.option) +
                   ") has no item " + word.substr(0, equals));
}

// Keeps the output format apart from the request, as it matters to the printing and not to the
// revert.
struct ParsedRevert {
  RevertRequest request;
  bool json = false;
};

ParsedRevert parseRevert(const std::vector<std::string>& words) {
  // Short names are spelled out first, so that "-o" is "--output" by the time Arguments reads the
  // words; it is told of the long name alone.
  const auto [rest, choiceWords] = takeChoices(withLongNames(words, {{"-o", "--output"}}));
  const Arguments arguments(rest, {{"--output", "--library"}, {"--json"}});
  // A set option such as /T comes through Arguments as a positional word, so it must be taken out
  // before the file names are counted.
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.empty()) throw UsageError("the level file is needed");
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  // Without a set option the set is Parziale, and the --at items are then looked up in that set.
  RevertRequest request{split.words.front(),
                        arguments.value("--library"),
                        arguments.required("--output"),
                        split.set.value_or(ModificationSetId::Parziale),
                        {}};
  // Parsed after the set is known, so an --at may stand before the set option on the command line.
  for (const std::string& word : choiceWords) {
    const RevertChoice choice = parseChoice(word, request.set);
    for (const RevertChoice& earlier : request.choices) {
      // Plain equality is enough because parseChoice returns the table's spelling: "--at r4=..."
      // and "--at R4=..." are found to be the same item.
      if (earlier.item == choice.item) throw UsageError("--at " + word + ": " + choice.item + " is chosen twice");
    }
    request.choices.push_back(choice);
  }
  return {request, arguments.has("--json")};
}

int runRevert(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const ParsedRevert parsed = parseRevert(words);
  const RevertResult result = revertLevel(parsed.request, host, output);
  output.out << (parsed.json ? revertJson(result) : revertText(result));
  return exitStatus(result);
}

}  // namespace

Command revertCommand() {
  std::string help = withFormatNumbers(kHelp);
  const std::string most = "{MOSTLEVELS}";
  // find must succeed: if the mark were gone from the help, npos would make replace throw
  // std::out_of_range. Only the first occurrence is filled in, so a second one would show up as
  // typed.
  help.replace(help.find(most), most.size(), std::to_string(kMostLevels));
  return {"revert", "revert LEVEL [/T|/P|/S|/L|/G] -o OUTPUT [--library FILE] [--at ITEM=PAGE,X,Y]... [--json]",
          "a copy of a level with a set's changes taken back, checked by greltix's run", help, runRevert};
}

}  // namespace greltix::authoring
