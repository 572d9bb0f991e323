// The sandbox's Facebook client: initialisation ends after its delay, initialised or not as
// configured, and may find the client initialised already.

#include "platform/services/facebook/sandbox_facebook_client.h"

#include <gtest/gtest.h>

#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::facebook {
namespace {

using SandboxFacebookTest = SandboxFixture;

TEST_F(SandboxFacebookTest, InitialisationEndsAsConfigured) {
  struct Case {
    const char* settings;
    bool before;
    bool after;
  };
  for (const Case c : {Case{"{}", false, true}, Case{R"({"facebook": {"ready": false}})", false, false},
                       Case{R"({"facebook": {"alreadyInitialized": true}})", true, true}}) {
    SCOPED_TRACE(c.settings);
    StartSandbox(c.settings);
    FacebookClient& client = services->Facebook();
    EXPECT_EQ(client.IsInitialized(), c.before);
    int completions = 0;
    client.Init([&] { ++completions; });
    Step(14);
    EXPECT_EQ(completions, 0);
    Step(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client.IsInitialized(), c.after);
  }
}

TEST_F(SandboxFacebookTest, EventsAreRecordedWithTheirParameters) {
  StartSandbox();
  const FacebookParameters parameters{
      {"LevelID", std::string("L3")}, {"LevelTime", 12.5}, {"Index", std::int64_t{3}}};
  services->Facebook().LogAppEvent("LevelEvent", std::nullopt, &parameters);
  services->Facebook().LogAppEvent("BannerAdShown", std::nullopt, nullptr);
  Step();
  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);  // the sandbox's start, then both events
  EXPECT_EQ(events[1]["args"],
            (nlohmann::json{{"name", "LevelEvent"},
                            {"valueToSum", nullptr},
                            {"parameters", {{"Index", 3}, {"LevelID", "L3"}, {"LevelTime", 12.5}}}}));
  EXPECT_EQ(events[2]["args"]["parameters"], nullptr);
}

}  // namespace
}  // namespace vowline::services::facebook
