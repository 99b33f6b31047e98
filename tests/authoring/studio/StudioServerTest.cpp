// SPDX-License-Identifier: MIT
// The studio through real HTTP, as a browser and as an attacker reach it:
// who is let in, which names are served, what an upload may be, and the
// headers every answer carries.

#include "authoring/studio/StudioServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/studio/StudioEndpoints.h"
#include "authoring/studio/StudioFixture.h"

namespace greltix::test {
namespace {

using StudioServerTest = StudioFixture;

// The studio's answers to everything the tests send: the page, its files and an endpoint.
const std::vector<std::string> kReads = {"/",
                                         "/studio.js",
                                         "/studio.css",
                                         "/api/folder",
                                         "/api/level?name=LEVEL1.PHD",
                                         "/api/page.png?level=LEVEL1.PHD&page=0",
                                         "/api/library?name=user.mod"};

void expectRefused(const httplib::Result& result, int status, const std::string& what) {
  ASSERT_TRUE(result) << what << ": no answer";
  EXPECT_EQ(result->status, status) << what << ": " << result->body;
  const JsonParse parsed = parseJson(result->body);
  ASSERT_TRUE(parsed.value) << what << ": " << result->body;
  const auto schema = loadSchema("studio-error");
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->problems(*parsed.value), std::vector<std::string>{}) << what << ": " << result->body;
  EXPECT_EQ((*parsed.value)["status"].integer(), status) << what;
}

TEST_F(StudioServerTest, TradesTheTokenOfTheAddressForACookieAndSendsThePageOnWithoutIt) {
  const auto traded = client().Get((std::string("/?token=") + kStudioToken).c_str(), {{"Host", host()}});
  ASSERT_TRUE(traded);
  EXPECT_EQ(traded->status, 303);
  EXPECT_EQ(traded->get_header_value("Location"), "/");
  EXPECT_EQ(traded->get_header_value("Set-Cookie"),
            std::string("greltix-studio=") + kStudioToken + "; Path=/; HttpOnly; SameSite=Strict");

  const auto page = get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // The page holds the token for the changes it sends, and nothing else of it is left to fill in.
  EXPECT_NE(page->body.find(std::string("<meta name=\"greltix-token\" content=\"") + kStudioToken + "\">"),
            std::string::npos);
  EXPECT_EQ(page->body.find("{{"), std::string::npos);
}

TEST_F(StudioServerTest, RefusesEveryRequestWithoutTheToken) {
  const std::string other = "ffeeddccbbaa99887766554433221100";
  const struct {
    const char* what;
    httplib::Headers headers;
  } cases[] = {
      {"no token", {{"Host", host()}}},
      {"another token in the cookie", {{"Host", host()}, {"Cookie", "greltix-studio=" + other}}},
      {"the token under another cookie's name", {{"Host", host()}, {"Cookie", std::string("studio=") + kStudioToken}}},
      {"the token cut short", {{"Host", host()}, {"Cookie", std::string("greltix-studio=") + kStudioToken + "0"}}},
      {"another token in the header", {{"Host", host()}, {"X-Greltix-Token", other}}},
  };
  for (const auto& c : cases) {
    for (const std::string& target : kReads) {
      expectRefused(client().Get(target.c_str(), c.headers), 403, std::string(c.what) + ", " + target);
    }
  }
  expectRefused(client().Get(("/?token=" + other).c_str(), {{"Host", host()}}), 403, "an address with another token");
  // The token in the header lets a script in, as the cookie lets the page in.
  const auto scripted = client().Get("/api/folder", {{"Host", host()}, {"X-Greltix-Token", kStudioToken}});
  ASSERT_TRUE(scripted);
  EXPECT_EQ(scripted->status, 200);
}

TEST_F(StudioServerTest, RefusesAHostThatIsNotItsLoopbackAddressAndPort) {
  const std::string port = std::to_string(this->port());
  for (const std::string& wrong : std::vector<std::string>{
           "evil.example:" + port, "evil.example", "127.0.0.1", "127.0.0.1:" + std::to_string(this->port() + 1),
           "127.0.0.2:" + port, "0.0.0.0:" + port, "localhost.evil.example:" + port, "[::2]:" + port, ""}) {
    httplib::Headers headers = admitted();
    headers.erase("Host");
    headers.emplace("Host", wrong);
    for (const std::string& target : kReads)
      expectRefused(client().Get(target.c_str(), headers), 403, wrong + " " + target);
    expectRefused(client().Get((std::string("/?token=") + kStudioToken).c_str(), {{"Host", wrong}}), 403,
                  "the token traded under the Host " + wrong);
  }
  for (const std::string& right :
       std::vector<std::string>{"127.0.0.1:" + port, "localhost:" + port, "LocalHost:" + port, "[::1]:" + port}) {
    httplib::Headers headers = admitted();
    headers.erase("Host");
    headers.emplace("Host", right);
    const auto result = client().Get("/api/folder", headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << right;
  }
}

TEST_F(StudioServerTest, TakesAChangeOnlyFromItsOwnPageWithTheTokenInTheHeader) {
  const std::string request = R"({"kind": "level"})";
  const ByteString level = readSample("GYM.PHD");
  const auto without = [&](const char* header) {
    httplib::Headers headers = changing();
    headers.erase(header);
    return headers;
  };
  const auto with = [&](const char* header, const std::string& value) {
    httplib::Headers headers = without(header);
    headers.emplace(header, value);
    return headers;
  };
  const struct {
    const char* what;
    httplib::Headers headers;
  } refused[] = {
      {"another site's origin", with("Origin", "http://evil.example")},
      {"another port's origin", with("Origin", "http://127.0.0.1:" + std::to_string(port() + 1))},
      {"an origin of https", with("Origin", "https://" + host())},
      {"the origin null", with("Origin", "null")},
      {"no origin", without("Origin")},
      {"the cookie alone, without the token header", without("X-Greltix-Token")},
      {"another token in the header", with("X-Greltix-Token", "ffeeddccbbaa99887766554433221100")},
  };
  for (const auto& c : refused) expectRefused(checkUpload(request, level, "GYM.PHD", c.headers), 403, c.what);

  const auto taken = checkUpload(request, level, "GYM.PHD");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, 200) << taken->body;
  // Any method but GET and HEAD is a change.
  for (const char* method : {"PUT", "DELETE", "PATCH"}) {
    httplib::Request put;
    put.method = method;
    put.path = "/api/check-upload";
    put.headers = admitted();
    put.headers.emplace("Origin", "http://evil.example");
    put.headers.emplace("X-Greltix-Token", kStudioToken);
    expectRefused(client().send(put), 403, std::string(method) + " from another site");
    put.headers = changing();
    expectRefused(client().send(put), 405, std::string(method) + " from the page");
  }
}

// Each endpoint of the table that changes a file refuses a page of another
// site and a request without the token header, and the library stays as it was.
TEST_F(StudioServerTest, EveryChangeIsTakenOnlyFromItsOwnPage) {
  const ByteString library = folder_.readFile("user.mod");
  const std::string cut =
      R"({"library": "user.mod", "name": "D1.org", "level": "LEVEL1.PHD", "objectTexture": 0, "replace": true})";
  const std::map<std::string, std::string> bodies = {
      {"/api/cut-texture", cut},
      {"/api/remove-entry", R"({"library": "user.mod", "name": "D1.org"})"},
      {"/api/rename-entry", R"({"library": "user.mod", "oldName": "D1.org", "newName": "Z1.org"})"},
  };
  httplib::Headers foreign = changing();
  foreign.erase("Origin");
  foreign.emplace("Origin", "http://evil.example");
  httplib::Headers cookieOnly = changing();
  cookieOnly.erase("X-Greltix-Token");
  int changes = 0;
  for (const authoring::Endpoint& endpoint : authoring::studioEndpoints()) {
    if (endpoint.access != authoring::EndpointAccess::Changes) continue;
    ++changes;
    const std::string path(endpoint.path);
    for (const httplib::Headers& headers : {foreign, cookieOnly}) {
      if (path == "/api/paint-texture") {
        expectRefused(paint(R"({"library": "user.mod", "name": "D1.mod", "level": "LEVEL1.PHD", "replace": true})",
                            readSample("user.mod").substr(0, 8), "x.png", headers),
                      403, path);
      } else {
        ASSERT_TRUE(bodies.count(path)) << path << " has no request in this test";
        expectRefused(post(path, bodies.at(path), headers), 403, path);
      }
    }
  }
  EXPECT_GT(changes, 0);
  EXPECT_EQ(folder_.readFile("user.mod"), library);
}

TEST_F(StudioServerTest, RefusesEveryNameThatIsNotAFileDirectlyInTheFolder) {
  // A file beside the folder that no name may reach, and links to it and into the folder.
  const std::filesystem::path outside =
      folder_.path().parent_path() / (folder_.path().filename().string() + "-outside.PHD");
  { std::ofstream(outside, std::ios::binary) << "BYTES OF ANOTHER FOLDER"; }
  std::filesystem::create_symlink(outside, folder_.pathOf("OUT.PHD"));
  std::filesystem::create_symlink("LEVEL1.PHD", folder_.pathOf("INSIDE.PHD"));
  folder_.makeDirectory("sub");
  folder_.writeFile("sub/DEEP.PHD", readSample("GYM.PHD"));

  const char* const refused[] = {
      "..%2FLEVEL1.PHD",                  // a separator, encoded once
      "../LEVEL1.PHD",                    // a separator, as it is
      "..",                               // the folder above
      ".",                                // the folder itself
      "sub%2FDEEP.PHD",                   // a folder inside
      "%2Fetc%2Fpasswd",                  // an absolute path
      "%2e%2e%2f%2e%2e%2fetc%2fpasswd",   // dots and separators, encoded
      "%252e%252e%252fLEVEL1.PHD",        // encoded twice
      "%25252e%25252e%25252fLEVEL1.PHD",  // encoded three times
      "%u002e%u002e%u002fLEVEL1.PHD",     // the %u form of the dots and the separator
      "%c0%ae%c0%ae%c0%afLEVEL1.PHD",     // overlong UTF-8 of "../"
      "%e0%80%ae%e0%80%aeLEVEL1.PHD",     // overlong UTF-8 of ".." in three bytes
      "..%5CLEVEL1.PHD",                  // a backslash
      "sub%5CDEEP.PHD",                   // a backslash between folder and name
      "C%3A%5CWindows%5Cwin.ini",         // a drive letter and backslashes
      "C%3ALEVEL1.PHD",                   // a drive letter alone
      "LEVEL1.PHD%3A%3A%24DATA",          // a stream
      "LEVEL1.PHD%00.png",                // a NUL
      "LEVEL1.PHD%0A",                    // a line end
      "%ff%feLEVEL1.PHD",                 // bytes that are no UTF-8
      ".LEVEL1.PHD",                      // a hidden name
      "OUT.PHD",                          // a link leading out of the folder
      "",                                 // no name
  };
  for (const char* name : refused) {
    const auto result = get(std::string("/api/level?name=") + name);
    expectRefused(result, 400, name);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body.find("BYTES OF ANOTHER FOLDER"), std::string::npos) << name;
  }
  // The same refusals for every endpoint that takes a name.
  for (const std::string& target : {std::string("/api/page.png?page=0&level=..%2FOUT.PHD"),
                                    std::string("/api/texture?kind=object&index=0&level=%2e%2e%2fLEVEL1.PHD"),
                                    std::string("/api/library?name=..%2Fuser.mod")}) {
    expectRefused(get(target), 400, target);
  }
  // Paths of the address itself, whatever they would name.
  for (const char* path : {"/..%2F..%2Fetc%2Fpasswd", "/%2e%2e/%2e%2e/etc/passwd", "/studio.js%00", "/%252e%252e/",
                           "/api%5Cfolder", "//etc/passwd"}) {
    expectRefused(get(path), 400, path);
  }

  // A link inside the folder is its file; a name in another letter case finds it as greltix finds names.
  for (const char* name : {"INSIDE.PHD", "level1.phd", "Level1.Phd"}) {
    const auto result = get(std::string("/api/level?name=") + name);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << name << ": " << result->body;
  }
  // A name of no such file, or of a file of another kind, is not there.
  for (const char* target : {"/api/level?name=NONE.PHD", "/api/level?name=user.mod", "/api/library?name=LEVEL1.PHD",
                             "/api/nothing", "/index.htm"}) {
    expectRefused(get(target), 404, target);
  }
  std::filesystem::remove(outside);
}

// A file larger than any the tool reads is refused by its size, not served cut off.
TEST_F(StudioServerTest, RefusesAFileLargerThanAnyTheToolReads) {
  folder_.writeFile("HUGE.PHD", "");
  std::filesystem::resize_file(folder_.pathOf("HUGE.PHD"), authoring::kLargestFile + 1);
  const auto result = get("/api/level?name=HUGE.PHD");
  expectRefused(result, 400, "HUGE.PHD");
  ASSERT_TRUE(result);
  EXPECT_NE(result->body.find("larger than any file the tool reads"), std::string::npos) << result->body;
}

TEST_F(StudioServerTest, ListsNothingButTheFolderLevelsLibrariesAndImages) {
  folder_.writeFile("notes.txt", "private notes");
  folder_.writeFile("secret.key", "a secret");
  folder_.writeFile("painted.png", "not even a PNG");
  folder_.makeDirectory("saves");
  folder_.writeFile("saves/OTHER.PHD", readSample("GYM.PHD"));
  // A level beside the folder, reached by a link in it, and a hidden level.
  const std::filesystem::path outside =
      folder_.path().parent_path() / (folder_.path().filename().string() + "-outside.PHD");
  { std::ofstream(outside, std::ios::binary) << readSample("GYM.PHD"); }
  std::filesystem::create_symlink(outside, folder_.pathOf("OUT.PHD"));
  folder_.writeFile(".HIDDEN.PHD", readSample("GYM.PHD"));
  folder_.writeFile("UB.TUB", readSample("GYM.PHD"));
  const JsonValue folder = valid(get("/api/folder"), 200, "studio-folder");
  std::filesystem::remove(outside);
  std::vector<std::string> names;
  for (const char* list : {"levels", "libraries", "images"}) {
    for (const JsonValue& file : folder[list].array()) names.push_back(file["name"].string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"GYM.PHD", "LEVEL1.PHD", "UB.TUB", "user.mod", "painted.png"}));
  for (const char* target : {"/api/level?name=notes.txt", "/api/library?name=secret.key", "/api/level?name=saves"}) {
    expectRefused(get(target), 404, target);
  }
}

TEST_F(StudioServerTest, RefusesAnUploadLargerThanItsLimitAndReadsNoMoreOfIt) {
  const ByteString large(kTestUploadLimit + 1, 'x');
  expectRefused(checkUpload(R"({"kind": "level"})", large, "LARGE.PHD"), 413, "an upload with its length");
  // Sent in chunks, without a length: the studio stops at the limit all the same.
  const auto chunked = client().Post(
      "/api/check-upload", changing(),
      [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= large.size() + 1024) {
          sink.done();
          return true;
        }
        sink.write(large.data(), std::min<std::size_t>(64 * 1024, large.size()));
        return true;
      },
      "application/octet-stream");
  // Past the limit the rest is not read: the client may see the 413 or
  // only the connection dropped while it still sends; the studio serves on.
  if (chunked) {
    EXPECT_EQ(chunked->status, 413);
  }
  const auto after = get("/api/folder");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  // Just under the limit is read, and judged.
  const auto under = checkUpload(R"({"kind": "level"})", ByteString(kTestUploadLimit / 2, 'x'), "NOISE.PHD");
  expectRefused(under, 400, "an upload under the limit");
}

TEST_F(StudioServerTest, ADamagedImageOrLevelIsRefusedWithItsReasonAndNothingIsWritten) {
  const std::vector<std::string> before = folder_.listing();
  const ByteString level = readSample("LEVEL1.PHD");
  const ByteString png = ByteString("\x89PNG\r\n\x1a\n", 8) + ByteString(64, '\0');
  const struct {
    const char* request;
    ByteString file;
    const char* says;
  } cases[] = {
      {R"({"kind": "image"})", png, "damaged.png cannot be read as a PNG image"},
      {R"({"kind": "image", "level": "LEVEL1.PHD"})", "GIF89a", "damaged.png is not a PNG image"},
      {R"({"kind": "image"})", "", "damaged.png is empty"},
      {R"({"kind": "level"})", level.substr(0, level.size() / 2), "damaged.png is damaged"},
      {R"({"kind": "level"})", "\x2d\0\0\0 a level of another game", "damaged.png is not a Tomb Raider 1 level"},
      {R"({"kind": "level", "level": "LEVEL1.PHD"})", level, "only an image is judged against a level's palette"},
      {R"({"kind": "image", "level": "..%2FLEVEL1.PHD"})", png, "the name"},
      {R"({"kind": "sound"})", level, "the field \"kind\" must be \"image\" or \"level\""},
      {R"({"kind": "image", "extra": 1})", png, "unknown field \"extra\""},
      {R"({"kind": 3})", png, "the field \"kind\" must be a text"},
      {R"(not json)", png, "the request is not valid JSON"},
      {R"(["kind", "image"])", png, "the request is not a JSON object"},
  };
  for (const auto& c : cases) {
    const auto result = checkUpload(c.request, c.file, "damaged.png");
    expectRefused(result, 400, c.request);
    ASSERT_TRUE(result);
    EXPECT_NE(json(result)["error"].string().find(c.says), std::string::npos) << c.request << ": " << result->body;
  }
  // An upload without its parts.
  const auto bare = client().Post("/api/check-upload", changing(), "{}", "application/json");
  expectRefused(bare, 400, "no parts");
  EXPECT_EQ(folder_.listing(), before);
  EXPECT_EQ(folder_.readFile("LEVEL1.PHD"), level);
}

TEST_F(StudioServerTest, EveryAnswerCarriesTheContentSecurityPolicyAndForbidsGuessingItsType) {
  httplib::Request malformed;
  malformed.method = "GET";
  malformed.path = "/api/folder";
  malformed.headers = admitted();
  malformed.headers.emplace("Range", "bytes=oops");
  const std::vector<std::pair<std::string, httplib::Result>> answers = [&] {
    std::vector<std::pair<std::string, httplib::Result>> all;
    all.emplace_back("the page", get("/"));
    all.emplace_back("an endpoint", get("/api/folder"));
    all.emplace_back("an image", get("/api/page.png?level=LEVEL1.PHD&page=0"));
    all.emplace_back("a refusal for the token", client().Get("/api/folder", {{"Host", host()}}));
    all.emplace_back("a refusal of a name", get("/api/level?name=..%2Fx"));
    all.emplace_back("a page that is not there", get("/nothing"));
    all.emplace_back("a request the HTTP library refuses", client().send(malformed));
    return all;
  }();
  for (const auto& [what, result] : answers) {
    ASSERT_TRUE(result) << what;
    EXPECT_EQ(result->get_header_value("Content-Security-Policy").rfind("default-src 'self'", 0), 0u) << what;
    EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff") << what;
    EXPECT_EQ(result->get_header_value("Cache-Control"), "no-store") << what;
  }
  EXPECT_EQ(answers.back().second->status, 416);
}

TEST_F(StudioServerTest, ListensOnTheLoopbackAddressesAlone) {
  // [::1] on the same port, where the system has it.
  if (listening_.ipv6) {
    httplib::Client six("::1", port());
    const auto result = six.Get("/api/folder", {{"Host", "[::1]:" + std::to_string(port())},
                                                {"Cookie", std::string("greltix-studio=") + kStudioToken}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
  }
  // Not on the machine's other addresses: another loopback address of 127/8 finds nobody listening.
  httplib::Client other("127.0.0.2", port());
  other.set_connection_timeout(2);
  EXPECT_FALSE(other.Get("/api/folder", admitted()));
  // The port is its alone while it listens.
  authoring::StudioServer second;
  EXPECT_THROW(second.bind(port()), authoring::ToolError);
}

TEST_F(StudioServerTest, ServesManyReadsAtOnceEachOfOneVersion) {
  const auto first = get("/api/level?name=LEVEL1.PHD");
  ASSERT_TRUE(first);
  std::vector<std::future<httplib::Result>> reads;
  for (int i = 0; i < 24; ++i) {
    reads.push_back(std::async(std::launch::async, [this] { return get("/api/level?name=LEVEL1.PHD"); }));
  }
  for (auto& read : reads) {
    const auto result = read.get();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, first->body);
  }
}

}  // namespace
}  // namespace greltix::test
