// SPDX-License-Identifier: MIT
#pragma once
/// The studio served in-process for the API tests, through real HTTP: a
/// fresh folder with copies of the sample (LEVEL1.PHD, GYM.PHD, user.mod),
/// the router with a token the tests know, on a free port of 127.0.0.1
/// (and [::1] where the system has it), an upload limit of 1 MiB, and an
/// httplib client that sends what a test asks for. admitted() gives the
/// headers of the studio's own page: its Host, its cookie; changing() adds
/// its Origin and the token header, with which post() and the uploads send.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "authoring/studio/ServedFolder.h"
#include "authoring/studio/StudioRouter.h"
#include "authoring/studio/StudioServer.h"
#include "platform/ToolProcess.h"
#include "support/JsonValue.h"
#include "support/SampleFiles.h"
#include "support/SchemaFile.h"
#include "support/TempDir.h"

namespace greltix::test {

inline constexpr const char* kStudioToken = "00112233445566778899aabbccddeeff";
inline constexpr std::size_t kTestUploadLimit = 1024 * 1024;

class StudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LEVEL1.PHD", "GYM.PHD", "user.mod"}) folder_.writeFile(name, readSample(name));
    served_ = std::make_unique<authoring::ServedFolder>(folder_.path().string(), "the folder", *files_);
    listening_ = server_.bind(0);
    router_ = std::make_unique<authoring::StudioRouter>(
        authoring::RequestGuard(authoring::StudioToken(kStudioToken), listening_.port), *served_, kTestUploadLimit);
    server_.start(*router_);
  }
  void TearDown() override { server_.stop(); }

  int port() const { return listening_.port; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  std::string origin() const { return "http://" + host(); }

  httplib::Client client() const {
    httplib::Client client("127.0.0.1", port());
    // The tests send each address exactly as written, encoded or not.
    client.set_url_encode(false);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return client;
  }

  httplib::Headers admitted() const {
    return {{"Host", host()}, {"Cookie", std::string("greltix-studio=") + kStudioToken}};
  }
  httplib::Headers changing() const {
    httplib::Headers headers = admitted();
    headers.emplace("Origin", origin());
    headers.emplace("X-Greltix-Token", kStudioToken);
    return headers;
  }

  /// A GET as the studio's page sends it.
  httplib::Result get(const std::string& target) const { return client().Get(target.c_str(), admitted()); }

  /// An upload to POST /api/check-upload: the JSON request and the file.
  httplib::Result checkUpload(const std::string& request, const ByteString& file, const std::string& fileName,
                              std::optional<httplib::Headers> headers = std::nullopt) const {
    const httplib::MultipartFormDataItems items = {
        {"request", request, "", "application/json"},
        {"file", file, fileName, "application/octet-stream"},
    };
    return client().Post("/api/check-upload", headers.value_or(changing()), items);
  }

  /// A change as the studio's page sends it: a JSON body.
  httplib::Result post(const std::string& path, const std::string& request,
                       std::optional<httplib::Headers> headers = std::nullopt) const {
    return client().Post(path.c_str(), headers.value_or(changing()), request, "application/json");
  }

  /// An upload to POST /api/paint-texture: the JSON request and the repainted image.
  httplib::Result paint(const std::string& request, const ByteString& png, const std::string& fileName,
                        std::optional<httplib::Headers> headers = std::nullopt) const {
    const httplib::MultipartFormDataItems items = {
        {"request", request, "", "application/json"},
        {"image", png, fileName, "image/png"},
    };
    return client().Post("/api/paint-texture", headers.value_or(changing()), items);
  }

  /// The answer's body as JSON; a body that is none fails the test.
  static JsonValue json(const httplib::Result& result) {
    EXPECT_TRUE(result) << "no answer";
    if (!result) return {};
    const JsonParse parsed = parseJson(result->body);
    EXPECT_TRUE(parsed.value) << parsed.error << " in " << result->body;
    return parsed.value.value_or(JsonValue{});
  }

  /// The answer's JSON, after checking its status and its schema doc/schema/NAME.schema.json.
  static JsonValue valid(const httplib::Result& result, int status, const std::string& schema) {
    EXPECT_TRUE(result) << "no answer";
    if (!result) return {};
    EXPECT_EQ(result->status, status) << result->body;
    const JsonValue document = json(result);
    const auto read = loadSchema(schema);
    if (!read) return document;
    for (const std::string& problem : read->problems(document)) {
      ADD_FAILURE() << schema << ": " << problem << "\nin " << result->body;
    }
    return document;
  }

  TempDir folder_;
  std::unique_ptr<WholeFiles> files_ = makeWholeFiles();
  std::unique_ptr<authoring::ServedFolder> served_;
  authoring::StudioServer server_;
  authoring::Listening listening_;
  std::unique_ptr<authoring::StudioRouter> router_;
};

}  // namespace greltix::test
