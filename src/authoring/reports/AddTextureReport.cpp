// SPDX-License-Identifier: MIT
#include "authoring/reports/AddTextureReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/reports/AdditionReport.h"

namespace greltix::authoring {

// Renders the outcome of adding a texture, or of a dry run that only tries it, as text, JSON and
// an exit status. The text needs either a finished write or one that would go ahead, while the
// JSON is built in every case and carries the objections itself.
std::string addTextureText(const AddTextureResult& result) {
  if (!result.addition.written && !result.wouldWrite) return "";
  const std::string added = additionText(result.addition);
  // additionText begins with "added" or "replaced", so a prefix is enough to turn it into "would
  // have added ..." for a dry run. Its first word has to stay a participle for that to read right.
  std::string text = (result.dryRun ? "would have " + added : added) + ": texture " + std::to_string(result.width) +
                     " x " + std::to_string(result.height) + " from " + result.source + ", " +
                     std::to_string(result.dataBytes) + " data bytes\n";
  if (!result.matching.empty()) text += result.matching + "\n";
  return text + stopChangesText(result.addition.stops);
}

std::string addTextureJson(const AddTextureResult& result) {
  JsonWriter json;
  json.beginObject();
  writeAddition(json, result.addition);
  json.field("width", result.width);
  json.field("height", result.height);
  json.field("dataBytes", result.dataBytes);
  json.field("source", result.source);
  writeNameOrNull(json, "level", result.level);
  const auto& area = result.area;
  json.field("page", area ? std::optional<std::int64_t>(area->page) : std::nullopt);
  json.field("x", area ? std::optional<std::int64_t>(area->x) : std::nullopt);
  json.field("y", area ? std::optional<std::int64_t>(area->y) : std::nullopt);
  json.field("objectTexture", result.objectTexture);
  writeNameOrNull(json, "image", result.image);
  writeNameOrNull(json, "paletteLevel", result.paletteLevel);
  // An empty string means no matching took place, which the JSON tells apart from a text by an
  // empty optional.
  json.field("matching", result.matching.empty() ? std::nullopt : std::optional<std::string>(result.matching));
  json.field("dryRun", result.dryRun);
  json.field("objections", result.objections);
  json.field("wouldWrite", result.wouldWrite);
  writeSaid(json, result.addition);
  json.endObject();
  return json.text();
}

int exitStatus(const AddTextureResult& result) {
  // A dry run is judged by wouldWrite alone; addition.written counts only for a real run.
  return result.dryRun ? (result.wouldWrite ? 0 : 1) : additionStatus(result.addition);
}

}  // namespace greltix::authoring
