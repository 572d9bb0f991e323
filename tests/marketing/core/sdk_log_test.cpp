// The marketing layer's log: one line form, a level threshold, the caller's name as the tag; and the
// settings asset it is configured from.

#include <string>

#include <gtest/gtest.h>

#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace vowline::marketing {
namespace {

class SdkLog : public vowline::testing::WorldTest {
 protected:
  // The level is static and outlives the test, so it is put back to Error; otherwise a test that
  // chose Info would change what later tests print.
  ~SdkLog() override { SDKLog::SetLogLevel(LogLevel::Error); }
};

// Passes no tag, so the name LoadBanner has to be picked up from the call itself.
void LoadBanner() { SDKLog::Info("Loading banner ad."); }

TEST_F(SdkLog, PrintsTheLineFormWithTheFrameAndTheCallersName) {
  SDKLog::SetLogLevel(LogLevel::Info);
  // Three steps bring the frame count to 3, which the line shows as [Fr:3].
  Step(3);
  LoadBanner();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Info);
  EXPECT_EQ(log.Lines()[0].message, "[Tidewell-INFO] [Fr:3] Loading banner ad. | LoadBanner");
  // A tag given by hand replaces the caller's name: the line ends in Reset although the test body
  // makes the call.
  SDKLog::Error("Lost the service.", "Reset");
  EXPECT_EQ(log.Lines()[1].severity, engine::LogSeverity::Error);
  EXPECT_EQ(log.Lines()[1].message, "[Tidewell-ERROR] [Fr:3] Lost the service. | Reset");
}

TEST_F(SdkLog, PrintsAMessageOnlyWhenTheConfiguredLevelReachesIt) {
  struct Case {
    LogLevel configured;
    LogLevel message;
    bool printed;
  };
  // A message prints when it is at least as severe as the configured level: with Info configured a
  // Warning prints and a Debug does not. None silences even an Error.
  const Case cases[] = {
      {LogLevel::Error, LogLevel::Info, false},  {LogLevel::Error, LogLevel::Error, true},
      {LogLevel::Info, LogLevel::Warning, true}, {LogLevel::Error, LogLevel::Warning, false},
      {LogLevel::None, LogLevel::Error, false},  {LogLevel::Debug, LogLevel::Debug, true},
      {LogLevel::Info, LogLevel::Debug, false},  {LogLevel::Warning, LogLevel::Warning, true},
  };
  for (const Case& c : cases) {
    // Drops the line of the case before, so the count below is 0 or 1 for this case alone.
    log.Clear();
    SDKLog::SetLogLevel(c.configured, /*force=*/true);
    switch (c.message) {
      case LogLevel::Debug:
        SDKLog::Debug("m", "t");
        break;
      case LogLevel::Info:
        SDKLog::Info("m", "t");
        break;
      case LogLevel::Warning:
        SDKLog::Warning("m", "t");
        break;
      case LogLevel::Error:
        SDKLog::Error("m", "t");
        break;
      // None is a threshold and not a kind of message, so there is nothing to call; the case only
      // completes the switch.
      case LogLevel::None:
        break;
    }
    EXPECT_EQ(log.Lines().size(), c.printed ? 1u : 0u)
        << int(c.configured) << " configured, " << int(c.message) << " said";
  }
  log.Clear();
  SDKLog::SetLogLevel(LogLevel::None);
  // Editor lines ignore the threshold: this one prints at None, where the table above expects an
  // Error to be dropped.
  SDKLog::Editor("always", "Tool");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].message, "[Tidewell-EDITOR] [Fr:0] always | Tool");
}

struct Banner {
  void ShowBanner() {
    // Inside a lambda the language's own function name is operator(), so the tag needs the name of
    // the enclosing function instead.
    const auto later = [] { SDKLog::Info("Shown."); };
    later();
  }
  template <typename T>
  static void Load(T) {
    // Load(3) makes T an int; neither the template argument nor the class name may reach the tag.
    SDKLog::Warning("Loaded.");
  }
};

// A member function, a lambda inside one and a template each tag the line with their bare name.
TEST_F(SdkLog, TheCallerTagIsTheBareFunctionName) {
  SDKLog::SetLogLevel(LogLevel::Info);
  Banner().ShowBanner();
  Banner::Load(3);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].message, "[Tidewell-INFO] [Fr:0] Shown. | ShowBanner");
  EXPECT_EQ(log.Lines()[1].message, "[Tidewell-WARNING] [Fr:0] Loaded. | Load");
}

// The shipped settings load whole; a missing asset reads as none, and the next read tries again.
TEST_F(SdkLog, TheSettingsAssetLoadsOnceAndAMissingOneReadsAsNone) {
  // Forgets settings that an earlier test may have loaded, so the Get below starts from the asset.
  // The same call at the end leaves nothing behind for the next test.
  Settings::ResetForTests();
  const Settings* shipped = Settings::Get();
  ASSERT_NE(shipped, nullptr) << "no MarketingSettings under " << engine::Resources::ContentRoot();
  // Compares addresses, not contents: a second record with equal fields would fail.
  EXPECT_EQ(shipped, Settings::Get()) << "read once and kept";
  EXPECT_EQ(shipped->LogLevel, LogLevel::Info);
  EXPECT_TRUE(shipped->InfoDialogPanelTemplate);
  EXPECT_EQ(shipped->defaultNotificationChannelId, "game_channel0");

  // The missing name is reported as false, and the next Get must still give the address taken
  // above.
  EXPECT_FALSE(Settings::UseAsset("NoSuchSettings"));
  EXPECT_EQ(Settings::Get(), shipped);
  Settings::ResetForTests();
}

}  // namespace
}  // namespace vowline::marketing
