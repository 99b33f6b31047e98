// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ListeningSocket.h"

namespace greltix::authoring {

namespace {

constexpr const char* kIpv4Loopback = "127.0.0.1";
constexpr const char* kIpv6Loopback = "::1";
// Requests served at once on each address.
constexpr std::size_t kThreads = 8;
// Tries at a free port that both addresses have.
constexpr int kPortTries = 20;

std::unique_ptr<httplib::Server> newServer() {
  auto server = std::make_unique<httplib::Server>();
  server->set_socket_options([](socket_t socket) { prepareListeningSocket(static_cast<std::intptr_t>(socket)); });
  // The library takes the queue it is given and deletes it when it stops.
  server->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  server->set_keep_alive_timeout(1);
  return server;
}

// Until the server runs, a few seconds at most.
void awaitRunning(const httplib::Server& server) {
  for (int waited = 0; !server.is_running() && waited < 5000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A server bound but never served keeps its socket: serving it for a moment
// and stopping it gives the socket back.
void release(httplib::Server& server) {
  std::thread serving([&server] { server.listen_after_bind(); });
  awaitRunning(server);
  server.stop();
  serving.join();
}

// What the library's own refusals mean, for the page.
std::string libraryRefusalText(int status) {
  switch (status) {
    case 413: return "the upload is larger than the studio takes";
    case 414: return "the address is too long";
    case 416: return "the range asked for is not in the file";
    case 404: return "no such page";
    default: return "the request cannot be understood";
  }
}

StudioRequest studioRequest(const httplib::Request& request) {
  StudioRequest studio;
  studio.method = request.method;
  studio.path = request.path;
  for (const auto& [key, value] : request.params) studio.query.emplace(key, value);
  for (const char* name : {"host", "origin", "cookie", "x-greltix-token"}) {
    if (request.has_header(name)) studio.headers.emplace(name, request.get_header_value(name));
  }
  studio.contentType = request.get_header_value("Content-Type");
  return studio;
}

void respond(const StudioAnswer& answer, httplib::Response& response) {
  response.status = answer.status;
  for (const auto& [name, value] : answer.headers) response.set_header(name, value);
  response.set_content(answer.body, answer.contentType);
}

enum class Keep { Body, Nothing };
enum class BodyRead { Whole, TooLarge, Broken };

// The body read whole, at most `limit` bytes of it, into the request or
// nowhere. A length beyond the limit the library itself refuses (413),
// reading past it; a body without a length is cut off at the limit.
BodyRead readBody(const httplib::Request& request, const httplib::Response& response,
                  const httplib::ContentReader& reader, std::size_t limit, StudioRequest& studio,
                  Keep keep = Keep::Body) {
  std::size_t total = 0;
  bool tooLarge = false;
  const auto take = [&](std::size_t length) {
    total += length;
    tooLarge = tooLarge || total > limit;
    return !tooLarge;
  };
  bool read = false;
  if (request.is_multipart_form_data()) {
    read = reader(
        [&](const httplib::MultipartFormData& part) {
          if (keep == Keep::Body) studio.parts.push_back({part.name, part.filename, part.content_type, {}});
          return true;
        },
        [&](const char* data, std::size_t length) {
          if (!take(length)) return false;
          if (keep == Keep::Body && !studio.parts.empty()) studio.parts.back().content.append(data, length);
          return true;
        });
  } else {
    read = reader([&](const char* data, std::size_t length) {
      if (!take(length)) return false;
      if (keep == Keep::Body) studio.body.append(data, length);
      return true;
    });
  }
  if (tooLarge || (!read && response.status == 413)) return BodyRead::TooLarge;
  return read ? BodyRead::Whole : BodyRead::Broken;
}

}  // namespace

struct StudioServer::Sockets {
  std::unique_ptr<httplib::Server> ipv4;
  std::unique_ptr<httplib::Server> ipv6;
  std::vector<std::thread> serving;
};

StudioServer::StudioServer() : sockets_(std::make_unique<Sockets>()) {}

StudioServer::~StudioServer() { stop(); }

Listening StudioServer::bind(int port) {
  for (int attempt = 0; attempt < kPortTries; ++attempt) {
    auto ipv4 = newServer();
    auto ipv6 = newServer();
    const int flags = AI_NUMERICHOST;
    const int taken = port != 0 ? (ipv4->bind_to_port(kIpv4Loopback, port, flags) ? port : -1)
                                : ipv4->bind_to_any_port(kIpv4Loopback, flags);
    if (taken < 0) {
      throw ToolError(port != 0 ? "port " + std::to_string(port) + " of 127.0.0.1 cannot be had (in use?)"
                                : std::string("no free port of 127.0.0.1 could be had"));
    }
    bool servesIpv6 = ipv6->bind_to_port(kIpv6Loopback, taken, flags);
    if (!servesIpv6 && port == 0) {
      // Taken on [::1] only, or no [::1] at all: a free port of [::1] tells which.
      auto probe = newServer();
      if (probe->bind_to_any_port(kIpv6Loopback, flags) >= 0) {
        release(*probe);
        release(*ipv4);
        continue;
      }
    }
    sockets_->ipv4 = std::move(ipv4);
    if (servesIpv6) sockets_->ipv6 = std::move(ipv6);
    return {taken, servesIpv6};
  }
  throw ToolError("no port free on both 127.0.0.1 and [::1] could be had");
}

void StudioServer::start(StudioRouter& router) {
  for (httplib::Server* server : {sockets_->ipv4.get(), sockets_->ipv6.get()}) {
    if (server == nullptr) continue;
    server->set_payload_max_length(router.uploadLimit());
    const auto reading = [&router](const httplib::Request& request, httplib::Response& response) {
      respond(router.answer(studioRequest(request)), response);
    };
    // The guard first: the body of a request it turns away is read past
    // (the upload limit of it at most), never kept.
    const auto withBody = [&router](const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& reader) {
      StudioRequest studio = studioRequest(request);
      if (const auto refused = router.turnedAway(studio)) {
        StudioRequest ignored;
        readBody(request, response, reader, router.uploadLimit(), ignored, Keep::Nothing);
        respond(*refused, response);
        return;
      }
      const BodyRead read = readBody(request, response, reader, router.uploadLimit(), studio);
      if (read != BodyRead::Whole) {
        StudioAnswer refused =
            read == BodyRead::TooLarge
                ? errorAnswer(413, "the upload is larger than the studio takes (" +
                                       std::to_string(router.uploadLimit() / (1024 * 1024)) + " MiB)")
                : errorAnswer(400, "the upload could not be read whole (a form whose parts are damaged?)");
        for (auto& header : commonHeaders()) refused.headers.push_back(std::move(header));
        respond(refused, response);
        return;
      }
      respond(router.answer(studio), response);
    };
    server->Get(".*", reading);
    server->Post(".*", withBody);
    server->Put(".*", withBody);
    server->Patch(".*", withBody);
    server->Delete(".*", withBody);
    server->Options(".*", reading);
    // The library's own answers (a request it cannot parse, a body beyond
    // the limit): the common headers, and a JSON error like the router's.
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
      if (response.body.empty()) {
        const StudioAnswer error = errorAnswer(response.status, libraryRefusalText(response.status));
        response.set_content(error.body, error.contentType);
      }
    });
    server->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
      for (const auto& [name, value] : commonHeaders()) {
        if (!response.has_header(name.c_str())) response.set_header(name, value);
      }
    });
    sockets_->serving.emplace_back([server] { server->listen_after_bind(); });
  }
  for (httplib::Server* server : {sockets_->ipv4.get(), sockets_->ipv6.get()}) {
    if (server != nullptr) awaitRunning(*server);
  }
}

void StudioServer::stop() {
  for (httplib::Server* server : {sockets_->ipv4.get(), sockets_->ipv6.get()}) {
    if (server != nullptr) server->stop();
  }
  for (std::thread& thread : sockets_->serving) thread.join();
  sockets_->serving.clear();
}

}  // namespace greltix::authoring
