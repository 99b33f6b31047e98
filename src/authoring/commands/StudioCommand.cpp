// SPDX-License-Identifier: MIT
// greltix-lib studio: the folder's levels and library in the browser, served
// on the loopback addresses until Ctrl-C.

#include <iostream>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commands/Commands.h"
#include "authoring/studio/ServedFolder.h"
#include "authoring/studio/StudioRouter.h"
#include "authoring/studio/StudioServer.h"
#include "authoring/studio/StudioToken.h"
#include "platform/BrowserOpening.h"
#include "platform/FolderListing.h"
#include "platform/StopRequest.h"

namespace greltix::authoring {

namespace {

// Serves a folder to the browser until the user stops it. runStudio checks the folder, binds the
// port, builds the router with a fresh token and the port actually bound, and starts the server.
// It then prints the address, may open a browser, and blocks until the stop request arrives. The
// order matters: the stop request comes before any thread, the bind before the router, and the
// server's stop before the objects it uses are destroyed.
constexpr std::string_view kHelp =
    "Serves the levels, libraries and images of DIR (the current directory when\n"
    "it is not given) to the browser, and opens the default browser on it: the\n"
    "folder's levels with their version and pages and its libraries' entries; a\n"
    "level's texture pages drawn pixel for pixel at 1 to 8 x, where every object\n"
    "texture and sprite is a region to point at (its index, size, attribute and\n"
    "faces) and to click (its card: rectangle, opaque or see-through, triangle,\n"
    "room and mesh faces, animated, the textures that share its pixels, which\n"
    "items' blocks cover it in the run of a set with a library, and where else\n"
    "its bytes stand, in the level and in DIR's other levels); the palette and\n"
    "the coloured faces of each colour; and a check of a PNG or a level before\n"
    "it is used. Holes (index 0 where the game leaves it undrawn) show as a\n"
    "checkerboard.\n"
    "\n"
    "On a texture's card it downloads the texture and its page as PNG, cuts the\n"
    "texture into an entry of a library of DIR (or of a new one, under the name\n"
    "given) and takes a repainted PNG dropped onto an entry; in a library it\n"
    "downloads, renames and removes entries. Each is the command's own work\n"
    "(add-texture --object-texture, add-texture --image --level, export,\n"
    "export-entry, rename, remove), with its rules, warnings and refusals; an\n"
    "addition is checked as add-texture --dry-run first, and saved only when\n"
    "the author says so. Libraries are written as those commands write them;\n"
    "levels are only read; nothing is written outside DIR.\n"
    "\n"
    "An object texture's card draws the rooms that show it in 3D (WebGL in the\n"
    "page), its faces outlined: as the level has them and, with a set and a\n"
    "library of DIR chosen, as the set's run on a copy leaves them, one or both\n"
    "side by side. A drag, the wheel, a pinch or the keyboard turn and zoom; a\n"
    "click on a face opens its texture's card.\n"
    "\n"
    "  --port N    listen on port N (a free one when not given)\n"
    "  --no-open   do not open a browser; open the printed address by hand\n"
    "\n"
    "It listens on 127.0.0.1 and [::1] only, never on another address. The\n"
    "printed address carries a token, random each run: a browser that has not\n"
    "opened that address is refused (403), as is a page of another site, or a\n"
    "name outside DIR. Files are named as greltix finds them (any letter case,\n"
    "8.3 names); a link in DIR that leads out of it is not served.\n"
    "Ctrl-C ends it. Exit status 0 when it was ended so, 1 when DIR cannot be\n"
    "served or the port cannot be had.\n";

// The calling thread does the setup and then only waits; requests are answered through the router.
// Returning 0 means an orderly end, while a folder that can't be listed leaves as a ToolError.
int runStudio(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--port"}, {"--no-open"}});
  const auto& positional = arguments.positional(0, 1);
  const std::string folderName = positional.empty() ? std::string(".") : positional[0];
  // Zero is allowed and is also what a missing --port becomes below; binding to port 0 lets the
  // system pick a free one.
  const auto port = arguments.optionalNumber("--port", 0, 65535);

  // Before any thread starts, so that every thread leaves Ctrl-C to it.
  StopRequest stopRequest;
  // Listed only to find out whether the folder can be read; the entries are not used here. Doing
  // it now gives an error on the command line rather than in the browser later.
  const FolderListing listing = listFolder(folderName);
  if (listing.error != HostError::None) {
    throw ToolError(folderName + ": cannot be served: " +
                    (listing.error == HostError::Other ? std::string("not a folder") : hostErrorText(listing.error)));
  }
  const ServedFolder folder(folderName, folderName, host);
  // Declared before the router, which needs the port that bind returns. Locals are destroyed in
  // reverse order, so the router goes first at the end of the function, and the server must have
  // stopped by then.
  StudioServer server;
  const Listening listening = server.bind(static_cast<int>(port.value_or(0)));
  // The guard gets the port that was bound, not the one asked for: with no --port the request was
  // 0, which no browser would name.
  StudioRouter router(RequestGuard(StudioToken::fresh(), listening.port), folder);
  // Started last, when the folder, token and router are all in place to answer a first request.
  server.start(router);

  const std::string at = std::to_string(listening.port);
  // The token travels in the query of the printed address, taken from the router's own guard, so
  // the address and the check can't differ.
  const std::string address =
      "http://127.0.0.1:" + at + "/?" + std::string(kTokenParameter) + "=" + router.guard().token().text();
  output.out << "greltix-lib studio: serving " << folderName << " at\n  " << address << "\n"
             << (listening.ipv6 ? "also at http://[::1]:" + at + "/ with the same token; " : std::string())
             << "Ctrl-C ends it\n";
  // Flushed because the wait below can last for hours; with buffered output the address might
  // otherwise not appear until the end.
  output.out.flush();
  // With --no-open the second operand is not evaluated, so no browser is started. A failure to
  // open one is only reported, as the server is already running and the address can be opened by
  // hand.
  if (!arguments.has("--no-open") && !openInBrowser(address)) {
    output.out << "no browser could be opened: open the address above in one\n";
    output.out.flush();
  }
  // Blocks here until a stop is asked for.
  stopRequest.wait();
  // Must come before the return, while the router and the folder that requests are answered from
  // still exist.
  server.stop();
  output.out << "greltix-lib studio: stopped\n";
  return 0;
}

}  // namespace

// The help has no number marks, so it is copied as it stands.
Command studioCommand() {
  return {"studio", "studio [DIR] [--port N] [--no-open]",
          "the folder's levels and library in the browser: pages, textures, palette", std::string(kHelp), runStudio};
}

}  // namespace greltix::authoring
