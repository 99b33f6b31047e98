// SPDX-License-Identifier: MIT
#pragma once
/// The pictures of a preview in a directory of their own: what
/// ReviewPictures.h says they show, drawn into PNG files and index.html.
///
/// Every file is an output of the command's ToolFiles, so none is ever the
/// level or the library: the directory is made and index.html claimed when
/// the pictures are asked for, the images are all claimed when they are
/// drawn, before any is written, and index.html is written last, once the
/// images it shows are there.

#include <string>
#include <vector>

#include "authoring/files/ToolFiles.h"
#include "authoring/pictures/ReviewPictures.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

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
  /// Draws everything and claims the images' files, so that a refusal comes before anything is written or said.
  Drawing draw(const ReviewPictures& review);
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
