// SPDX-License-Identifier: MIT
#include "authoring/pictures/PreviewPictures.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/PngImage.h"
#include "authoring/pictures/PictureOrder.h"
#include "authoring/pictures/PicturesPage.h"

namespace greltix::authoring {

namespace {

// Draws the pictures of a preview in memory and then writes them with their page. The constructor
// prepares the directory and claims the page's file, draw encodes the images and claims theirs,
// and write hands the bytes over in one call. A Drawing holds pointers to claimed files, so it
// belongs with the object that made it.
constexpr std::string_view kIndexName = "index.html";

// Drawing and compressing the images is most of a preview's time, and each
// image is drawn on its own: they are shared out between a few threads.
constexpr unsigned kMostThreads = 4;

// Results keep the order of the orders, whichever thread finishes first, since each goes into the
// slot of its index.
std::vector<EncodedPng> drawAll(const std::vector<PictureOrder>& orders) {
  std::vector<EncodedPng> encoded(orders.size());
  std::atomic<std::size_t> next{0};
  std::mutex failed;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      // The atomic increment gives each index to one thread, so no two threads write the same slot
      // and no lock is needed.
      for (std::size_t i; (i = next++) < orders.size();) encoded[i] = drawPicture(orders[i]).png();
    } catch (...) {
      const std::lock_guard lock(failed);
      if (!failure) failure = std::current_exception();
      // Leaves no index to take, so the other threads stop after the picture they are on.
      next = orders.size();
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  {
    std::vector<std::jthread> helpers;
    // The calling thread works too: two orders start at most one helper. The jthreads join at the
    // end of this block, before failure and encoded are read.
    for (unsigned t = 1; t < threads && t < orders.size(); ++t) helpers.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
  return encoded;
}

}  // namespace

// Members are initialised in the order of their declaration. claimIndex uses files_ and directory_
// and sets madeDirectory_, so index_ must stay declared after all three.
PreviewPictures::PreviewPictures(ToolFiles& files, std::string directory)
    : files_(files), directory_(std::move(directory)), index_(claimIndex()) {}

const ToolFile& PreviewPictures::claimIndex() {
  madeDirectory_ = files_.prepareDirectory(directory_);
  return files_.claimOutput(pathOf(std::string(kIndexName)), FileRole::Page);
}

std::string PreviewPictures::pathOf(const std::string& name) const {
  if (!directory_.empty() && directory_.back() == '/') return directory_ + name;
  return directory_ + "/" + name;
}

PreviewPictures::Drawing PreviewPictures::draw(const ReviewPictures& review) {
  std::vector<EncodedPng> encoded = drawAll(review.pictures);
  Drawing drawing;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const std::string path = pathOf(review.pictures[i].stem + ".png");
    // Stops at the first image that could not be encoded, before any file of the drawing is
    // written.
    if (!encoded[i].problem.empty()) throw ToolError(path + ": " + encoded[i].problem);
    drawing.pictures.push_back({&files_.claimOutput(path, FileRole::Image), std::move(encoded[i].bytes)});
  }
  drawing.pages = review.page.pages.size();
  drawing.palette = review.page.palette;
  drawing.page = picturesPage(review.page);
  return drawing;
}

PreviewPictures::Written PreviewPictures::write(const Drawing& drawing) {
  // As one set, the page last: writing a hundred files one by one costs the system several times as much.
  std::vector<ToolFiles::OutputBytes> outputs;
  for (const Drawing::Picture& picture : drawing.pictures) outputs.push_back({picture.file, picture.png});
  outputs.push_back({&index_, drawing.page});
  files_.writeAll(outputs);
  Written written;
  written.page = index_.shown;
  written.images = drawing.pictures.size();
  written.pages = drawing.pages;
  written.palette = drawing.palette;
  written.madeDirectory = madeDirectory_;
  return written;
}

}  // namespace greltix::authoring
