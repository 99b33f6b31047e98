// SPDX-License-Identifier: MIT
#include "authoring/pictures/ReviewPictures.h"

#include <map>
#include <optional>
#include <utility>

#include "authoring/images/PaletteMapping.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/pictures/ItemCard.h"
#include "authoring/pictures/ItemRows.h"
#include "authoring/pictures/OutlineColour.h"
#include "authoring/pictures/PageHoles.h"
#include "authoring/pictures/PaletteChange.h"
#include "authoring/pictures/RunOutcome.h"
#include "authoring/pictures/WritePlaces.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Turns a preview's report and the level before and after its run into the picture page's content
// and the list of images to draw. reviewPictures first fills what needs no run result and stops
// there if none is given. It then adds the texture pages, the palette and last the cards. The
// pages come before the cards because addPage notes in itemPages which pages outline which item,
// and each card is given its list. The stems of the orders must match the image ids the picture
// page writes; pageStem pads to two digits, so page 3 is page-03.
std::string pageStem(std::int64_t page) {
  std::string number = std::to_string(page);
  if (number.size() < 2) number.insert(0, 1, '0');
  return "page-" + number;
}

// The pages a level holds: the reader's count for a TR1 level, else the
// header's when the file can hold it, else as many as lie whole in the file.
std::int64_t pageCountOf(const Tr1Level& read, const std::string& name, ByteView level) {
  if (read.tr1 && read.texturePages) return *read.texturePages;
  if (const auto announced = LevelPages(name, level).announcedPages()) return *announced;
  const auto size = static_cast<std::int64_t>(level.size());
  // The division drops a page that is cut short: room for two and a half pages after the header
  // counts as 2. A file no longer than the header gives 0 and not a negative count.
  return size > levelformat::kHeaderBytes ? (size - levelformat::kHeaderBytes) / levelformat::kPageBytes : 0;
}

// Keeps one list for each item, empty when it has no warnings, so that an index means the same
// item here as in the text.
std::vector<std::vector<std::string>> itemWarnings(const PreviewText& text) {
  std::vector<std::vector<std::string>> warnings;
  for (const PreviewText::Item& item : text.items) warnings.push_back(item.warnings);
  return warnings;
}

// The pages to draw: those the run writes into, and those whose colours only the palette's change alters.
std::map<std::int64_t, const PageWrites*> shownPages(const WritePlaces& places, const LevelPages& after,
                                                     std::int64_t pageCount,
                                                     const std::vector<RecolouringItem>& recolouring) {
  std::map<std::int64_t, const PageWrites*> shown;
  // The map is sorted by page number, which is the order the pages get on the picture page. Its
  // pointers lead into places, so places must outlive the map and stay unchanged.
  for (const PageWrites& page : places.pages) shown[page.page] = &page;
  if (recolouring.empty()) return shown;
  for (std::int64_t page = 0; page < pageCount; ++page) {
    // A page that is written into keeps its entry even if its colours change as well. A null
    // pointer marks a page that only the palette alters, and addPage then draws it without
    // outlines.
    if (shown.count(page) == 0 && !itemsRecolouring(after.page(page), recolouring).empty()) shown[page] = nullptr;
  }
  return shown;
}

// One page's part of the picture page, and its images.
void addPage(ReviewPictures& review, std::int64_t number, const PageWrites* writes, PageState before, PageState after,
             const std::vector<RecolouringItem>& recolouring, Rgb outline,
             std::vector<std::vector<std::size_t>>& itemPages) {
  PicturesPageContent::Page& shown = review.page.pages.emplace_back();
  shown.stem = pageStem(number);
  shown.number = number;
  // No writes means an empty list, and the rest of the function goes by that list. writes is read
  // only inside the loop over the areas, so a null pointer is not followed.
  const std::vector<MarkedArea> areas = writes != nullptr ? writes->areas : std::vector<MarkedArea>{};
  const CompareLayout layout = compareLayout(areas);
  // The area's index serves for its item, both its outlines and both its labels, so these lists
  // must stay parallel.
  for (std::size_t a = 0; a < areas.size(); ++a) {
    const std::size_t item = writes->items[a];
    const MarkedArea& area = areas[a];
    // An 8 by 8 area at 40, 40 is listed as "x 40 y 40, 8 x 8". The kind and text of the label
    // come from the side before and stand for both sides in the list.
    shown.key.push_back({area.label, item,
                         "x " + std::to_string(area.x) + " y " + std::to_string(area.y) + ", " +
                             std::to_string(area.width) + " x " + std::to_string(area.height),
                         layout.beforeLabels[a].kind, layout.beforeLabels[a].text});
    shown.areas.push_back({layout.beforeOutlines[a], item, "outline of " + area.label + " before"});
    shown.areas.push_back({layout.afterOutlines[a], item, "outline of " + area.label + " after"});
    for (const auto& [labels, when] :
         {std::pair{&layout.beforeLabels, " before"}, std::pair{&layout.afterLabels, " after"}}) {
      const PlacedLabel& label = (*labels)[a];
      // A label that found no room has no box to link from. An area thus gives two boxes for its
      // outlines and up to two more for its labels.
      if (label.kind != PlacedLabel::Kind::None)
        shown.areas.push_back({label.box, item, "label of " + area.label + when});
    }
    // Stores the position in the list of pages, not the page's number in the level. The current
    // page was added at the start of the function, so it is the last one.
    if (item < itemPages.size()) itemPages[item].push_back(review.page.pages.size() - 1);
  }
  const std::vector<std::string> recolouringHere = itemsRecolouring(after.bytes, recolouring);
  if (!recolouringHere.empty()) {
    shown.recolourText = std::string(areas.empty() ? "this page" : "areas outside the outlines") +
                         " changed colour because of the colour " + (recolouringHere.size() == 1 ? "item " : "items ") +
                         listText(recolouringHere) +
                         ": the page after is drawn in the palette the run leaves, and they change entries it uses";
  }
  shown.holes = !before.holes.empty();
  // A page nothing is outlined on is the same bytes before and after: the two side by side show it whole.
  if (!areas.empty()) {
    // These two take copies and have to come before the comparison picture below, which moves
    // before and after away.
    review.pictures.push_back({shown.stem + "-before", before});
    review.pictures.push_back({shown.stem + "-after", after});
  }
  review.pictures.push_back(
      {shown.stem + "-compare", ComparePicture{std::move(before), std::move(after), areas, layout, outline}});
}

}  // namespace

// The report, text and read pointers must be set, as they are followed at once. Only result may be
// null, for a run that ended before its first item.
ReviewPictures reviewPictures(const ReviewInput& input) {
  const SetPreview& report = *input.report;
  const PreviewText& text = *input.text;
  const Tr1Level& read = *input.read;
  ReviewPictures review;
  PicturesPageContent& content = review.page;
  content.title = text.heading;
  content.summary = text.summary;
  const OutcomeLine outcome = outcomeLine(report);
  content.outcome = outcome.text;
  content.outcomeTone = outcome.tone;
  content.problems = runProblems(report, itemWarnings(text));
  // The heading, outcome, problems and summary are already filled, so the page can still explain
  // the end of the run. No picture is ordered and no card is made.
  if (input.result == nullptr) {
    content.paletteText = "greltix's start-up ends the run before its first item: nothing is written, nothing drawn";
    return review;
  }
  const PreviewRun& result = *input.result;
  // The pictures read the level as the run leaves it all over: whole, once.
  const ByteString levelAfter = result.level.bytes();
  const PaletteChange colours = paletteChange(read, input.levelName, input.level, levelAfter);
  content.colourNote = colours.note;
  // Both palettes are given because one outline colour is used on the pictures before and after,
  // and has to stand out from the colours of each.
  const OutlineColour outline = chooseOutlineColour({&colours.before, &colours.after});
  content.outline = outline.colour;
  content.outlineText = "outlines are " + outline.name + " (" + hexColour(outline.colour) +
                        "), the colour farthest from every colour of the level's palette; they are drawn around the "
                        "outside of each written block, so they hide none of its texels";
  const LevelPages before(input.levelName, input.level);
  const LevelPages after(input.levelName, levelAfter);
  const std::int64_t pageCount = pageCountOf(read, input.levelName, input.level);
  const std::vector<ItemRows> rows = runRows(result);
  const WritePlaces places = writePlaces(rows, pageCount);
  const std::vector<RecolouringItem> recolouring = recolouringItems(report, colours);
  PageHoles holes(read.tr1 ? std::optional<TextureAtlas>(TextureAtlas(read.texturing)) : std::nullopt, pageCount);

  // One list for each item, filled by addPage through the loop below and read when the cards are
  // made.
  std::vector<std::vector<std::size_t>> itemPages(rows.size());
  for (const auto& [number, writes] : shownPages(places, after, pageCount, recolouring)) {
    // The same holes serve both states of the page, so a difference between the two pictures never
    // comes from the checkerboard's place.
    const std::vector<bool>& pageHoles = holes.page(number);
    addPage(review, number, writes, {before.page(number), colours.before, pageHoles},
            {after.page(number), colours.after, pageHoles}, recolouring, outline.colour, itemPages);
  }

  bool colourWrites = false;
  // True when at least one colour item has something to write, even if it writes the values
  // already there. The palette is then drawn too, and its text says that no entry changes.
  for (const ItemRows& item : rows) colourWrites |= item.colour && !item.rows.empty();
  const bool paletteChanged = colours.anyChanged();
  // Both parts are needed: a known position for the palette, and a reason to show it. The branches
  // below tell apart a palette that is left alone and one that cannot be drawn.
  if (colours.position && (colourWrites || paletteChanged)) {
    content.palette = true;
    review.pictures.push_back({"palette-before", PalettePicture{colours.before, colours.changed}});
    review.pictures.push_back({"palette-after", PalettePicture{colours.after, colours.changed}});
    content.paletteText =
        "the palette at position " + std::to_string(*colours.position) +
        ", entries 0 to 255 in rows of 16 (an entry's index is its row's number plus its "
        "column's), before (left) and after (right); " +
        (paletteChanged ? "the changed entries have a double frame in the page's ink: " + entryRuns(colours.changed)
                        : std::string("no entry changes"));
    if (!colours.note.empty()) content.paletteText += "; " + colours.note;
  } else if (colours.position) {
    content.paletteText = "the run does not change the palette at position " + std::to_string(*colours.position);
  } else {
    content.paletteText = "not drawn: " + colours.note;
  }

  // The rows set the number of cards. The report and the text may list fewer items, so each is
  // checked: a missing report entry becomes a null pointer, and missing text leaves the card's
  // lines and warnings at their defaults.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    CardInput card;
    card.index = i;
    card.rows = &rows[i];
    card.reported = i < report.items.size() ? &report.items[i] : nullptr;
    card.end = &report.end;
    if (i < text.items.size()) {
      card.text = text.items[i].lines;
      card.warnings = text.items[i].warnings;
    }
    card.palette = &colours;
    card.recolouring = &recolouring;
    card.holes = &holes;
    card.level = input.level;
    card.pages = itemPages[i];
    // Reads the decision made above, so the cards have to come after the palette. A card can then
    // link to the palette only if it is drawn.
    card.paletteDrawn = content.palette;
    card.elsewhere = places.elsewhere[i];
    ItemCard made = itemCard(card);
    content.cards.push_back(std::move(made.card));
    // The card and its image orders are made together, and both must be kept: the card names the
    // images by the stems under which they are drawn.
    for (PictureOrder& picture : made.pictures) review.pictures.push_back(std::move(picture));
  }
  return review;
}

}  // namespace greltix::authoring
