// The sandbox's Facebook client: initialisation ends after its delay, initialised or not as
// configured, and may find the client initialised already.

#include "platform/services/facebook/sandbox_facebook_client.h"

#include <gtest/gtest.h>

#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::facebook {
namespace {

using SandboxFacebookTest = SandboxFixture;

// Starts a sandbox from a piece of JSON settings, calls the client and compares its answers, the
// event log and the warnings with what is due. A call's line reaches the log with a frame, so the
// recording tests step once before they read Events(), whose entry 0 is the sandbox's start. The
// rules for event names and parameters are static functions, tested with no sandbox at all.
TEST_F(SandboxFacebookTest, InitialisationEndsAsConfigured) {
  struct Case {
    const char* settings;
    bool before;
    bool after;
  };
  // With "ready" false the completion still comes but the client stays uninitialised, and a client
  // initialised beforehand completes another Init too. The completion alone therefore does not
  // tell success; IsInitialized() has to be asked.
  for (const Case c : {Case{"{}", false, true}, Case{R"({"facebook": {"ready": false}})", false, false},
                       Case{R"({"facebook": {"alreadyInitialized": true}})", true, true}}) {
    SCOPED_TRACE(c.settings);
    StartSandbox(c.settings);
    FacebookClient& client = services->Facebook();
    EXPECT_EQ(client.IsInitialized(), c.before);
    int completions = 0;
    client.Init([&] { ++completions; });
    // The default delay is longer than 14 frames. The 60 frames after that are more than it needs,
    // so a completion that came twice would be counted as well.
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
  // JSON objects compare member by member, whatever order they were written in. An absent value to
  // sum is recorded as null rather than left out, and so are absent parameters below.
  EXPECT_EQ(events[1]["args"],
            (nlohmann::json{{"name", "LevelEvent"},
                            {"valueToSum", nullptr},
                            {"parameters", {{"Index", 3}, {"LevelID", "L3"}, {"LevelTime", 12.5}}}}));
  EXPECT_EQ(events[2]["args"]["parameters"], nullptr);
}

TEST(SandboxFacebookRefusals, EachFaultOfAnAppEventIsNamed) {
  using C = SandboxFacebookClient;
  const FacebookParameters good{{"LevelID", std::string("12 ManPlaying")},
                                {"Ad-Origin", std::string("Shop")}};
  EXPECT_TRUE(C::EventViolations("Level Event-2", &good).empty());
  EXPECT_TRUE(C::EventViolations("BannerAdShown", nullptr).empty());
  FacebookParameters many;
  // The bound itself is included: i runs from 0 to 25, which makes 26 parameters, one over the
  // limit.
  for (std::size_t i = 0; i <= C::kMaxEventParameters; ++i) many["p" + std::to_string(i)] = std::int64_t{1};
  const FacebookParameters longValue{{"Note", std::string(C::kMaxParameterValueLength + 1, 'x')}};
  const FacebookParameters badKey{{"Level.ID", std::int64_t{1}}};
  struct Case {
    std::string name;
    const FacebookParameters* parameters;
    const char* fault;
  };
  for (const Case& c : {Case{"", nullptr, "the event name is empty"}, Case{"L", nullptr, "is shorter than 2"},
                        Case{std::string(C::kMaxNameLength + 1, 'e'), nullptr, "is longer than 40"},
                        Case{"Level.End", nullptr, "holds characters other than"},
                        Case{" Level", nullptr, "begins with a hyphen or a space"},
                        Case{"fb_mobile_level", nullptr, "begins with the reserved prefix 'fb_'"},
                        Case{"Level", &many, "it has 26 parameters, more than 25"},
                        Case{"Level", &longValue, "the value of 'Note' is longer than 100"},
                        Case{"Level", &badKey, "the parameter name 'Level.ID'"}}) {
    SCOPED_TRACE(c.fault);
    const auto faults = C::EventViolations(c.name, c.parameters);
    // One broken rule must give one fault. The empty name, for example, is not reported as too
    // short as well.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

TEST_F(SandboxFacebookTest, ARefusedEventIsRecordedWithItsRefusal) {
  StartSandbox();
  services->Facebook().LogAppEvent("fb_level", std::nullopt, nullptr);
  Step();
  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  // Entry 1 is the call as it was made; the refusal follows as a result entry of its own.
  EXPECT_EQ(events[1]["args"]["name"], "fb_level");
  EXPECT_EQ(events[2]["result"]["refused"],
            "the event name 'fb_level' begins with the reserved prefix 'fb_'");
  EXPECT_TRUE(
      log.Contains(engine::LogSeverity::Warning, "Sandbox: facebook would refuse the event 'fb_level'"));
}

}  // namespace
}  // namespace vowline::services::facebook
