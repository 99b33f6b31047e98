// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioAnswer.h"

#include "authoring/commandline/JsonWriter.h"

namespace greltix::authoring {

// Pairs a finished JSON text with its media type and status; an error is the same kind of answer,
// its body repeating the status so that it stands alone.
StudioAnswer jsonAnswer(std::string document, int status) {
  return {status, std::string(kJsonType), std::move(document), {}};
}

StudioAnswer errorAnswer(int status, std::string_view message) {
  JsonWriter json;
  json.beginObject();
  json.key("error");
  json.string(message);
  json.key("status");
  json.number(status);
  json.endObject();
  return jsonAnswer(json.text(), status);
}

}  // namespace greltix::authoring
