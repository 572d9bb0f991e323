// The platform's HTTPS client against a local HTTPS server: addresses that are not https are refused
// before any socket is opened, the reply cap keeps nothing past it whether the length is announced
// or not, and error statuses, redirects and a closed port each fail with their own kind and line.

#include "platform/http/curl_http_client.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/platform/http/test_https_server.h"
#include "tests/support/test_world.h"

namespace vowline::http {
namespace {

using vowline::testing::TestAuthority;
using vowline::testing::TestHttpsServer;
using vowline::testing::TestReply;

// 16384 bytes, a number that is also spelled out in the expected error text below.
constexpr std::size_t kCap = 16 * 1024;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // The folder and the authority are declared further down but are already built when this body
  // runs. The temporary stream closes at the end of the statement, so the file is complete before
  // a client is given its path.
  CurlHttpClientTest() { std::ofstream(CaFile()) << authority.CertificatePem(); }

  std::string CaFile() const { return (folder.Path() / "ca.pem").string(); }

  // A server for "localhost" with `reply`, and a client that trusts its authority and finds it.
  void Serve(TestReply reply) {
    // The server comes first because the client's resolve entry contains its port. A test may call
    // this repeatedly: each call replaces both, and the request count belongs to the new server.
    server = std::make_unique<TestHttpsServer>(authority.Issue("localhost"), std::move(reply));
    client = std::make_unique<CurlHttpClient>(
        CurlHttpClientOptions{CaFile(), {server->ResolveEntry("localhost")}});
  }
  // Reads the port of the running server, so Serve must have been called and the server must still
  // exist.
  std::string Url(std::string_view path = "/gdpr") const {
    return "https://localhost:" + std::to_string(server->Port()) + std::string(path);
  }

  // Checks the request as a frame loop would until it is done (ten seconds at most).
  static HttpResponse Finish(HttpRequest& request) {
    // A steady clock keeps the limit right if the system time is changed. When time runs out the
    // response is taken as it stands, so a stuck request cannot hang the whole run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.TakeResponse();
  }

  // Members are destroyed in reverse order: the client goes before the server it talks to, and the
  // folder with the certificate file goes last.
  vowline::testing::TempDir folder;
  TestAuthority authority{"Vowline Test Authority"};
  std::unique_ptr<TestHttpsServer> server;
  std::unique_ptr<CurlHttpClient> client;
};

TEST_F(CurlHttpClientTest, AnAddressThatIsNotHttpsIsRefusedWithoutASocket) {
  // A live server listens on the port used in the first three addresses, so a client that did try
  // to connect would be counted.
  Serve(TestReply::Json("{}"));
  const std::string port = std::to_string(server->Port());
  // Covers other schemes, a missing scheme, https without a host, a single slash after the scheme,
  // and an empty address.
  for (const std::string& url : {"http://localhost:" + port + "/gdpr", "ftp://localhost:" + port + "/gdpr",
                                 "localhost:" + port + "/gdpr", std::string("https:///gdpr"),
                                 std::string("HTTPS:/gdpr"), std::string()}) {
    SCOPED_TRACE(url);
    const std::unique_ptr<HttpRequest> request = client->Get(url, {3.0, kCap});
    // Even a refusal that needs no network shows up later, so callers can treat all requests alike
    // and wait for IsDone.
    EXPECT_EQ(request->Response().result, HttpResult::InProgress) << "never inside the call";
    const HttpResponse response = Finish(*request);
    EXPECT_EQ(response.result, HttpResult::ConnectionError);
    EXPECT_EQ(response.failure, HttpFailure::BadAddress);
    EXPECT_EQ(response.error, "not an https address: '" + url + "'");
  }
  EXPECT_EQ(server->Connections(), 0);
}

TEST_F(CurlHttpClientTest, TheReplyCapKeepsNothingPastIt) {
  struct Case {
    const char* name;
    std::size_t bytes;
    // When true the server sends Content-Length, so the size is known before the body. When false
    // the body is chunked, and the client finds out by counting what arrives.
    bool announced;
    bool fits;
  };
  // The sizes sit on both sides of the limit, 16384 and 16385 bytes, plus 10485760 bytes for a
  // reply far beyond it.
  for (const Case c :
       {Case{"exactly the cap", kCap, true, true}, Case{"exactly the cap, chunked", kCap, false, true},
        Case{"one byte over", kCap + 1, true, false}, Case{"one byte over, chunked", kCap + 1, false, false},
        Case{"10 MB announced", 10u << 20, true, false}, Case{"10 MB chunked", 10u << 20, false, false}}) {
    SCOPED_TRACE(c.name);
    TestReply reply;
    reply.mode = TestReply::Mode::Stream;
    reply.streamBytes = c.bytes;
    reply.announceLength = c.announced;
    Serve(reply);
    const std::unique_ptr<HttpRequest> request = client->Get(Url(), {3.0, kCap});
    const HttpResponse response = Finish(*request);
    if (c.fits) {
      EXPECT_EQ(response.result, HttpResult::Success) << response.error;
      // The server streams the letter x, so the comparison checks the length and the content
      // together.
      EXPECT_EQ(response.body, std::string(c.bytes, 'x'));
    } else {
      EXPECT_EQ(response.result, HttpResult::DataProcessingError);
      EXPECT_EQ(response.failure, HttpFailure::TooLarge);
      EXPECT_EQ(response.error, "reply larger than 16384 bytes");
      // Bytes accepted before the limit was passed are dropped as well; a partial body is not
      // handed out.
      EXPECT_TRUE(response.body.empty());
    }
  }
}

TEST_F(CurlHttpClientTest, StatusesAndRedirectsFailWithTheirCode) {
  struct Case {
    unsigned status;
    HttpFailure failure;
    const char* error;
  };
  // Redirect codes get a failure kind of their own, though their result is the same ProtocolError
  // as for 404 and 503.
  for (const Case c : {Case{404, HttpFailure::HttpStatus, "HTTP status 404"},
                       Case{503, HttpFailure::HttpStatus, "HTTP status 503"},
                       Case{301, HttpFailure::RedirectRefused, "redirect refused (HTTP 301)"},
                       Case{307, HttpFailure::RedirectRefused, "redirect refused (HTTP 307)"}}) {
    SCOPED_TRACE(c.status);
    TestReply reply = TestReply::Json(R"({"gdpr_applies":true})", c.status);
    // Sent with all four statuses, so the error cases also show that a Location header does not
    // turn them into redirects.
    reply.headers.emplace_back("Location", "https://localhost/elsewhere");
    Serve(reply);
    const std::unique_ptr<HttpRequest> request = client->Get(Url(), {3.0, kCap});
    const HttpResponse response = Finish(*request);
    EXPECT_EQ(response.result, HttpResult::ProtocolError);
    EXPECT_EQ(response.failure, c.failure);
    EXPECT_EQ(response.status, static_cast<long>(c.status));
    EXPECT_EQ(response.error, c.error);
    EXPECT_TRUE(response.body.empty()) << "an error reply's body is never kept";
    EXPECT_EQ(server->Requests(), 1) << "no redirect followed";
  }
}

TEST_F(CurlHttpClientTest, APortWithNothingListeningIsAConnectionError) {
  Serve(TestReply::Json("{}"));
  // The address is built while the server still exists, since Url reads its port; after the reset
  // nothing listens there.
  const std::string url = Url();
  server.reset();
  const std::unique_ptr<HttpRequest> request = client->Get(url, {3.0, kCap});
  const HttpResponse response = Finish(*request);
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_EQ(response.failure, HttpFailure::Connect);
  EXPECT_EQ(response.error, "could not connect to localhost");
}

TEST_F(CurlHttpClientTest, ARequestDroppedWhileRunningLeavesTheOthersRunning) {
  TestReply silent;
  silent.mode = TestReply::Mode::Silent;
  // The silent server runs beside the one made by Serve, under the same host name but on another
  // port.
  TestHttpsServer silentServer(authority.Issue("localhost"), silent);
  Serve(TestReply::Json(R"({"gdpr_applies":false})"));
  // One client carries both requests, which is the point of the test. It needs a resolve entry for
  // each port, so the client made by Serve is not used.
  CurlHttpClient both(CurlHttpClientOptions{
      CaFile(), {silentServer.ResolveEntry("localhost"), server->ResolveEntry("localhost")}});
  std::unique_ptr<HttpRequest> dropped =
      both.Get("https://localhost:" + std::to_string(silentServer.Port()) + "/gdpr", {3.0, kCap});
  const std::unique_ptr<HttpRequest> kept = both.Get(Url(), {3.0, kCap});
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Waits until the silent server has read the request, so that the drop hits one that is truly
  // under way and waiting for its reply.
  while (silentServer.Requests() == 0 && std::chrono::steady_clock::now() < giveUp) {
    EXPECT_FALSE(dropped->IsDone());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Destroying the handle is how a request is dropped; the other one must still finish with its
  // full body.
  dropped.reset();
  const HttpResponse response = Finish(*kept);
  EXPECT_EQ(response.result, HttpResult::Success) << response.error;
  EXPECT_EQ(response.body, R"({"gdpr_applies":false})");
}

}  // namespace
}  // namespace vowline::http
