// The sandbox's stand-in for the consent service: it answers the consent path after its delay from the
// frame loop with the configured reply or failure, fails every other address as the platform's client
// would, and logs each request and answer.

#include "platform/services/consent/sandbox_consent_client.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::consent {
namespace {

using http::HttpFailure;
using http::HttpResult;

using SandboxConsentTest = SandboxFixture;

TEST_F(SandboxConsentTest, AnswersAppliesAfterItsDelayFromTheFrameLoop) {
  StartSandbox(R"({"consent": {"delay": 0.5, "gdprApplies": true, "countryCode": "PL"}})");
  http::HttpClient& client = services->Consent();
  const std::unique_ptr<http::HttpRequest> request = client.Get("https://consent.test/gdpr", {3.0, 16384});
  EXPECT_FALSE(request->IsDone()) << "never inside the call";
  EXPECT_EQ(StepUntil([&] { return request->IsDone(); }), 30);
  const http::HttpResponse response = request->TakeResponse();
  EXPECT_EQ(response.result, HttpResult::Success);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(nlohmann::json::parse(response.body),
            (nlohmann::json{{"gdpr_applies", true}, {"country_code", "PL"}}));
  const auto results = Results("consent", "Get");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["result"], "Success");
}

TEST_F(SandboxConsentTest, FailureModesAndOtherAddressesFailAsTheRealClientWould) {
  struct Case {
    const char* failure;
    const char* url;
    HttpResult result;
    HttpFailure kind;
    const char* error;
    const char* body;
    // Frames until the request is done: the 2 second timeout given to Get is 120 frames, the other
    // cases end after the default delay of 15.
    int frames;
  };
  // The two rows with no failure configured fail by their address: one has another path, the other
  // is not https. A body that is empty or not JSON still counts as Success, which says only that
  // an answer came.
  for (const Case c : {
           Case{"timeout", "https://consent.test/gdpr", HttpResult::ConnectionError, HttpFailure::TimedOut,
                "timed out after 2 s", "", 120},
           Case{"status500", "https://consent.test/gdpr", HttpResult::ProtocolError, HttpFailure::HttpStatus,
                "HTTP status 500", "", 15},
           Case{"notJson", "https://consent.test/gdpr", HttpResult::Success, HttpFailure::None, "",
                "<html><body>Sandbox consent service</body></html>", 15},
           Case{"empty", "https://consent.test/gdpr", HttpResult::Success, HttpFailure::None, "", "", 15},
           Case{"none", "https://consent.test/other", HttpResult::ConnectionError, HttpFailure::NameLookup,
                "could not resolve host consent.test", "", 15},
           Case{"none", "http://consent.test/gdpr", HttpResult::ConnectionError, HttpFailure::BadAddress,
                "not an https address: 'http://consent.test/gdpr'", "", 15},
       }) {
    SCOPED_TRACE(std::string(c.failure) + " " + c.url);
    StartSandbox(std::string(R"({"consent": {"failure": ")") + c.failure + "\"}}");
    const std::unique_ptr<http::HttpRequest> request = services->Consent().Get(c.url, {2.0, 16384});
    EXPECT_EQ(StepUntil([&] { return request->IsDone(); }), c.frames);
    const http::HttpResponse& response = request->Response();
    EXPECT_EQ(response.result, c.result);
    EXPECT_EQ(response.failure, c.kind);
    EXPECT_EQ(response.error, c.error);
    EXPECT_EQ(response.body, c.body);
  }
}

TEST_F(SandboxConsentTest, AnUnknownFailureModeIsWarnedAndAnswersNormally) {
  StartSandbox(R"({"consent": {"failure": "sometimes"}})");
  // The warning comes from starting the sandbox, before any request is made.
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "consent.failure"));
  // The host differs from the other tests: the path decides whether the service answers.
  const std::unique_ptr<http::HttpRequest> request =
      services->Consent().Get("https://c.test/gdpr", {3.0, 16384});
  StepUntil([&] { return request->IsDone(); });
  EXPECT_EQ(request->Response().result, HttpResult::Success);
}

}  // namespace
}  // namespace vowline::services::consent
