// SPDX-License-Identifier: MIT
#include "authoring/rooms/RoomsReport.h"

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/levels/TextureAtlas.h"

namespace greltix::authoring {

namespace {

// Puts the facts of a finished export into words for a reader or into one JSON object for a
// program. Both forms take the same RoomsExport and the asset's shown name, compute no new facts
// about the level and return the whole text, leaving the writing to the caller. The text form
// drops what does not apply, such as the run or faces left out when there are none, while the JSON
// form keeps its keys and writes null or zero. The small helpers at the top serve the wording:
// plural forms, number lists and the set's label.
std::string counted(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A template because room numbers are 32-bit and page numbers 64-bit.
template <typename Number>
std::string numbers(const std::vector<Number>& values) {
  std::vector<std::string> texts;
  for (const Number value : values) texts.push_back(std::to_string(value));
  return listText(texts);
}

// Gives the option with the name in brackets; the JSON form writes the option alone, as the value
// to match on.
std::string setText(ModificationSetId set) {
  const SetInfo& info = setInfo(set);
  return std::string(info.option) + " (" + std::string(info.name) + ")";
}

}  // namespace

std::string roomsReportText(const RoomsExport& exported, const std::string& output) {
  std::vector<std::int32_t> numbered;
  for (const ExportedRoom& room : exported.rooms) numbered.push_back(room.room);
  const auto rooms = static_cast<std::int64_t>(exported.rooms.size());
  std::string text = "wrote " + output + ": " + counted(rooms, "room", "rooms") + " of " + exported.level;
  // The texture is tested before the room numbers, in the same order as the export chooses its
  // rooms: named can be true as well, yet the texture then decided.
  if (exported.texture) {
    text += ", " + std::string(rooms == 1 ? "the one that shows" : "those that show") + " object texture " +
            std::to_string(*exported.texture) + ": " + numbers(numbered);
  } else if (exported.named) {
    text += ": " + numbers(numbered);
  } else {
    text += ", every one";
  }
  text += "\n";
  // These are the counts of each room by itself; the line after the loop gives the totals of the
  // scene's meshes.
  for (const ExportedRoom& room : exported.rooms) {
    text += "  room " + std::to_string(room.room) + ": " + counted(room.rectangles, "rectangle", "rectangles") + ", " +
            counted(room.triangles, "triangle", "triangles") + ", " +
            counted(room.staticMeshes, "static mesh", "static meshes") + "\n";
  }
  text += "  " + counted(exported.meshes, "mesh", "meshes") + ", " + counted(exported.vertices, "vertex", "vertices") +
          ", " + counted(exported.triangles, "triangle", "triangles") + "; ";
  text += exported.pages.empty()
              ? std::string("no texture page")
              : counted(static_cast<std::int64_t>(exported.pages.size()), "texture page", "texture pages") +
                    " as images: " + numbers(exported.pages);
  text += "\n";
  if (exported.run) {
    text += "  the pages and the palette as the run of " + setText(exported.run->set) + " with " +
            exported.run->library +
            " leaves them: " + counted(exported.run->itemsReplaced, "item replaced", "items replaced");
    // The end is empty after a normal run, so this clause appears only when the run stopped early,
    // as in ", then the run ends with STOP".
    if (!exported.run->end.empty()) text += ", then the run ends with " + exported.run->end;
    text += "\n";
  }
  std::vector<std::string> leftOut;
  if (exported.roomFacesLeftOut > 0) leftOut.push_back(counted(exported.roomFacesLeftOut, "room face", "room faces"));
  if (exported.meshFacesLeftOut > 0) leftOut.push_back(counted(exported.meshFacesLeftOut, "mesh face", "mesh faces"));
  if (!leftOut.empty()) {
    // The verb must agree with everything listed before it. One room face and no mesh face gives
    // "1 room face that names"; one of each makes a list of two, so "name" is used.
    const bool one = leftOut.size() == 1 && (exported.roomFacesLeftOut + exported.meshFacesLeftOut) == 1;
    text += "  left out: " + listText(leftOut) + (one ? " that names" : " that name") +
            " a texture, a page or a vertex the level lacks\n";
  }
  // Kept apart from the faces because the reason differs: here the whole mesh is missing or
  // unreadable. "whose" is part of the counted noun so that one ending fits both singular and
  // plural.
  if (exported.staticMeshesLeftOut > 0) {
    text += "  left out: " +
            counted(exported.staticMeshesLeftOut, "placed static mesh whose", "placed static meshes whose") +
            " mesh the level lacks or cannot read\n";
  }
  return text;
}

// Keys are written in a fixed order, and each key must be followed by exactly one value, or by one
// whole array or object, before the next key.
std::string roomsReportJson(const RoomsExport& exported, const std::string& output) {
  JsonWriter json;
  json.beginObject();
  writeName(json, "output", output);
  writeName(json, "level", exported.level);
  json.key("texture");
  json.numberOrNull(exported.texture);
  json.key("named");
  json.boolean(exported.named);
  json.key("rooms");
  json.beginArray();
  for (const ExportedRoom& room : exported.rooms) {
    json.beginObject();
    // The room number is widened to 64 bits because a braced list in a range-for needs all its
    // pairs to be of one type.
    for (const auto& [key, value] :
         {std::pair("room", std::int64_t{room.room}), std::pair("rectangles", room.rectangles),
          std::pair("triangles", room.triangles), std::pair("staticMeshes", room.staticMeshes)}) {
      json.key(key);
      json.number(value);
    }
    json.endObject();
  }
  json.endArray();
  json.key("texturePages");
  json.beginArray();
  for (const std::int64_t page : exported.pages) json.number(page);
  json.endArray();
  for (const auto& [key, value] : {std::pair("meshes", exported.meshes), std::pair("vertices", exported.vertices),
                                   std::pair("triangles", exported.triangles)}) {
    json.key(key);
    json.number(value);
  }
  // Written even when all three counts are zero, unlike the text form, so a program can read them
  // without testing for the key.
  json.key("leftOut");
  json.beginObject();
  for (const auto& [key, value] :
       {std::pair("roomFaces", exported.roomFacesLeftOut), std::pair("meshFaces", exported.meshFacesLeftOut),
        std::pair("staticMeshes", exported.staticMeshesLeftOut)}) {
    json.key(key);
    json.number(value);
  }
  json.endObject();
  // The key is there without a run too, with null as its value, so "no run" can be told from a run
  // that replaced 0 items.
  json.key("run");
  if (exported.run) {
    json.beginObject();
    json.key("set");
    json.string(std::string(setInfo(exported.run->set).option));
    writeName(json, "library", exported.run->library);
    json.key("itemsReplaced");
    json.number(exported.run->itemsReplaced);
    json.key("end");
    json.textOrNull(exported.run->end);
    json.endObject();
  } else {
    json.null();
  }
  json.key("warnings");
  json.strings(exported.warnings);
  json.endObject();
  return json.text();
}

}  // namespace greltix::authoring
