#include "marketing/core/data_collection_manager.h"

#include <memory>

#include <gtest/gtest.h>

#include "marketing/core/app_group_manager.h"
#include "platform/engine/preferences.h"
#include "tests/marketing/core/consent_fakes.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

using engine::Preferences;

class DataCollectionManagerTest : public MarketingTest {
 protected:
  DataCollectionManagerTest() {
    RegisterConsentFakes();
    FakeGDPRPlatform::answer = GDPRComplianceResult::Unknown;
    FakeGDPRPlatform::answerAtOnce = true;
    settings.AppGroupPlatformTypeName = "test::FakeAppGroupPlatform";
    settings.GDPRPlatformTypeName = "test::FakeGDPRPlatform";
    settings.ATTPlatformTypeName = "test::FakeATTPlatform";
  }
  void Create() {
    appGroup = std::make_unique<AppGroupManager>(Host(), settings);
    manager = std::make_unique<DataCollectionManager>(Host(), settings, *appGroup);
    manager->OnConsentCheckFinished.Subscribe([this] { ++finished; });
  }
  FakeAppGroupPlatform& Group() { return static_cast<FakeAppGroupPlatform&>(*appGroup->Platform()); }
  FakeGDPRPlatform& Gdpr() { return static_cast<FakeGDPRPlatform&>(*manager->GDPRPlatform()); }

  std::unique_ptr<AppGroupManager> appGroup;
  std::unique_ptr<DataCollectionManager> manager;
  int finished = 0;
};

TEST_F(DataCollectionManagerTest, WithoutAConsentRequirementTheCheckFinishesDuringInitialize) {
  settings.ConsentRequirement = ConsentRequirement::None;
  Create();
  manager->Initialize(true, true, {});
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::Accepted);
  EXPECT_EQ(manager->GDPRComplianceResult(), GDPRComplianceResult::Unknown);
  EXPECT_EQ(Gdpr().initializeCount, 1);
  EXPECT_EQ(Gdpr().fetchCount, 1);
  EXPECT_TRUE(manager->IsDataSharable());
  EXPECT_EQ(manager->ATTConsentStatus, ATTStatus::NotAvailable);
}

TEST_F(DataCollectionManagerTest, AnUnknownGDPRAnswerEndsTheCheckWithStatusNoneAfterAFrame) {
  Create();
  std::vector<ConsentStatus> written;
  manager->OnConsentStatusChanged.Subscribe([&](ConsentStatus s) { written.push_back(s); });
  manager->Initialize(true, true, {});
  EXPECT_EQ(finished, 0);  // the flow checks for the answer once a frame
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(written, std::vector<ConsentStatus>{ConsentStatus::None});
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::None);
  EXPECT_EQ(Group().values.at(DataCollectionManager::kConsentStatusKey), "0");
  EXPECT_TRUE(manager->IsDataSharable());
  EXPECT_TRUE(log.Contains("test::FakeGDPRPlatform, GDPR compliance result received Unknown"));
}

TEST_F(DataCollectionManagerTest, ADoesNotApplyAnswerIsStoredAndLaterStartsAskNothing) {
  FakeGDPRPlatform::answer = GDPRComplianceResult::DoesNotApply;
  Create();
  manager->Initialize(true, true, {});
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_EQ(Preferences::GetInt(DataCollectionManager::kConsentStatusKey), 3);
  EXPECT_EQ(Preferences::GetInt(DataCollectionManager::kComplianceResultKey), 2);

  Create();  // the next start
  manager->Initialize(true, false, {});
  EXPECT_EQ(finished, 2);  // during Initialize
  EXPECT_EQ(Gdpr().fetchCount, 0);
}

TEST_F(DataCollectionManagerTest, TheAppGroupTextWinsAndAnEmptyOneFallsBackToThePreference) {
  Create();
  struct Case {
    const char* name;
    std::optional<std::string> groupText;
    int preference;
    ConsentStatus expected;
  };
  const Case cases[] = {
      {"group text wins", " 2 ", 1, ConsentStatus::Accepted},
      {"signed text", "+1", 2, ConsentStatus::Rejected},
      {"empty text", "", 2, ConsentStatus::Accepted},
      {"missing text", std::nullopt, 3, ConsentStatus::NotRequired},
      {"text that is no number", "yes", 1, ConsentStatus::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Group().values.clear();
    if (c.groupText) Group().values[DataCollectionManager::kConsentStatusKey] = *c.groupText;
    Preferences::SetInt(DataCollectionManager::kConsentStatusKey, c.preference);
    EXPECT_EQ(manager->ConsentStatus(), c.expected);
  }
}

TEST_F(DataCollectionManagerTest, DataIsNotSharableOnlyWhenTheGDPRAppliesAndTheUserRejected) {
  Create();
  manager->ConsentStatus(ConsentStatus::Rejected);
  EXPECT_TRUE(manager->IsDataSharable());  // no compliance result this session yet
  FakeGDPRPlatform::answer = GDPRComplianceResult::Applies;
  Gdpr().Fetch();
  EXPECT_TRUE(manager->GDPRApplies());
  EXPECT_FALSE(manager->IsDataSharable());
  manager->ConsentStatus(ConsentStatus::Accepted);
  EXPECT_TRUE(manager->IsDataSharable());
}

}  // namespace
}  // namespace vowline::marketing::testing
