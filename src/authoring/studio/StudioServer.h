// SPDX-License-Identifier: MIT
#pragma once
/// The studio's HTTP side, on cpp-httplib. It listens on 127.0.0.1 and,
/// where the system has it, on [::1], both on one port (the one asked for,
/// or a free one the system gives), and on no other address. Every request
/// goes to the router with its body read whole, at most the router's upload
/// limit of it (413 beyond, with nothing kept); a form upload is read into
/// its parts. The headers of commonHeaders() go on every answer, also on
/// those the HTTP library gives itself (a request it cannot parse).
/// Requests are served on threads of the server's own until stop(), which
/// waits for those in hand; an idle connection is kept a second at most, so
/// stopping never waits long.

#include <memory>

#include "authoring/studio/StudioRouter.h"

namespace greltix::authoring {

struct Listening {
  int port = 0;
  bool ipv6 = false;  ///< [::1] is served too
};

class StudioServer {
 public:
  StudioServer();
  ~StudioServer();
  StudioServer(const StudioServer&) = delete;
  StudioServer& operator=(const StudioServer&) = delete;

  /// Takes the port on the loopback addresses (0: a free one); a ToolError
  /// when 127.0.0.1 cannot have it.
  Listening bind(int port);
  /// Serves, on threads of its own; the router must outlive the serving.
  void start(StudioRouter& router);
  /// Stops serving and waits for the requests in hand. Also done by the destructor.
  void stop();

 private:
  struct Sockets;
  std::unique_ptr<Sockets> sockets_;
};

}  // namespace greltix::authoring
