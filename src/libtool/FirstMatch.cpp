/*
 * Finds where a texture or colour pattern first matches in a level by running the patch itself on
 * in-memory copies and watching what it writes. The two public functions build a small library of
 * an .org and a .mod entry and pass it to firstWrite. The position of the first level write is the
 * answer; no write, or a run that ends early, gives none.
 */
#include "libtool/FirstMatch.h"

#include <cstdint>

#include "libtool/CapturingConsoleHost.h"
#include "libtool/LibraryEdit.h"
#include "libtool/MemoryRun.h"
#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"
#include "platform/Console.h"
#include "platform/Failure.h"

namespace greltix::libtool {

namespace {

// Any name serves: the place depends on the bytes alone.
constexpr ByteView kItem = "ZZ";

template <typename Apply>
std::optional<std::int64_t> firstWrite(ByteView level, ByteString library, Apply apply) {
  MemoryRun run{ByteString(level), std::move(library)};
  CapturingConsoleHost consoleHost;
  Console console(consoleHost);
  try {
    apply(run.files(), console);
  } catch (const RunEnd&) {
    return std::nullopt;
  }
  const auto writes = run.host().takeLevelWrites();
  if (writes.empty()) return std::nullopt;
  return writes.front().position;
}

}  // namespace

std::optional<std::int64_t> firstTextureMatch(ByteView level, int width, int height, ByteView rows) {
  // Both entries hold the same size and rows, so the headers agree and a match is overwritten with
  // the bytes it already has.
  ByteString library = textureEntryBytes(textureOrgName(kItem), width, height, rows) +
                       textureEntryBytes(textureModName(kItem), width, height, rows);
  return firstWrite(level, std::move(library),
                    [](BinaryFile& files, Console& console) { applyTexturePatch(kItem, files, console); });
}

std::optional<std::int64_t> firstColourMatch(ByteView level, ByteView bytes) {
  const ByteString name(kItem);
  ByteString library = colourEntryBytes(name + ".org", bytes) + colourEntryBytes(name + ".mod", bytes);
  return firstWrite(level, std::move(library),
                    [&name](BinaryFile& files, Console& console) { applyColourPatch(name, files, console); });
}

}  // namespace greltix::libtool
