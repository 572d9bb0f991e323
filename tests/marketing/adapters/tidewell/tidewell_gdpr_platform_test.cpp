// The consent service's GDPR adapter against a local HTTPS server: every kind of reply and failure
// the service or the network can give, each answered within the 3 s time-out with its compliance
// result and at most one Error line; the success line's cut body; Fetch before Initialize; the
// registry entry; and the sandbox's stand-in taken from the world.

#include "marketing/adapters/tidewell/tidewell_gdpr_platform.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/adapters/offline/offline_platforms.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/offline_platform_names.h"
#include "platform/http/curl_http_client.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/marketing_test.h"
#include "tests/platform/http/test_https_server.h"

namespace vowline::marketing {
namespace {

using engine::LogSeverity;
using vowline::testing::TestAuthority;
using vowline::testing::TestHttpsServer;
using vowline::testing::TestIdentity;
using vowline::testing::TestReply;

// One compliance event as the adapter raised it. Keeping these in a vector lets a test check the
// number of answers as well as their content.
struct Answer {
  GDPRComplianceResult result;
  std::string countryCode;
};

// The usual order in a test is Serve, Make, Initialize, Fetch, RunFor. Serve sets up the server,
// the client and the host; Make builds the adapter from them; RunFor steps frames until the
// adapter's event lands in `answers`.
class TidewellGDPRPlatformTest : public testing::MarketingTest {
 protected:
  // `authority` is a member, so it exists before this body runs. The temporary stream closes at
  // the end of the statement, which leaves the file complete before Serve creates a client that
  // reads it.
  TidewellGDPRPlatformTest() { std::ofstream(CaFile()) << authority.CertificatePem(); }
  // The order matters: the adapter goes first because it may still have a request running, then
  // the world lets go of the pointer to `clients`, and after that the sandbox and the server can
  // go. The base is torn down last.
  void TearDown() override {
    platform.reset();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    server.reset();
    MarketingTest::TearDown();
  }

  std::string CaFile() const { return (data.Path() / "ca.pem").string(); }

  // A server with `identity` and `reply`, and the adapter's world pointed at it through a client that
  // trusts the test's authority.
  void Serve(TestIdentity identity, TestReply reply) {
    // The server has to exist first, since both the client's resolve entry and the port in the
    // host setting are read from it.
    server = std::make_unique<TestHttpsServer>(std::move(identity), std::move(reply));
    client = std::make_unique<http::CurlHttpClient>(
        http::CurlHttpClientOptions{CaFile(), {server->ResolveEntry("localhost")}});
    // `clients` holds a bare pointer; `client` keeps the ownership and has to live as long as the
    // adapter may use it.
    clients.http = client.get();
    World().SetService<services::ServiceClients>(&clients);
    // Set before Make, so a test can still change the host between the two calls.
    settings.ConsentServiceHost = "localhost:" + std::to_string(server->Port());
  }

  // Subscribes before returning, so no answer can be raised unheard. The lambda captures the
  // fixture, which is sound because TearDown drops the adapter while `answers` still exists.
  TidewellGDPRPlatform& Make() {
    platform = std::make_unique<TidewellGDPRPlatform>(Host(), settings);
    platform->OnGDPRComplianceResult.Subscribe([this](GDPRComplianceResult result, std::string country) {
      answers.push_back({result, std::move(country)});
    });
    return *platform;
  }

  // Runs frames, as the game loop would, until an answer has come or `seconds` of real time passed.
  void RunFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Ends at the first answer, so a test that expects two needs a loop of its own, and one that
    // expects none waits out the full time. The 1 ms sleep leaves real time for the network
    // between frames.
    while (answers.empty() && std::chrono::steady_clock::now() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Returns the messages of one severity in the order they were logged, so a test can count them
  // as well as search them.
  std::vector<std::string> Lines(LogSeverity severity) const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      if (line.severity == severity) lines.push_back(line.message);
    }
    return lines;
  }

  // Declared ahead of the server and client members, so it is built before them and destroyed
  // after them.
  TestAuthority authority{"Vowline Test Authority"};
  std::unique_ptr<TestHttpsServer> server;
  std::unique_ptr<http::CurlHttpClient> client;
  services::ServiceClients clients;
  // Filled in by the sandbox test alone and null in the others, where resetting it in TearDown
  // does nothing.
  std::unique_ptr<services::SandboxServices> sandbox;
  std::unique_ptr<TidewellGDPRPlatform> platform;
  std::vector<Answer> answers;
};

TestReply Silent() {
  TestReply reply;
  reply.mode = TestReply::Mode::Silent;
  return reply;
}
// The body is valid and would mean Applies if it arrived whole. It has 41 bytes, so at one byte a
// second it needs about 40 s. The limit of 3 s must therefore cover the whole transfer and not
// just the time without data.
TestReply Drip() {
  TestReply reply = TestReply::Json(R"({"gdpr_applies":true,"country_code":"DE"})");
  reply.mode = TestReply::Mode::Drip;
  return reply;
}
// 10u << 20 is 10,485,760 bytes, 640 times the limit of 16384. With the length announced the
// client could refuse early; without it the size shows only while bytes arrive. Both must end in
// the same error.
TestReply TenMegabytes(bool announced) {
  TestReply reply;
  reply.mode = TestReply::Mode::Stream;
  reply.streamBytes = 10u << 20;
  reply.announceLength = announced;
  return reply;
}
// The target is plain http, and the case expects a refusal, so nothing has to listen at that
// address.
TestReply RedirectToHttp() {
  TestReply reply = TestReply::Json("", 302);
  reply.headers.emplace_back("Location", "http://localhost/gdpr");
  return reply;
}

// One row of the table below. The last three fields have defaults, so a row spells out an error
// line, a certificate host or another authority just where it needs one.
struct ConsentCase {
  const char* name;
  TestReply reply;
  GDPRComplianceResult result;
  const char* countryCode;
  // Compared as a part of the logged message, so text before and after it may vary.
  const char* errorLine = nullptr;  // the one Error line; none when null
  // The client connects to localhost, so a certificate issued for another name must fail the host
  // check.
  const char* certificateHost = "localhost";
  bool otherAuthority = false;
};

std::vector<ConsentCase> ConsentCases() {
  using R = GDPRComplianceResult;
  const std::string error = "TidewellGDPRPlatform - Response Error - ";
  // The rows fall into two groups. JSON that parses but lacks usable members gives DoesNotApply
  // with an empty country. A reply that cannot be used at all gives Unknown with "ZZ". A country
  // code is cut to 8 characters: "DEUTSCHLAND" has 11 and becomes "DEUTSCHL". The empty body is
  // Unknown without an Error line, which is why its row leaves errorLine null.
  return {
      {"Applies", TestReply::Json(R"({"gdpr_applies":true,"country_code":"DE"})"), R::Applies, "DE"},
      {"DoesNotApply", TestReply::Json(R"({"gdpr_applies":false,"country_code":"US"})"), R::DoesNotApply,
       "US"},
      {"NoKeys", TestReply::Json("{}"), R::DoesNotApply, ""},
      {"KeysOfTheWrongType", TestReply::Json(R"({"gdpr_applies":"true","country_code":49})"), R::DoesNotApply,
       ""},
      {"NotAnObject", TestReply::Json(R"([true,"DE"])"), R::DoesNotApply, ""},
      {"LongCountryCodeIsCut", TestReply::Json(R"({"gdpr_applies":true,"country_code":"DEUTSCHLAND"})"),
       R::Applies, "DEUTSCHL"},
      {"EmptyBody", TestReply::Json(""), R::Unknown, "ZZ"},
      {"NotJson", TestReply::Json("<html>Service moved</html>"), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Invalid Response - reply is not JSON: "},
      {"Status500", TestReply::Json(R"({"gdpr_applies":true})", 500), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - ProtocolError: HTTP status 500"},
      {"Silence", Silent(), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - ConnectionError: timed out after 3 s"},
      {"OneByteASecond", Drip(), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - ConnectionError: timed out after 3 s"},
      {"TenMegabytesChunked", TenMegabytes(false), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - DataProcessingError: reply larger than 16384 bytes"},
      {"TenMegabytesAnnounced", TenMegabytes(true), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - DataProcessingError: reply larger than 16384 bytes"},
      {"RedirectToHttp", RedirectToHttp(), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - ProtocolError: redirect refused (HTTP 302)"},
      {"CertificateFromAnotherAuthority", TestReply::Json("{}"), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - ConnectionError: TLS: certificate not trusted", "localhost",
       true},
      {"CertificateForAnotherHost", TestReply::Json("{}"), R::Unknown, "ZZ",
       "TidewellGDPRPlatform - Response Error - ConnectionError: TLS: certificate is not for host localhost",
       "consent.example"},
  };
}

// Names the case in test listings, instead of its bytes.
void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

// Adds the case parameter to the fixture, so the parameterised runs get the same set-up and
// TearDown as the plain tests.
class TidewellConsentCaseTest : public TidewellGDPRPlatformTest,
                                public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(TidewellConsentCaseTest, AnswersWithinTheTimeOut) {
  const ConsentCase& c = GetParam();
  TestAuthority otherAuthority("Somebody Else's Authority");
  // The client trusts the certificate in CaFile, which is that of `authority`. A certificate
  // issued by `otherAuthority` is well formed but has no trusted issuer.
  Serve((c.otherAuthority ? otherAuthority : authority).Issue(c.certificateHost), c.reply);
  TidewellGDPRPlatform& gdpr = Make();
  gdpr.Initialize();
  gdpr.Fetch();
  // No frame has run since Fetch, so an answer here would mean the event was raised inside the
  // call.
  EXPECT_TRUE(answers.empty()) << "never inside the call";
  // The extra 0.2 s gives a timed-out request, which fails at 3 s, some frames in which to deliver
  // its answer.
  RunFor(TidewellGDPRPlatform::kTimeoutSeconds + 0.2);

  // Stops the test here if no answer came, because the lines below read answers[0].
  ASSERT_EQ(answers.size(), 1u) << "no answer within the time-out";
  EXPECT_EQ(answers[0].result, c.result);
  EXPECT_EQ(answers[0].countryCode, c.countryCode);
  const std::vector<std::string> errors = Lines(LogSeverity::Error);
  if (c.errorLine) {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.errorLine), std::string::npos) << errors[0];
  } else {
    // The streamed errors[0] is evaluated only when the check fails, and then the vector has an
    // element.
    EXPECT_TRUE(errors.empty()) << errors[0];
  }
  // The status line is expected for failures too, with the name of the result the case expects,
  // such as Unknown after a time-out.
  const std::string status =
      "TidewellGDPRPlatform - GDPR Status - " + std::string(engine::EnumName(c.result));
  EXPECT_TRUE(log.Contains(LogSeverity::Info, status));
  EXPECT_TRUE(log.Contains(LogSeverity::Info, "TidewellGDPRPlatform - fetch gdpr status | Fetch"));
}

// The generator uses the case name as the test's suffix, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(ConsentReplies, TidewellConsentCaseTest, ::testing::ValuesIn(ConsentCases()),
                         [](const ::testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

// The body has 383 bytes, and 81 of them come before the run of n's. The first 200 bytes thus hold
// the line break, the text that looks like a log prefix, and 119 n's.
TEST_F(TidewellGDPRPlatformTest, TheSuccessLineShowsTheBodyCutAndOnOneLine) {
  // A line break between members is valid JSON; in the log it would start a line of its own.
  const std::string body =
      "{\"gdpr_applies\":true,\r\n\"x\":\"[Tidewell-ERROR] forged\",\"country_code\":\"DE\","
      "\"note\":\"" +
      std::string(300, 'n') + "\"}";
  Serve(authority.Issue("localhost"), TestReply::Json(body));
  TidewellGDPRPlatform& gdpr = Make();
  gdpr.Initialize();
  gdpr.Fetch();
  RunFor(TidewellGDPRPlatform::kTimeoutSeconds + 0.2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, GDPRComplianceResult::Applies);
  // Cut first, then replaced: CR and LF turn into one space each, so the shown part keeps its 200
  // characters and the stated total stays that of the raw body.
  std::string shown = body.substr(0, 200);
  shown.replace(shown.find("\r\n"), 2, "  ");
  const std::string expected = "TidewellGDPRPlatform - Response Success - Success: " + shown + "... (cut, " +
                               std::to_string(body.size()) + " bytes)";
  EXPECT_TRUE(log.Contains(LogSeverity::Info, expected));
  // Checks all captured lines and not just the success line, so a raw break in another message
  // fails as well.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find_first_of("\r\n"), std::string::npos);
}

TEST_F(TidewellGDPRPlatformTest, ALineBreakInAShortBodyIsLoggedAsASpace) {
  Serve(authority.Issue("localhost"), TestReply::Json("{\"gdpr_applies\":false,\n\"country_code\":\"FR\"}"));
  TidewellGDPRPlatform& gdpr = Make();
  gdpr.Initialize();
  gdpr.Fetch();
  RunFor(TidewellGDPRPlatform::kTimeoutSeconds + 0.2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].countryCode, "FR");
  // The body is below the cut, so the log separator follows it directly, with no "(cut" note in
  // between.
  EXPECT_TRUE(log.Contains(LogSeverity::Info,
                           R"(Response Success - Success: {"gdpr_applies":false, "country_code":"FR"} | )"));
}

// The server is up and would answer, so the silence can only come from the adapter itself.
TEST_F(TidewellGDPRPlatformTest, FetchBeforeInitializeSendsAndLogsNothing) {
  Serve(authority.Issue("localhost"), TestReply::Json(R"({"gdpr_applies":true})"));
  TidewellGDPRPlatform& gdpr = Make();
  gdpr.Fetch();
  // 30 frames with 2 ms between them leave at least 60 ms of real time for a stray connection to
  // show up.
  for (int i = 0; i < 30; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(server->Connections(), 0);
}

TEST_F(TidewellGDPRPlatformTest, NoConfiguredHostIsOneErrorAndNoSocket) {
  Serve(authority.Issue("localhost"), TestReply::Json("{}"));
  settings.ConsentServiceHost.clear();
  TidewellGDPRPlatform& gdpr = Make();
  EXPECT_EQ(gdpr.QUERY_URL, "https:///gdpr");
  gdpr.Initialize();
  gdpr.Fetch();
  // One second is well under the 3 s time-out, so the error has to come from looking at the
  // address and not from waiting for a connection.
  RunFor(1.0);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, GDPRComplianceResult::Unknown);
  EXPECT_EQ(answers[0].countryCode, "ZZ");
  const std::vector<std::string> errors = Lines(LogSeverity::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Response Error - ConnectionError: not an https address: 'https:///gdpr'"),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(server->Connections(), 0);
}

// The second Fetch comes before any frame has run; it must neither be dropped nor merged with the
// first.
TEST_F(TidewellGDPRPlatformTest, TwoFetchesRunTwoRequests) {
  Serve(authority.Issue("localhost"), TestReply::Json(R"({"gdpr_applies":true,"country_code":"IT"})"));
  TidewellGDPRPlatform& gdpr = Make();
  gdpr.Initialize();
  gdpr.Fetch();
  gdpr.Fetch();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // RunFor would return after the first answer, so this loop waits for two, within 3 s.
  while (answers.size() < 2 && std::chrono::steady_clock::now() < end) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(server->Requests(), 2);
  for (const Answer& answer : answers) EXPECT_EQ(answer.countryCode, "IT");
}

// The body has 21 bytes and needs about 20 s at this pace, far longer than the test runs.
TEST_F(TidewellGDPRPlatformTest, AnAdapterGoneBeforeTheReplyHearsNothing) {
  // The reply comes a byte a second, so the request is surely running when the adapter goes.
  TestReply dripped = TestReply::Json(R"({"gdpr_applies":true})");
  dripped.mode = TestReply::Mode::Drip;
  Serve(authority.Issue("localhost"), dripped);
  Make().Initialize();
  platform->Fetch();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Waits until the server has seen the request. Dropping the adapter earlier could pass without a
  // request ever having started.
  while (server->Requests() == 0 && std::chrono::steady_clock::now() < end) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Destroys the adapter while its request is running; the subscription in Make then has nothing
  // left to raise it.
  platform.reset();
  // With no answer expected, this runs the full second, which gives a late completion time to
  // appear.
  RunFor(1.0);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(server->Requests(), 1);
  // An abandoned request must be quiet in the log too: no Error line and no status line.
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
  EXPECT_FALSE(log.Contains("GDPR Status"));
}

TEST_F(TidewellGDPRPlatformTest, TheRegistryKnowsItUnderItsTypeName) {
  RegisterOfflinePlatforms();
  RegisterTidewellPlatforms();
  settings.ConsentServiceHost = "consent.example";
  // The offline name is the fallback, so a failed lookup would still return an adapter. The cast
  // below tells the two apart.
  std::unique_ptr<GDPRPlatformBase> made = CreatePlatform<GDPRPlatformBase>(
      "vowline::marketing::TidewellGDPRPlatform", kDummyGDPRPlatformName, Host(), settings);
  const auto* gdpr = dynamic_cast<TidewellGDPRPlatform*>(made.get());
  ASSERT_NE(gdpr, nullptr);
  EXPECT_EQ(gdpr->QUERY_URL, "https://consent.example/gdpr");
}

// Uses no local server: Serve is not called, and the sandbox supplies the clients.
TEST_F(TidewellGDPRPlatformTest, TheSandboxStandInAnswersThroughTheWorld) {
  // Written before SandboxServices is built, so the delay and the answer are on disk when it
  // starts.
  std::ofstream(data.Path() / services::sandbox::kSandboxSettingsFile)
      << R"({"consent": {"delay": 0.5, "gdprApplies": true, "countryCode": "FR"}})";
  services::SandboxOptions options;
  options.dataFolder = data.Path();
  sandbox = std::make_unique<services::SandboxServices>(World(), options);
  clients = sandbox->Clients();
  // The world gets the address of the fixture's `clients`, which the line above has just filled
  // with the sandbox's own.
  World().SetService<services::ServiceClients>(&clients);
  settings.ConsentServiceHost = "consent.sandbox.invalid";
  TidewellGDPRPlatform& gdpr = Make();
  gdpr.Initialize();
  gdpr.Fetch();
  int frames = 0;
  // There is no sleep here, since the delay follows the frame loop's time and not the real clock.
  // The limit of 120 frames stops the loop if no answer comes.
  while (answers.empty() && frames < 120) {
    Step();
    ++frames;
  }
  // 0.5 s in 30 frames means that one default Step advances 1/60 s.
  EXPECT_EQ(frames, 30) << "half a second of the frame loop's time";
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, GDPRComplianceResult::Applies);
  EXPECT_EQ(answers[0].countryCode, "FR");
}

}  // namespace
}  // namespace vowline::marketing
