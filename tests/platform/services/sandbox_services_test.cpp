// The whole sandbox from one settings file: the example file is complete and valid, every service
// succeeds on the defaults, and no secret handed to any client reaches the event log.

#include "platform/services/sandbox_services.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services {
namespace {

using SandboxServicesTest = SandboxFixture;

TEST_F(SandboxServicesTest, TheExampleSettingsUseEveryKeyRightly) {
  std::ifstream in(VOWLINE_SANDBOX_EXAMPLE);
  ASSERT_TRUE(in) << VOWLINE_SANDBOX_EXAMPLE;
  // StartSandbox takes a string_view. The temporary string lives until the call returns, so the
  // view stays valid while the file is written.
  StartSandbox(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);
  // A line of any severity fails the test, not just a warning, and its text shows which key is at
  // fault.
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.message;
}

TEST_F(SandboxServicesTest, OnTheDefaultsEveryServiceAnswersAndSucceeds) {
  StartSandbox("{}");
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);
  const ServiceClients clients = services->Clients();
  bool maxReady = false, firebaseReady = false, facebookDone = false, reviewed = false;
  // The handler is attached before InitializeSdk, so the event cannot fire unheard.
  clients.applovinMax->OnSdkInitialized.Subscribe(
      [&](const applovin::MaxSdkConfiguration&) { maxReady = true; });
  clients.applovinMax->SetSdkKey("key");
  clients.applovinMax->InitializeSdk();
  clients.firebase->CheckAndFixDependencies(
      [&](firebase::DependencyStatus s) { firebaseReady = s == firebase::DependencyStatus::Available; });
  clients.facebook->Init([&] { facebookDone = true; });
  clients.review->RequestReviewFlow([&](review::ReviewErrorCode e, std::optional<review::ReviewInfo> ticket) {
    reviewed = e == review::ReviewErrorCode::NoError && ticket.has_value();
  });
  // A short delay: a quarter of a second.
  Step(14);
  // Joined with "or", so a single service answering early is enough to fail.
  EXPECT_FALSE(maxReady || firebaseReady || facebookDone || reviewed);
  // The fifteenth frame completes the delay: 0.25 s over 15 frames is 1/60 s a frame.
  Step(1);
  EXPECT_TRUE(maxReady && firebaseReady && facebookDone && reviewed);
  EXPECT_TRUE(clients.facebook->IsInitialized());
}

TEST_F(SandboxServicesTest, NoSecretHandedToAClientReachesTheEventLog) {
  StartSandbox(R"({"firebaseMessaging": {"token": "fcm-token-5d8e", "tokenDelay": 0}})");
  const ServiceClients clients = services->Clients();
  clients.applovinMax->SetSdkKey("max-sdk-key-7f3a");
  clients.applovinMax->InitializeSdk();
  engine::Object& receiver = World().CreateObject("AppsflyerConversionEventHandler");
  clients.appsflyer->InitSDK("af-dev-key-91c2", "com.example.vowline", &receiver);
  clients.appsflyer->StartSDK();
  std::string token;
  // Subscribed before registration is switched on, since the token delay is 0.
  clients.firebaseMessaging->TokenReceived.Subscribe([&](const std::string& t) { token = t; });
  clients.firebaseMessaging->SetTokenRegistrationOnInitEnabled(true);
  Step(30);
  services.reset();  // writes what is left
  // The client must really have received the token, or its absence from the log would prove
  // nothing.
  ASSERT_EQ(token, "fcm-token-5d8e");

  // Reads the raw text instead of the parsed Events, so a secret is found wherever it stands in a
  // line. The sandbox has to be gone by now, because its last lines are written as it goes.
  std::ifstream in(data.Path() / sandbox::kSandboxEventLogFile, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const char* secret : {"max-sdk-key-7f3a", "af-dev-key-91c2", "fcm-token-5d8e"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  // The masked fields must be present, which shows that the calls were logged with their values
  // replaced, not left out.
  for (const char* masked : {R"("sdkKey":"***")", R"("devKey":"***")", R"("token":"***")"}) {
    EXPECT_NE(text.find(masked), std::string::npos) << masked;
  }
  EXPECT_NE(text.find("com.example.vowline"), std::string::npos) << "identifiers are not secrets";
}

}  // namespace
}  // namespace vowline::services
