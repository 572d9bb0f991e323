// The event log: one JSON object a line with frame, game time, service, op, args and (for results)
// result; written once per frame, not per call; secrets masked by their member's name at any depth.

#include "platform/services/sandbox/sandbox_event_log.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/time.h"
#include "platform/services/sandbox/sandbox_runtime.h"
#include "tests/support/test_world.h"

namespace vowline::services::sandbox {
namespace {

// Records entries through a sandbox runtime of its own and then reads the file back, as raw text
// or line by line. Entries are buffered until a frame ends or the runtime is destroyed, so a test
// steps or resets the runtime before it reads. The runtime is held by pointer so that a test can
// end a session and begin another on the same world.
class SandboxEventLogTest : public testing::WorldTest {
 protected:
  SandboxEventLogTest() : runtime(std::make_unique<SandboxRuntime>(World(), File())) {}
  void TearDown() override {
    // The runtime was built on the world, so it goes before the base class takes the world down.
    runtime.reset();
    WorldTest::TearDown();
  }
  std::filesystem::path File() const { return data.Path() / kSandboxEventLogFile; }
  // A file that cannot be opened reads as empty text too, so an empty result does not prove that
  // the file exists.
  std::string Text() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Keeps the members in the order of the file, so that dump() can be compared with the exact
  // line. A line that is not valid JSON throws.
  std::vector<nlohmann::ordered_json> Lines() const {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(File());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }
  SandboxEventLog& Log() { return runtime->EventLog(); }

  std::unique_ptr<SandboxRuntime> runtime;
};

TEST_F(SandboxEventLogTest, LinesCarryFrameGameTimeServiceOpArgsAndResults) {
  Step(12);
  Log().Record("applovinMax", "LoadInterstitial", SandboxJson{{"adUnitId", "i-1"}});
  Log().RecordResult("applovinMax", "IsTablet", {}, SandboxJson{{"tablet", false}});
  EXPECT_EQ(Text(), "") << "written with the frame, not with the call";
  Step();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Twelve frames at 60 a second make 0.2 seconds. Both entries carry the frame in which they were
  // recorded.
  EXPECT_EQ(lines[0].dump(), R"({"frame":12,"time":0.2,"service":"applovinMax","op":"LoadInterstitial",)"
                             R"("args":{"adUnitId":"i-1"}})");
  EXPECT_EQ(lines[1].dump(), R"({"frame":12,"time":0.2,"service":"applovinMax","op":"IsTablet","args":{},)"
                             R"("result":{"tablet":false}})");
}

TEST_F(SandboxEventLogTest, EachSessionStartsTheFileAfresh) {
  Log().Record("svc", "Old", {});
  // Writes "Old" out first. The assignment below builds the new runtime before it destroys the old
  // one, so anything still buffered would be written after the file was started afresh.
  Step();
  runtime = std::make_unique<SandboxRuntime>(World(), File());
  EXPECT_EQ(Text(), "");
  Log().Record("svc", "New", {});
  runtime.reset();  // what is still buffered is written when the sandbox goes
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["op"], "New");
}

TEST(SandboxSecrets, NamesOfKeysTokensSecretsAndPassPhrasesAreSecret) {
  // Neither case nor a hyphen or underscore matters. Holding the word is not enough, though:
  // "keyCount" below stays visible while "keys" does not.
  for (const char* name : {"sdkKey", "devKey", "SECRET_KEY", "gameKey", "api-key", "token",
                           "registrationToken", "passPhrase", "pass_phrase", "password", "clientSecret",
                           "keys", "appsflyerId", "conversionData", "attributionData"}) {
    EXPECT_TRUE(IsSecretName(name)) << name;
  }
  for (const char* name :
       {"adUnitId", "name", "keyCount", "eventName", "topic", "appId", "value", "objectName", ""}) {
    EXPECT_FALSE(IsSecretName(name)) << name;
  }
}

TEST(SandboxSecrets, MaskingReachesEveryDepthAndLeavesEmptySecretsVisible) {
  SandboxJson value =
      SandboxJson::parse(R"({"sdkKey": "k-123", "devKey": "", "nested": {"token": "t-9", "name": "n"},
      "list": [{"secret": 42}, {"adUnitId": "u"}], "apiKey": null})");
  MaskSecrets(value);
  // Secrets of any type become the same text, even the number 42. Empty text and null stay as they
  // are, so the log still shows that a key was not set.
  EXPECT_EQ(value.dump(), R"({"sdkKey":"***","devKey":"","nested":{"token":"***","name":"n"},)"
                          R"("list":[{"secret":"***"},{"adUnitId":"u"}],"apiKey":null})");
}

TEST_F(SandboxEventLogTest, SecretsInArgsAndResultsNeverReachTheFile) {
  Log().Record("svc", "SetSdkKey", SandboxJson{{"sdkKey", "max-key-5f1c"}});
  Log().RecordResult("svc", "TokenReceived", {},
                     SandboxJson{{"registration", {{"token", "fcm-token-77aa"}}}});
  Step();
  const std::string text = Text();
  // Searches the raw text rather than the parsed members, so a secret would be found wherever in
  // the file it stood.
  EXPECT_EQ(text.find("max-key-5f1c"), std::string::npos);
  EXPECT_EQ(text.find("fcm-token-77aa"), std::string::npos);
  EXPECT_NE(text.find(R"("sdkKey":"***")"), std::string::npos);
  EXPECT_NE(text.find(R"("token":"***")"), std::string::npos);
}

TEST_F(SandboxEventLogTest, AnUnwritableFileWarnsOnceAndKeepsNothing) {
  // Ends the first session and clears the log, so that the counts below belong to the unwritable
  // file alone.
  runtime.reset();
  log.Clear();
  runtime = std::make_unique<SandboxRuntime>(World(), data.Path() / "missing-folder" / "events.jsonl");
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
  Log().Record("svc", "Op", {});
  // The one warning comes from opening the file; recording and stepping afterwards add no more.
  Step(3);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
}

}  // namespace
}  // namespace vowline::services::sandbox
