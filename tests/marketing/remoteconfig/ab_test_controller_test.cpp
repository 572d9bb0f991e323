/*
 * Runs the A/B test controller against JSON settings written to a temporary content folder, with
 * the country forced to US. The state that outlives a controller is kept in Preferences: the
 * cohort, the version that stored it and a first-launch marker, so a second controller over the
 * same Preferences plays the part of a later launch. Initialize reads the asset, checks the
 * country and the running cohorts, then keeps, drops or draws a cohort. The last tests need no
 * world: they rebuild the cohort list from a registered enumeration and read country codes out of
 * locale names.
 */
#include "marketing/remoteconfig/ab_test_controller.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "marketing/core/sdk_log.h"
#include "platform/engine/application.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace vowline::marketing {
namespace {

using engine::Preferences;

// Each test writes its own "ABTestSettings" into a content folder of its own.
class ABTestControllerTest : public testing::WorldTest {
 protected:
  ABTestControllerTest()
      : host(World().CreateObject("MarketingSDK").AddComponent<engine::Component>()), controller(host) {
    engine::Resources::SetContentRoot(content.Path());
    // Without the override the result would depend on the country of the machine running the
    // tests.
    ABTestController::SetIsoCountryCodeForTests("US");
  }
  // The country override, the enumeration registry and the content root are static and would leak
  // into the next test. The root is moved away here, in the body, while the temporary folder
  // member still exists.
  ~ABTestControllerTest() override {
    ABTestController::SetIsoCountryCodeForTests(std::nullopt);
    ClearABTestEnumsForTests();
    engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
  }

  void WriteSettings(const std::string& json) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the content root is set again and the asset can be read.
    std::ofstream(content.Path() / "ABTestSettings.json") << json;
    engine::Resources::SetContentRoot(content.Path());  // forgets the asset read before
  }
  // Two running cohorts sharing half the players, in the US.
  void WriteRunningTest() {
    // The Android switches decide here, so "Off", which runs on iOS only, must not take a share.
    // The two cohorts left divide 0.5 into 0.25 each.
    WriteSettings(R"({ "isActive": true,
      "abCohorts": [ { "cohortName": "A", "isActiveOnAndroid": true },
                     { "cohortName": "Off", "isActiveOnAndroid": false, "isActiveOnIOS": true },
                     { "cohortName": "B", "isActiveOnAndroid": true } ],
      "androidSettings": { "userPercentForTest": 0.5, "activeCountryCodes": ["GB", "US"] } })");
  }
  // Plants what an earlier launch would have left. It does not set the first-launch marker, so a
  // test that must rule out a new draw sets that itself.
  static void StoreCohort(const std::string& cohort, const std::string& version) {
    Preferences::SetString(ABTestController::PlayerCohortKey, cohort);
    Preferences::SetString(ABTestController::PlayerVersionKey, version);
  }
  static std::string StoredCohort() { return Preferences::GetString(ABTestController::PlayerCohortKey); }

  // Members are built in this order, and the controller is constructed from the host reference, so
  // the host must stay above it.
  testing::TempDir content;
  engine::Component& host;
  ABTestController controller;
};

TEST_F(ABTestControllerTest, ADrawSplitsThePlayersShareOverTheRunningCohorts) {
  WriteRunningTest();
  controller.Initialize();
  EXPECT_EQ(controller.GetRunningABTestCohorts(), (std::vector<std::string>{"A", "B"}));
  EXPECT_FLOAT_EQ(controller.GetUserPercentPerCohort(), 0.25f);
  // The draw is passed in, so no randomness is involved. With 0.25 for each cohort, 0.2 falls in
  // the first quarter and gives A, 0.3 falls in the second and gives B, and from 0.5 up, that
  // value included, the player is left out.
  const struct {
    float r;
    const char* cohort;
  } cases[] = {{0.0f, "A"}, {0.2f, "A"}, {0.3f, "B"}, {0.49f, "B"}, {0.5f, ""}, {0.7f, ""}, {1.0f, ""}};
  for (const auto& c : cases) EXPECT_EQ(controller.CohortForDraw(c.r), c.cohort) << "r = " << c.r;
}

TEST_F(ABTestControllerTest, TheFirstLaunchDrawsOnceAndStoresTheVersion) {
  // Every player takes part, so the draw always gives a cohort.
  WriteSettings(R"({ "isActive": true, "abCohorts": [ { "cohortName": "A", "isActiveOnAndroid": true } ],
      "androidSettings": { "userPercentForTest": 1.0, "activeCountryCodes": ["US"] } })");
  controller.Initialize();
  EXPECT_EQ(controller.CurrentCohort(), "A");
  EXPECT_EQ(Preferences::GetString(ABTestController::PlayerVersionKey), engine::Application::version());
  EXPECT_EQ(Preferences::GetInt(ABTestController::FirstAppLaunchKey), 1);

  // A later launch never draws again, even with no cohort stored.
  Preferences::SetString(ABTestController::PlayerCohortKey, "");
  // The marker stored by the first launch is what stops this one from drawing, although every
  // player would get a cohort.
  ABTestController(host).Initialize();
  EXPECT_EQ(StoredCohort(), "");
}

TEST_F(ABTestControllerTest, AStoredCohortIsDroppedOnAnUpdateOrWhenItStopsRunning) {
  WriteRunningTest();
  // With the marker already set, a dropped cohort is not replaced by a fresh draw, so an empty
  // result can only mean it was dropped.
  Preferences::SetInt(ABTestController::FirstAppLaunchKey, 1);
  const std::string current(engine::Application::version());
  const struct {
    const char* cohort;
    const char* version;  // null: the running version
    const char* kept;
  } cases[] = {
      {"B", nullptr, "B"},   {"B", "0.0.0-older", ""},
      {"B", "", ""},         {"Off", nullptr, ""},  // runs on iOS only
      {"Gone", nullptr, ""},
  };
  for (const auto& c : cases) {
    // Null and empty differ: null stands for the running version, while an empty text is a cohort
    // stored with no version, which is dropped like an outdated one.
    const std::string version = c.version ? c.version : current;
    SCOPED_TRACE(std::string(c.cohort) + " stored by version \"" + version + "\"");
    StoreCohort(c.cohort, version);
    ABTestController(host).Initialize();
    EXPECT_EQ(StoredCohort(), c.kept);
    // The version is brought up to date whether the cohort was kept or dropped.
    EXPECT_EQ(Preferences::GetString(ABTestController::PlayerVersionKey), current);
  }
}

TEST_F(ABTestControllerTest, NoOneTakesPartOutsideTheActiveCountriesAndTheMarkerStays) {
  WriteSettings(R"({ "isActive": true, "abCohorts": [ { "cohortName": "A", "isActiveOnAndroid": true } ],
      "androidSettings": { "userPercentForTest": 1.0, "activeCountryCodes": ["US"] } })");
  // The lower-case "us" is refused as well, so the country code is matched with its case.
  for (const char* country : {"DE", "", "ZZ", "us"}) {
    SCOPED_TRACE(country);
    ABTestController::SetIsoCountryCodeForTests(country);
    ABTestController other(host);
    other.Initialize();
    // The file says the test is active; a country that is not listed switches it off in the loaded
    // settings.
    EXPECT_FALSE(other.LoadedSettings()->isActive);
    EXPECT_EQ(other.CurrentCohort(), "");
    EXPECT_FALSE(Preferences::HasKey(ABTestController::FirstAppLaunchKey))
        << "the first-launch marker is spent only when the test runs";
  }
}

TEST_F(ABTestControllerTest, AnInactiveTestOrOneWithNoRunningCohortAssignsNothing) {
  // The first asset is switched off; the second is on, but its one cohort runs on iOS only.
  // Neither spends the marker, so a launch after the test starts running can still draw.
  for (const char* json :
       {R"({ "isActive": false, "abCohorts": [ { "cohortName": "A", "isActiveOnAndroid": true } ],
             "androidSettings": { "userPercentForTest": 1.0 } })",
        R"({ "isActive": true, "abCohorts": [ { "cohortName": "A", "isActiveOnIOS": true } ],
             "androidSettings": { "userPercentForTest": 1.0 } })"}) {
    WriteSettings(json);
    ABTestController other(host);
    other.Initialize();
    EXPECT_EQ(other.CurrentCohort(), "");
    EXPECT_FALSE(Preferences::HasKey(ABTestController::FirstAppLaunchKey));
  }
}

TEST_F(ABTestControllerTest, WithoutTheAssetNothingIsStoredOrClearedAndAWarningIsPrinted) {
  // This version is out of date, so the cohort would be dropped if Initialize went on without
  // settings. Finding "B" afterwards shows that it stops before touching the store.
  StoreCohort("B", "0.0.0-older");
  controller.Initialize();
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning,
                           "Can't find ABTestSettings file. Please check you have created the file using "
                           "Assets/Create/Tidewell/AB Test Settings"));
  EXPECT_EQ(StoredCohort(), "B");
  EXPECT_FALSE(controller.LoadedSettings().has_value());
}

TEST_F(ABTestControllerTest, TheCohortIsLoggedAtDebugLevel) {
  SDKLog::SetLogLevel(LogLevel::Debug);
  WriteRunningTest();
  StoreCohort("A", std::string(engine::Application::version()));
  // The marker and the current version make Initialize keep "A" rather than draw, so the name in
  // the log line is known beforehand.
  Preferences::SetInt(ABTestController::FirstAppLaunchKey, 1);
  controller.Initialize();
  // The log level is static, so it is lowered again before the checks.
  SDKLog::SetLogLevel(LogLevel::Error);
  // The line is checked in two pieces, because the text between "[Fr:" and the closing bracket is
  // not fixed by the test.
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, "[Tidewell-DEBUG] [Fr:"));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, "] A | Initialize"));
}

enum class StartCohorts { Control, FastStart, Tutorial };
// The names come from this description, so an enumerator missing from the list would be unknown at
// run time.
BOOST_DESCRIBE_ENUM(StartCohorts, Control, FastStart, Tutorial)

TEST(ABTestSettingsCohorts, AreRebuiltFromARegisteredEnumeration) {
  RegisterABTestEnum("StartCohorts", StartCohorts::FastStart);
  ASSERT_EQ(ABTestEnumTypes().size(), 1u);
  const ABTestEnumType& type = ABTestEnumTypes().front();
  EXPECT_EQ(type.DefaultValue, "FastStart");

  ABTestSettings settings;
  // The old list has "Tutorial" with its switches on and "Retired", which the enumeration lacks.
  // The rebuild follows the enumeration's order, adds "Control" and "FastStart", and leaves
  // "Retired" out, which makes three.
  settings.abCohorts = {{true, true, "Tutorial", false}, {false, false, "Retired", true}};
  EXPECT_EQ(settings.CreateABCohorts(type), ABCreateResult::Success);
  ASSERT_EQ(settings.abCohorts.size(), 3u);
  EXPECT_EQ(settings.abCohorts[0].cohortName, "Control");
  EXPECT_FALSE(settings.abCohorts[0].isActiveOnAndroid);
  // The required cohort is the one registered as the default value.
  EXPECT_TRUE(settings.abCohorts[1].isRequired);
  EXPECT_TRUE(settings.abCohorts[2].isActiveOnAndroid && settings.abCohorts[2].isActiveOnIOS)
      << "a cohort keeps the switches it had";
  EXPECT_EQ(settings.cohortNamesForDebug,
            (std::vector<std::string>{"No Debug", "Control", "FastStart", "Tutorial"}));
  // "No Debug" takes index 0, so the names sit one place later than in the cohort list: 2 selects
  // "FastStart", which is cohort 1.
  settings.selectedDebugCohortIndex = 2;
  EXPECT_TRUE(settings.IsActiveDebug());
  EXPECT_EQ(settings.SelectedDebugCohort(), "FastStart");
  ClearABTestEnumsForTests();
}

TEST(ABTestCountry, ComesFromTheLocalesTerritory) {
  // The territory is what follows the underscore, up to a dot or an at sign, raised to upper case:
  // "pt_br.utf8@euro" gives "br" and then "BR". It must be exactly two letters, so "USA" and "1X"
  // give an empty code, as do names with no territory.
  const struct {
    const char* locale;
    const char* code;
  } cases[] = {{"en_US.UTF-8", "US"}, {"de_DE", "DE"}, {"pt_br.utf8@euro", "BR"},
               {"sr_RS@latin", "RS"}, {"C", ""},       {"POSIX", ""},
               {"C.UTF-8", ""},       {"", ""},        {"en_USA.UTF-8", ""},
               {"en_1X", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(ABTestController::CountryCodeFromLocaleName(c.locale), c.code) << c.locale;
  EXPECT_EQ(CountryFromCode("AF"), Countries::AF);
  // These numbers pin the enumeration near both ends, so an entry added or lost in between shows
  // up here.
  EXPECT_EQ(static_cast<int>(Countries::AF), 1);
  EXPECT_EQ(static_cast<int>(Countries::US), 236);
  EXPECT_EQ(static_cast<int>(Countries::ZW), 249);
  EXPECT_EQ(CountryCode(Countries::AL), "AL");
  EXPECT_FALSE(CountryFromCode("").has_value());
}

}  // namespace
}  // namespace vowline::marketing
