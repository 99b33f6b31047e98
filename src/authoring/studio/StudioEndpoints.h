// SPDX-License-Identifier: MIT
#pragma once
/// The studio's endpoints, in one table: each a method and a path, whether
/// it only reads (many at once) or changes something (one at a time, with
/// nothing read meanwhile), the schema its JSON answer follows
/// (doc/schema/NAME.schema.json: a command's own where the answer is that
/// command's result, studio-NAME where it is the studio's), and a small
/// function from the parsed request to its answer, which works out a
/// result value and renders it. A new action is a function and a line of
/// the table.

#include <span>
#include <string_view>

#include "authoring/studio/LevelOverviews.h"
#include "authoring/studio/ServedFolder.h"
#include "authoring/studio/StudioAnswer.h"
#include "authoring/studio/StudioRequest.h"

namespace greltix::authoring {

/// What an endpoint works on.
struct StudioContext {
  const ServedFolder& folder;
  LevelOverviews& overviews;  ///< of the levels read last, for the answers that read a level again and again
};

enum class EndpointAccess { Reads, Changes };

struct Endpoint {
  std::string_view method;
  std::string_view path;
  EndpointAccess access = EndpointAccess::Reads;
  std::string_view schema;  ///< the NAME of its answer's schema, "studio-folder"; empty for an answer that is no JSON
  StudioAnswer (*answer)(const StudioRequest& request, StudioContext& context);
};

std::span<const Endpoint> studioEndpoints();

}  // namespace greltix::authoring
