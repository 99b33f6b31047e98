// SPDX-License-Identifier: MIT
#pragma once
/// The pictures of a preview, in a directory of their own: for every
/// texture page the run writes into or whose colours the palette's change
/// alters, the page before and after (indexed PNGs in the level's palette,
/// scaled 2 x) and the two side by side (RGB) with each item's written
/// rectangle outlined and labelled, in a colour chosen against the level's
/// palette; for every block written, the block before and after, enlarged
/// (BlockPicture.h); when a colour patch writes or the palette changes, the
/// palette before and after; and index.html, which opens with how the run
/// ends and shows a card for each item, all drawn from the preview's report.
/// A page before is drawn in the palette before the run, a page after in
/// the palette the run leaves, and the page names the colour items that
/// change what lies outside the outlines; an enlarged block is drawn in the
/// palette before the run, and once more in the palette it leaves when that
/// changes the block's colours. A level the TR1 reader cannot read has no
/// known palette: its pages are drawn in grey levels and the page says why.
///
/// Every file is an output of the command's ToolFiles, so none is ever the
/// level or the library: the directory is made and index.html claimed when
/// the pictures are asked for, the images are all claimed when they are
/// drawn, before any is written, and index.html is written last, once the
/// images it shows are there.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/files/ToolFiles.h"
#include "authoring/pictures/PictureComposition.h"
#include "authoring/preview/PreviewReport.h"
#include "authoring/preview/PreviewRun.h"
#include "level/Tr1Level.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// What the text form of the preview prints, taken from the same functions.
struct PreviewText {
  std::string heading;                 ///< its first line
  std::vector<std::string> itemTexts;  ///< for each item of the run, its lines
  std::string summary;                 ///< its last line about the run
};

/// Where the run wrote on one texture page.
struct PageWrites {
  std::int64_t page = 0;
  std::vector<MarkedArea> areas;   ///< one for each item that wrote there, in set order
  std::vector<std::size_t> items;  ///< the item of each area: its index in the run
};

struct WritePlaces {
  std::vector<PageWrites> pages;  ///< in page order
  /// For each item, the bytes it wrote outside pages 0 to pageCount - 1.
  std::vector<std::int64_t> elsewhere;
};

/// Where each item's writes fall on the first pageCount texture pages: the
/// smallest rectangle around its bytes on each page.
WritePlaces writePlaces(const PreviewResult& result, std::int64_t pageCount);

class PreviewPictures {
 public:
  /// Makes the directory when it is missing (never over a file) and claims its index.html.
  PreviewPictures(ToolFiles& files, std::string directory);

  struct Written {
    std::string page;  ///< index.html as messages name it
    std::size_t images = 0;
    std::size_t pages = 0;       ///< texture pages drawn
    bool palette = false;        ///< the palette is drawn
    bool madeDirectory = false;  ///< the directory was not there before
  };
  /// Every picture and the page, drawn and their files claimed, nothing written yet.
  struct Drawing {
    struct Picture {
      const ToolFile* file = nullptr;
      ByteString png;
    };
    std::vector<Picture> pictures;
    std::string page;  ///< index.html's bytes
    std::size_t pages = 0;
    bool palette = false;
  };
  /// Draws everything and claims the images' files, so that a refusal comes
  /// before anything is written or said; result is null when greltix's
  /// start-up ends the run before its first item, and the page then says
  /// only that. `read` is what the level reader found in the level, `report`
  /// the preview's report of the run and `text` its text form.
  Drawing draw(const ToolFile& level, const Tr1Level& read, const PreviewResult* result, const PreviewReport& report,
               const PreviewText& text);
  /// Writes the images of a drawing, then its page.
  Written write(const Drawing& drawing);

 private:
  std::string pathOf(const std::string& name) const;
  /// Makes the directory when it is missing and claims index.html in it.
  const ToolFile& claimIndex();

  ToolFiles& files_;
  std::string directory_;
  bool madeDirectory_ = false;
  const ToolFile& index_;
};

}  // namespace greltix::authoring
