// SPDX-License-Identifier: MIT
#include "authoring/derive/LevelRevert.h"

#include <algorithm>

#include "authoring/derive/BlockOccurrences.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/preview/ItemCheck.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

constexpr std::int64_t kRow = levelformat::kRowBytes;

ByteView bytesAt(ByteView library, std::int64_t position, std::int64_t count) {
  const auto from = static_cast<std::size_t>(std::max<std::int64_t>(position - 1, 0));
  if (position < 1 || from >= library.size()) return {};
  return library.substr(from, static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
}

// The bytes an item put back and took away: a block's rows, or a colour's.
struct Ready {
  std::size_t index = 0;  ///< in the set's items
  SetItem item;
  bool colour = false;
  BlockPattern org, mod;  ///< a colour's bytes as one row
  Occurrences inLevel;    ///< where the `.mod` bytes stand in the level given
  /// A block's: where its `.org` bytes stand in the level given (found with the `.mod`s', or once asked).
  std::optional<Occurrences> orgInLevel;
  std::optional<std::int64_t> chosen;
  // What the exploration saw, for the report.
  std::vector<std::int64_t> candidates;  ///< every place that was a candidate on some way
  std::vector<std::int64_t> standsAt;    ///< where the `.mod` bytes stood when there was none
  bool morePlaces = false;
  bool chosenSeen = false;  ///< the chosen place was a candidate on some way

  /// Forgets what an exploration saw, before another.
  void forget() {
    candidates.clear();
    standsAt.clear();
    morePlaces = chosenSeen = false;
  }
};

// The bytes of an item's entries, when the item ran to its end and they are
// all there: what greltix searched for and what it wrote.
bool readEntries(Ready& ready, const PatchOutcome& outcome, ByteView library) {
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    const std::int64_t width = texture->orgHeader.width(), height = texture->orgHeader.rows();
    const std::int64_t bytes = width * height;
    const ByteView org = bytesAt(library, texture->org.dataPosition + entryformat::kTextureHeaderBytes, bytes);
    const ByteView mod = bytesAt(library, texture->mod.dataPosition + entryformat::kTextureHeaderBytes, bytes);
    if (static_cast<std::int64_t>(org.size()) < bytes || static_cast<std::int64_t>(mod.size()) < bytes) return false;
    ready.org = {ByteString(org), width, height};
    ready.mod = {ByteString(mod), width, height};
    return true;
  }
  const auto& colour = std::get<ColourOutcome>(outcome);
  // greltix writes as many bytes of the .mod as the .org's count says, however long the .mod is.
  const ByteView org = bytesAt(library, colour.org.dataPosition, colour.count);
  const ByteView written = bytesAt(library, colour.mod.dataPosition, colour.count);
  if (static_cast<std::int64_t>(org.size()) < colour.count ||
      static_cast<std::int64_t>(written.size()) < colour.count) {
    return false;
  }
  ready.colour = true;
  ready.org = {ByteString(org), colour.count, 1};
  ready.mod = {ByteString(written), colour.count, 1};
  return true;
}

// Where an item's bytes lie at a place: a block's rows, or a run of bytes.
struct Footprint {
  bool colour = false;
  std::int64_t position = 0;
  std::int64_t width = 0, height = 0;  ///< a colour: its length, 1

  PageBlock block() const {
    const std::int64_t offset = position - levelformat::kFirstRowPosition;
    return {offset / kRow, offset % kRow, width, height};
  }
  // The block rows' 1-based positions as runs, or the colour's one run.
  bool shares(std::int64_t from, std::int64_t length) const {
    for (std::int64_t k = 0; k < height; ++k) {
      const std::int64_t start = position + (colour ? 0 : kRow * k);
      if (start < from + length && from < start + width) return true;
    }
    return false;
  }
  bool overlaps(const Footprint& other) const {
    if (!colour && !other.colour) return block().overlaps(other.block());
    const Footprint& runs = colour ? other : *this;
    const Footprint& run = colour ? *this : other;
    return runs.shares(run.position, run.width);
  }
};

Footprint footprintOf(const Ready& ready, std::int64_t position) {
  return {ready.colour, position, ready.mod.width, ready.mod.height};
}

// One way of choosing a place for each item: the places chosen, and what
// greltix's run said of the level they give.
struct Way {
  std::vector<std::optional<std::int64_t>> placeOf;  ///< by ready item
  /// By ready item: a lone candidate taken without asking where greltix's first match lands.
  std::vector<bool> trusted;
  /// An item is not applied on this way although greltix would write it:
  /// no level greltix could have made the level from.
  bool dead = false;
  bool passes = false;
  /// The run first wrote otherwise than the way chose at a place taken on
  /// trust: asking where greltix's first match lands there may give another way.
  bool trustFailed = false;
  OverlayFile::Differences differences;  ///< of greltix's run on its level, from the level given
};

// The level of the choices being made: the level given with the `.org`
// bytes put back so far, and where.
struct Choosing {
  OverlayFile level;
  std::vector<Footprint> putBack;
  Way way;
  bool branched = false;  ///< another way parted from this one
};

// Runs the item on the level in place (its chunks are the run's alone) and
// takes the run's writes back after, with those from `kept` on.
std::optional<std::int64_t> writtenAt(const SetItem& item, OverlayFile& level, ByteView library, std::size_t kept) {
  const SetItem items[] = {item};
  CopyRun run = runOnCopy(items, std::move(level), library);
  const auto at = run.end.normal() ? run.items.front().replacedAt() : std::nullopt;
  run.level.undoWrites(kept);
  level = std::move(run.level);
  return at;
}

void putBack(Choosing& choosing, const Ready& ready, std::int64_t place) {
  const auto width = static_cast<std::size_t>(ready.org.width);
  for (std::int64_t k = 0; k < ready.org.height; ++k) {
    choosing.level.write(place - 1 + kRow * k,
                         ByteView(ready.org.rows).substr(width * static_cast<std::size_t>(k), width));
  }
  choosing.putBack.push_back(footprintOf(ready, place));
}

// greltix's run of the set on the level, against the level given: it must
// give it back, writing each item where the way chose. The run's writes are
// taken back after.
void check(Way& way, OverlayFile& on, ByteView level, ByteView library, ModificationSetId set,
           const std::vector<Ready>& ready) {
  const std::size_t kept = on.writes().size();
  const std::vector<SetItem> all = setItems(set);
  CopyRun again = runOnCopy(all, std::move(on), library);
  way.differences = again.level.differencesFrom(level);
  bool agrees = true;
  for (std::size_t i = 0; i < ready.size() && agrees; ++i) {
    const std::size_t index = ready[i].index;
    const auto at = index < again.items.size() ? again.items[index].replacedAt() : std::nullopt;
    agrees = at == way.placeOf[i];
    way.trustFailed = !agrees && way.trusted[i];
  }
  way.passes = way.differences.bytes == 0 && agrees && !way.dead;
  for (std::size_t i = 0; i < ready.size(); ++i) {
    if (ready[i].chosen && way.placeOf[i] != ready[i].chosen) way.passes = false;
  }
  again.level.undoWrites(kept);
  on = std::move(again.level);
}

class Exploration {
 public:
  Exploration(ByteView level, ByteView library, ModificationSetId set, std::vector<Ready>& ready)
      : level_(level), library_(library), set_(set), ready_(ready) {}

  /// Every way of choosing that is not dead, up to kMostLevels + 1 of them,
  /// each checked by greltix's run, and the first dead one; with askEvery,
  /// where greltix's first match lands is asked for every candidate, else
  /// only where an item has several or shares its bytes with an earlier one.
  /// The ways are tried one after another on one level, each choice taken
  /// back once tried, so that no way copies another's level.
  std::vector<Way> ways(bool askEvery) {
    askEvery_ = askEvery;
    live_ = 0;
    found_.clear();
    Choosing choosing{OverlayFile(level_), {}, {}};
    choosing.way.placeOf.resize(ready_.size());
    choosing.way.trusted.resize(ready_.size());
    explore(ready_.size(), choosing);
    return std::move(found_);
  }

  /// The level a way chose: the level given with its `.org` bytes put back.
  OverlayFile levelOf(const Way& way) const {
    Choosing choosing{OverlayFile(level_), {}, {}};
    for (std::size_t i = ready_.size(); i-- > 0;) {
      if (way.placeOf[i]) putBack(choosing, ready_[i], *way.placeOf[i]);
    }
    return std::move(choosing.level);
  }

 private:
  // Where the bytes stand in the level being chosen and share a byte with
  // what was put back there.
  std::vector<Occurrences> aroundPutBack(const BlockPattern& bytes, bool colour, const Choosing& choosing,
                                         std::size_t most) const {
    std::vector<Occurrences> around;
    for (const Footprint& back : choosing.putBack) {
      if (colour) {
        for (std::int64_t k = 0; k < back.height; ++k) {
          around.push_back(findBytesAround(choosing.level, bytes.rows, back.position + (back.colour ? 0 : kRow * k),
                                           back.width, most));
        }
      } else if (!back.colour) {
        around.push_back(findBlockAround(choosing.level, bytes, back.block(), most));
      } else if (back.position >= levelformat::kFirstRowPosition) {
        // A run of bytes, as the rows it reaches into.
        const Footprint first{false, back.position, 1, 1}, last{false, back.position + back.width - 1, 1, 1};
        const PageBlock from = first.block(), to = last.block();
        const bool oneRow = from.row == to.row;
        around.push_back(findBlockAround(
            choosing.level, bytes,
            {from.row, oneRow ? from.column : 0, oneRow ? to.column - from.column + 1 : kRow, to.row - from.row + 1},
            most));
      }
    }
    return around;
  }

  static bool putBackOverlaps(const Choosing& choosing, const Footprint& here) {
    return std::any_of(choosing.putBack.begin(), choosing.putBack.end(),
                       [&](const Footprint& back) { return back.overlaps(here); });
  }

  // Where the item's `.mod` bytes stand in the level being chosen: where
  // they stood in the level given, away from what was put back, and around it.
  Occurrences placesIn(const Ready& ready, const Choosing& choosing) const {
    Occurrences places;
    places.more = ready.inLevel.more;
    for (const std::int64_t place : ready.inLevel.places) {
      if (!putBackOverlaps(choosing, footprintOf(ready, place))) places.places.push_back(place);
    }
    for (const Occurrences& found : aroundPutBack(ready.mod, ready.colour, choosing, kMostPlaces)) {
      places.places.insert(places.places.end(), found.places.begin(), found.places.end());
      places.more = places.more || found.more;
    }
    std::sort(places.places.begin(), places.places.end());
    places.places.erase(std::unique(places.places.begin(), places.places.end()), places.places.end());
    return places;
  }

  // Where greltix's first match of a block's `.org` bytes lands in the level
  // being chosen (none: nowhere), from where they stood in the level given
  // and around what was put back; nullopt when those places cannot tell.
  std::optional<std::optional<std::int64_t>> firstOrg(Ready& ready, const Choosing& choosing) const {
    if (!ready.orgInLevel) ready.orgInLevel = findBlock(level_, ready.org, kMostPlaces);
    std::optional<std::int64_t> first;
    for (const std::int64_t place : ready.orgInLevel->places) {
      if (putBackOverlaps(choosing, footprintOf(ready, place))) continue;
      first = place;
      break;
    }
    if (!first && ready.orgInLevel->more) return std::nullopt;
    for (const Occurrences& found : aroundPutBack(ready.org, false, choosing, 1)) {
      if (!found.places.empty() && (!first || found.places.front() < *first)) first = found.places.front();
    }
    return first;
  }

  // Where greltix's first match of the item lands in the level being
  // chosen, with the `.org` bytes put back at the place when one is given:
  // a block's from the places of its bytes, a colour's (whose windows
  // matter) by the program's own patch, as a block's where its places
  // cannot tell.
  std::optional<std::int64_t> greltixWrites(Ready& ready, Choosing& choosing, std::optional<std::int64_t> place) const {
    const std::size_t kept = choosing.level.writes().size();
    if (place) putBack(choosing, ready, *place);
    std::optional<std::optional<std::int64_t>> first;
    if (!ready.colour) first = firstOrg(ready, choosing);
    if (place) choosing.putBack.pop_back();
    if (!first) return writtenAt(ready.item, choosing.level, library_, kept);
    choosing.level.undoWrites(kept);
    return *first;
  }

  // Whether an item before this one in the run has its `.mod` bytes where
  // this one's stand: then that item may have written them, and this one
  // nothing.
  bool contested(std::size_t index, const std::vector<std::int64_t>& places) const {
    for (std::size_t j = 0; j < index; ++j) {
      for (const std::int64_t theirs : ready_[j].inLevel.places) {
        const Footprint there = footprintOf(ready_[j], theirs);
        for (const std::int64_t place : places) {
          if (there.overlaps(footprintOf(ready_[index], place))) return true;
        }
      }
    }
    return false;
  }

  void leaf(Choosing& choosing) {
    if (choosing.way.dead) {
      if (std::none_of(found_.begin(), found_.end(), [](const Way& w) { return w.dead; })) {
        found_.push_back(choosing.way);
      }
      return;
    }
    ++live_;
    Way way = choosing.way;
    check(way, choosing.level, level_, library_, set_, ready_);
    found_.push_back(std::move(way));
  }

  void explore(std::size_t left, Choosing& choosing) {
    if (live_ > kMostLevels) return;
    if (left == 0) {
      leaf(choosing);
      return;
    }
    Ready& ready = ready_[left - 1];
    const bool dead = choosing.way.dead;
    const Occurrences places = placesIn(ready, choosing);
    std::vector<std::int64_t> candidates = places.places;
    if (ready.chosen) {
      candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                      [&](std::int64_t place) { return place != *ready.chosen; }),
                       candidates.end());
    }
    const bool shared = !ready.chosen && contested(left - 1, candidates);
    const bool ask = askEvery_ || candidates.size() > 1 || places.more || shared;
    // A dead way is followed for what it says of the items, without branching.
    if (ask && !dead) {
      candidates.erase(
          std::remove_if(candidates.begin(), candidates.end(),
                         [&](std::int64_t place) { return greltixWrites(ready, choosing, place) != place; }),
          candidates.end());
    }
    if (dead && candidates.size() > 1) candidates.erase(candidates.begin() + 1, candidates.end());
    ready.morePlaces = ready.morePlaces || (places.more && !ready.chosen);
    for (const std::int64_t place : candidates) {
      ready.candidates.push_back(place);
      ready.chosenSeen = ready.chosenSeen || ready.chosen == place;
    }
    // Not applied: where it has no candidate, or where an earlier item may
    // have written its bytes; then greltix must find nothing for it.
    const bool notApplied = candidates.empty() || (shared && !dead);
    if (candidates.size() + (notApplied ? 1 : 0) > 1) choosing.branched = true;
    if (candidates.empty()) ready.standsAt = places.places;
    for (const std::int64_t place : candidates) {
      const std::size_t kept = choosing.level.writes().size();
      putBack(choosing, ready, place);
      choosing.way.placeOf[left - 1] = place;
      choosing.way.trusted[left - 1] = !ask;
      explore(left - 1, choosing);
      choosing.level.undoWrites(kept);
      choosing.putBack.pop_back();
      choosing.way.placeOf[left - 1].reset();
      choosing.way.trusted[left - 1] = false;
    }
    if (!notApplied) return;
    if (!candidates.empty()) ready.standsAt = places.places;
    // Asked where it costs less than the run of another way: where this is
    // one of several, and not applied by choice.
    if (!dead && (choosing.branched || !candidates.empty()) && greltixWrites(ready, choosing, std::nullopt)) {
      if (!candidates.empty()) return;
      choosing.way.dead = true;
      explore(left - 1, choosing);
      choosing.way.dead = false;
      return;
    }
    explore(left - 1, choosing);
  }

  ByteView level_;
  ByteView library_;
  ModificationSetId set_;
  std::vector<Ready>& ready_;
  bool askEvery_ = false;
  std::size_t live_ = 0;
  std::vector<Way> found_;
};

void fillItems(Reversion& reversion, const std::vector<Ready>& ready, const Way& way) {
  for (std::size_t i = 0; i < ready.size(); ++i) {
    RevertedItem& item = reversion.items[ready[i].index];
    if (way.placeOf[i]) {
      item.step = RevertedItem::Step::Reverted;
      item.position = *way.placeOf[i];
    } else {
      item.step = RevertedItem::Step::NotApplied;
      item.places = ready[i].standsAt;
      item.morePlaces = ready[i].morePlaces;
    }
  }
}

}  // namespace

std::int64_t Reversion::takenBack() const {
  return std::count_if(items.begin(), items.end(),
                       [](const RevertedItem& item) { return item.step == RevertedItem::Step::Reverted; });
}

Reversion revertLevel(ByteView level, ByteView library, const std::string& libraryName, ModificationSetId set,
                      std::span<const RevertChoice> choices) {
  Reversion reversion;
  const LibraryListing listing = listLibrary(library);
  std::vector<Ready> ready;
  for (const SetItem& item : setItems(set)) {
    RevertedItem& reverted = reversion.items.emplace_back();
    reverted.item = item;
    if (reversion.stop) continue;
    const ItemCheck check = checkItem(item, library, libraryName, listing);
    if (check.endsRun()) {
      reverted.step = RevertedItem::Step::StopsTheRun;
      reverted.reason = check.reason;
      reversion.stop = reversion.items.size() - 1;
      continue;
    }
    if (check.fate != ItemFate::Ready) {
      reverted.step =
          check.fate == ItemFate::PassesOver ? RevertedItem::Step::PassesOver : RevertedItem::Step::NoChange;
      reverted.reason = check.reason;
      continue;
    }
    // The item's outcome on its own says where its entries' bytes are.
    Ready entry;
    entry.index = reversion.items.size() - 1;
    entry.item = item;
    if (!readEntries(entry, check.outcome, library)) {
      reverted.step = RevertedItem::Step::NoChange;
      reverted.reason = "its entries' rows are cut short by the end of " + libraryName;
      continue;
    }
    reverted.step = RevertedItem::Step::NotApplied;
    for (const RevertChoice& choice : choices) {
      if (choice.item == item.name) entry.chosen = choice.position;
    }
    ready.push_back(std::move(entry));
  }

  // Where each `.mod` stands in the level given, and each block's `.org`,
  // which the exploration asks for most often of several items: the blocks
  // in one sweep, which costs little more than the `.mod`s' alone.
  std::vector<BlockPattern> blocks;
  for (const Ready& entry : ready) {
    if (!entry.colour) blocks.push_back(entry.mod);
  }
  for (const Ready& entry : ready) {
    if (!entry.colour) blocks.push_back(entry.org);
  }
  std::vector<Occurrences> blockPlaces = findBlocks(level, blocks, kMostPlaces);
  const std::size_t orgs = blocks.size() / 2;
  for (std::size_t i = 0, b = 0; i < ready.size(); ++i) {
    if (ready[i].colour) {
      ready[i].inLevel = findBytes(level, ready[i].mod.rows, kMostPlaces);
      continue;
    }
    ready[i].orgInLevel = std::move(blockPlaces[orgs + b]);
    ready[i].inLevel = std::move(blockPlaces[b++]);
  }

  // The lone candidates first, taken on trust and proved by the run; then,
  // unless a level passes without one of them failing, where greltix's
  // first match lands asked of every candidate.
  Exploration exploration(level, library, set, ready);
  std::vector<Way> ways;
  for (const bool askEvery : {false, true}) {
    if (askEvery) {
      for (Ready& entry : ready) entry.forget();
    }
    ways = exploration.ways(askEvery);
    const bool trustFailed = std::any_of(ways.begin(), ways.end(), [](const Way& w) { return w.trustFailed; });
    const bool passed = std::any_of(ways.begin(), ways.end(), [](const Way& w) { return w.passes; });
    if (passed && !trustFailed) break;
  }

  std::vector<std::size_t> passing;
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (ways[i].passes) passing.push_back(i);
  }
  reversion.levels = std::min(passing.size(), kMostLevels);
  reversion.moreLevels = passing.size() > kMostLevels;
  const bool unbounded = std::any_of(ready.begin(), ready.end(),
                                     [](const Ready& entry) { return entry.morePlaces && !entry.candidates.empty(); });

  if (passing.size() == 1 && !unbounded) {
    Way& way = ways[passing.front()];
    fillItems(reversion, ready, way);
    reversion.outcome = reversion.takenBack() > 0 ? Reversion::Outcome::Reverted : Reversion::Outcome::NotApplied;
    if (reversion.outcome == Reversion::Outcome::Reverted) reversion.level = exploration.levelOf(way);
    return reversion;
  }
  if (!passing.empty()) {
    reversion.outcome = Reversion::Outcome::Ambiguous;
    fillItems(reversion, ready, ways[passing.front()]);
    for (std::size_t i = 0; i < ready.size(); ++i) {
      std::vector<std::int64_t> places;
      bool nowhere = false;  // some level has it not applied
      for (const std::size_t way : passing) {
        if (const auto& place = ways[way].placeOf[i]) {
          places.push_back(*place);
        } else {
          nowhere = true;
        }
      }
      std::sort(places.begin(), places.end());
      places.erase(std::unique(places.begin(), places.end()), places.end());
      if (places.size() > 1 || (!places.empty() && (nowhere || ready[i].morePlaces))) {
        RevertedItem& item = reversion.items[ready[i].index];
        item.step = RevertedItem::Step::Ambiguous;
        item.places = places;
        item.morePlaces = ready[i].morePlaces;
        if (nowhere) item.reason = "or greltix did not write it at all";
      }
    }
    return reversion;
  }
  for (const Ready& entry : ready) {
    if (entry.chosen && !entry.chosenSeen) reversion.refusedChoices.push_back({entry.item.name, *entry.chosen});
  }
  fillItems(reversion, ready, ways.front());
  if (ways.front().dead) {
    OverlayFile chosen = exploration.levelOf(ways.front());
    check(ways.front(), chosen, level, library, set, ready);
  }
  if (!reversion.refusedChoices.empty()) {
    reversion.outcome = Reversion::Outcome::ChoiceRefused;
  } else if (reversion.takenBack() == 0) {
    reversion.outcome = Reversion::Outcome::NotApplied;
  } else {
    reversion.outcome = Reversion::Outcome::NotGivenBack;
    reversion.differingBytes = ways.front().differences.bytes;
    if (ways.front().differences.first) reversion.firstDifference = *ways.front().differences.first + 1;
  }
  return reversion;
}

}  // namespace greltix::authoring
