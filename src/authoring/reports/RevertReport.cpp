// SPDX-License-Identifier: MIT
#include "authoring/reports/RevertReport.h"

#include <cstdio>

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetJson.h"
#include "authoring/levels/TextureAtlas.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

using Step = RevertedItem::Step;
using Outcome = Reversion::Outcome;

// A colour is never on the pages, whatever its position; another item is from
// levelformat::kFirstRowPosition on. Every caller tests this before it asks for page coordinates,
// and shows the bare position otherwise.
bool onThePages(const SetItem& item, std::int64_t position) {
  return !item.colour && position >= levelformat::kFirstRowPosition;
}

// Names the places in the order the item holds them. A list that was cut short ends in "more", so
// two places with morePlaces set hand three entries to listText.
std::string placesText(const RevertedItem& item) {
  std::vector<std::string> places;
  for (const std::int64_t place : item.places) places.push_back(revertPlaceText(item.item, place));
  if (item.morePlaces) places.push_back("more");
  return listText(places);
}

// The singular needs an exact count of one: 1 gives "1 place", but 1 with more set gives "more
// than 1 places", and 0 gives "0 places".
std::string countText(std::size_t count, bool more, const char* one, const char* many) {
  return (more ? "more than " : "") + std::to_string(count) + " " + (count == 1 && !more ? one : many);
}

// Gives what follows the item's name on its line, without the newline. Each label is padded to 13
// characters so that the texts line up below each other; a new label has to keep that width. Only
// NotReached reads stopper.
std::string stepText(const RevertedItem& item, const std::string& stopper) {
  const std::string org = printable(item.item.orgName()), mod = printable(item.item.modName());
  switch (item.step) {
    case Step::Reverted: {
      // A place on the pages is given twice, as page coordinates and as the raw position, because
      // revertPlaceText alone would drop the number. For a colour the number is all there is.
      const std::string place = onThePages(item.item, item.position)
                                    ? pagePlaceText(item.position) + " (position " + std::to_string(item.position) + ")"
                                    : "position " + std::to_string(item.position);
      return "reverted     " + mod + " at " + place + " put back as " + org;
    }
    case Step::NotApplied:
      if (item.places.empty()) return "not applied  " + mod + " is not in the level";
      // One place known to be the only one is named directly. Several places, or a list that was
      // cut short, are counted first and then listed, so a single place with morePlaces set takes
      // the second form.
      return "not applied  " + mod + " stands at " +
             (item.places.size() == 1 && !item.morePlaces
                  ? placesText(item) +
                        ", where greltix could not have "
                        "written it"
                  : countText(item.places.size(), item.morePlaces, "place", "places") +
                        ", none where greltix could have written it: " + placesText(item));
    case Step::Ambiguous:
      // The reason is optional here and follows the places after a semicolon; in NoChange and
      // StopsTheRun it is the body of the line.
      return "ambiguous    " + mod + " stands at " + countText(item.places.size(), item.morePlaces, "place", "places") +
             " greltix could have written it: " + placesText(item) + (item.reason.empty() ? "" : "; " + item.reason);
    case Step::PassesOver: return "passes over  a pass-over pair: nothing to take back";
    case Step::NoChange: return "no change    " + item.reason + ": nothing to take back";
    case Step::StopsTheRun:
      return "stops        " + item.reason + ": greltix's run stops here and applies nothing after it";
    case Step::NotReached: return "not reached  greltix's run stops at " + stopper;
  }
  return "";
}

// The JSON's words for the steps: the same as stepText's labels, without their padding. Callers
// that read the JSON see these strings, so a change here changes the output format.
const char* stepName(Step step) {
  switch (step) {
    case Step::Reverted: return "reverted";
    case Step::NotApplied: return "not applied";
    case Step::Ambiguous: return "ambiguous";
    case Step::PassesOver: return "passes over";
    case Step::NoChange: return "no change";
    case Step::StopsTheRun: return "stops";
    case Step::NotReached: return "not reached";
  }
  return "";
}

// The JSON's words for how the whole reversion ended, as against stepName's for a single item.
const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Reverted: return "reverted";
    case Outcome::NotApplied: return "not applied";
    case Outcome::Ambiguous: return "ambiguous";
    case Outcome::NotGivenBack: return "not given back";
    case Outcome::ChoiceRefused: return "choice refused";
  }
  return "";
}

// Searches the items in order and gives the first with this name, or null when there is none. The
// pointer leads into result, so it holds only as long as result's items do.
const SetItem* itemNamed(const RevertResult& result, ByteView name) {
  for (const RevertedItem& item : result.reversion.items) {
    if (item.item.name == name) return &item.item;
  }
  return nullptr;
}

// Gives the closing part of the text, chosen by the outcome alone. Each sentence brings its own
// newline, since revertText appends nothing after it.
std::string endText(const RevertResult& result) {
  const Reversion& reversion = result.reversion;
  const SetInfo& set = setInfo(result.set);
  const std::string option(set.option);
  switch (reversion.outcome) {
    case Outcome::Reverted: {
      const std::int64_t taken = reversion.takenBack();
      std::string text = "wrote " + result.output + ": " + result.level + " with " + std::to_string(taken) +
                         (taken == 1 ? " item" : " items") + " taken back";
      // reversion.stop is an index into reversion.items, set only when the run stops early. The
      // sentence then says how far the changes were taken back.
      if (reversion.stop) {
        text += ", up to " + printable(reversion.items[*reversion.stop].item.name) + ", where greltix's run stops";
      }
      return text + "\ngreltix " + option + " on a copy of " + result.output + " with " + result.library + " gives " +
             result.level + " again, byte for byte (checked by running it)\n";
    }
    case Outcome::NotApplied:
      return "nothing written: the set was not applied to " + result.level + ": no item's .mod stands where greltix " +
             "could have written it\n";
    case Outcome::Ambiguous: {
      std::string example;
      for (const RevertedItem& item : reversion.items) {
        // Only the first ambiguous item that has a place becomes the example, as example is no
        // longer empty after it. An item named A whose first place is page 2, x 10, y 5 gives "
        // (--at A=2,10,5)".
        if (item.step == Step::Ambiguous && example.empty() && !item.places.empty()) {
          example = " (--at " + printable(item.item.name) + "=" + choiceText(item.item, item.places.front()) + ")";
        }
      }
      return "nothing written: greltix " + option + " with " + result.library + " could have made " + result.level +
             " from " + countText(reversion.levels, reversion.moreLevels, "level", "levels") +
             ", which differ in where the items above were written; choose each place with --at ITEM=PAGE,X,Y" +
             " (a colour's --at ITEM=POSITION)" + example + "\n";
    }
    case Outcome::NotGivenBack:
      // The count and the position come from comparing the level with what the run gave. The
      // position is left out when firstDifference is empty, and a count of 1 takes the singular
      // "byte differs".
      return "nothing written: greltix " + option + " on " + result.level + " with the changes taken back, with " +
             result.library + ", does not give " + result.level +
             " again: " + std::to_string(reversion.differingBytes) +
             (reversion.differingBytes == 1 ? " byte differs" : " bytes differ") +
             (reversion.firstDifference ? ", the first at position " + std::to_string(*reversion.firstDifference)
                                        : std::string()) +
             " (checked by running it)\n";
    case Outcome::ChoiceRefused: {
      std::string text;
      // One line for each refused choice, so several can be reported together.
      for (const RevertChoice& choice : reversion.refusedChoices) {
        // A choice may name an item that is not in the set. itemNamed then gives null, and the
        // position is printed as a plain number because there is no item to tell a block from a
        // colour.
        const SetItem* item = itemNamed(result, choice.item);
        text += "nothing written: --at " + printable(choice.item) + "=" +
                (item ? choiceText(*item, choice.position) : std::to_string(choice.position)) + ": no level greltix " +
                option + " could have made " + result.level + " from has it written there\n";
      }
      return text;
    }
  }
  return "";
}

// Writes the same four keys for every place, so a reader need not test which are there. Off the
// pages, page, x and y are null and position alone tells the place.
void writePlace(JsonWriter& json, const SetItem& item, std::int64_t position) {
  json.beginObject();
  json.field("position", position);
  if (onThePages(item, position)) {
    const levelformat::PagePlace place = levelformat::pagePlace(position);
    json.field("page", place.page);
    json.field("x", place.x);
    json.field("y", place.y);
  } else {
    json.nullField("page");
    json.nullField("x");
    json.nullField("y");
  }
  json.endObject();
}

}  // namespace

std::string revertPlaceText(const SetItem& item, std::int64_t position) {
  return onThePages(item, position) ? pagePlaceText(position) : "position " + std::to_string(position);
}

std::string choiceText(const SetItem& item, std::int64_t position) {
  if (!onThePages(item, position)) return std::to_string(position);
  const levelformat::PagePlace place = levelformat::pagePlace(position);
  return std::to_string(place.page) + "," + std::to_string(place.x) + "," + std::to_string(place.y);
}

// Puts together a heading, a line for each item in the order of the set, and endText's closing
// part.
std::string revertText(const RevertResult& result) {
  const SetInfo& set = setInfo(result.set);
  std::string text = "revert " + result.level + ", set " + std::string(set.name) + " (" + std::string(set.option) +
                     "), with " + result.library + ":\n";
  // Carries the name of the stopping item forward to the lines after it. It is set before stepText
  // is called, so it counts on the stopping item coming before those not reached.
  std::string stopper;
  for (const RevertedItem& item : result.reversion.items) {
    if (item.step == Step::StopsTheRun) stopper = printable(item.item.name);
    // Two spaces, the name padded to 7 and one space make 10 characters, after which stepText's
    // label begins. A longer name pushes its line to the right, and snprintf cuts the whole at 39
    // characters.
    char name[40];
    std::snprintf(name, sizeof name, "  %-7s ", printable(item.item.name).c_str());
    text += name + stepText(item, stopper) + "\n";
  }
  return text + endText(result);
}

// Writes the same top-level keys whatever the outcome; a part that does not apply is null or an
// empty array.
std::string revertJson(const RevertResult& result) {
  const Reversion& reversion = result.reversion;
  JsonWriter json;
  json.beginObject();
  writeSet(json, setInfo(result.set));
  writeName(json, "level", result.level);
  writeName(json, "library", result.library);
  writeName(json, "output", result.output);
  json.field("outcome", outcomeName(reversion.outcome));
  json.field("written", result.written);
  json.key("items");
  json.beginArray();
  for (const RevertedItem& item : reversion.items) {
    json.beginObject();
    json.field("item", printable(item.item.name));
    json.field("kind", item.item.colour ? "colour" : "texture");
    json.field("org", printable(item.item.orgName()));
    json.field("mod", printable(item.item.modName()));
    json.field("step", stepName(item.step));
    json.key("place");
    // item.position is read only for a reverted item; for the other steps the candidates are in
    // places and place is null.
    if (item.step == Step::Reverted) {
      writePlace(json, item.item, item.position);
    } else {
      json.null();
    }
    json.key("places");
    json.beginArray();
    for (const std::int64_t place : item.places) writePlace(json, item.item, place);
    json.endArray();
    json.field("morePlaces", item.morePlaces);
    json.key("reason");
    json.textOrNull(item.reason);
    json.endObject();
  }
  json.endArray();
  json.field("takenBack", reversion.takenBack());
  json.field("levels", static_cast<std::int64_t>(reversion.levels));
  json.field("moreLevels", reversion.moreLevels);
  json.key("check");
  // These are the two outcomes that come from running the changed level, so only they have a
  // comparison to show. For the others check is null, which differs from a comparison that found 0
  // differing bytes.
  if (reversion.outcome == Outcome::Reverted || reversion.outcome == Outcome::NotGivenBack) {
    json.beginObject();
    json.field("givesTheLevelBack", reversion.outcome == Outcome::Reverted);
    json.field("differingBytes", reversion.differingBytes);
    json.field("firstDifference", reversion.firstDifference);
    json.endObject();
  } else {
    json.null();
  }
  // Shared by the choices that were asked for and those that were refused, so that both lists have
  // the same shape.
  const auto writeChoices = [&](std::string_view key, const std::vector<RevertChoice>& choices) {
    json.key(key);
    json.beginArray();
    for (const RevertChoice& choice : choices) {
      json.beginObject();
      json.field("item", printable(choice.item));
      json.key("place");
      const SetItem* item = itemNamed(result, choice.item);
      // For a name no item has, a temporary item marked as a colour is used, which makes
      // writePlace give the position with null page, x and y. This matches the plain number
      // endText prints for such a choice.
      writePlace(json, item ? *item : SetItem{choice.item, true}, choice.position);
      json.endObject();
    }
    json.endArray();
  };
  writeChoices("choices", result.choices);
  writeChoices("refusedChoices", reversion.refusedChoices);
  json.key("stoppedAt");
  if (reversion.stop) {
    json.string(printable(reversion.items[*reversion.stop].item.name));
  } else {
    json.null();
  }
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

// Follows written, not the outcome, so the status speaks of the file itself.
int exitStatus(const RevertResult& result) { return result.written ? 0 : 1; }

}  // namespace greltix::authoring
