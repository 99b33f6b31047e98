// SPDX-License-Identifier: MIT
#include "authoring/studio/RoomsEndpoint.h"

#include "authoring/commandline/SetOptions.h"
#include "authoring/studio/RoomsView.h"
#include "authoring/studio/StudioRefusal.h"

namespace greltix::authoring {

namespace {

// An object texture index never reaches this in a level.
constexpr std::int64_t kLargestIndex = 0xFFFFFF;

}  // namespace

StudioAnswer roomsAnswer(const StudioRequest& request, StudioContext& context) {
  // The level is read and the texture number checked first, so a request wrong in these is
  // answered for them before its run is looked at.
  const ServedRead level = context.folder.read(request.parameter("level"), ServedKind::Level);
  const std::int64_t texture = request.number("texture", 0, kLargestIndex);
  const std::optional<std::string> setWord = request.optionalParameter("set");
  const std::optional<std::string> libraryName = request.optionalParameter("library");
  // Both or neither: one without the other is refused, so below this line setWord alone tells
  // whether there is a run.
  if (setWord.has_value() != libraryName.has_value()) {
    throw StudioRefusal(400, "a run needs both the parameters \"set\" and \"library\"");
  }
  // Without a run, no library is read and the view gets nullopt.
  if (!setWord) return jsonAnswer(roomsViewJson(roomsView(level, texture, std::nullopt)));
  const std::optional<ModificationSetId> set = setOption(*setWord);
  // An unknown set is refused before the library is read from the folder.
  if (!set) throw StudioRefusal(400, "the parameter \"set\" must be one of /T, /P, /S, /L and /G");
  const ServedRead library = context.folder.read(*libraryName, ServedKind::Library);
  return jsonAnswer(roomsViewJson(roomsView(level, texture, RoomsViewRun{*set, library})));
}

}  // namespace greltix::authoring
