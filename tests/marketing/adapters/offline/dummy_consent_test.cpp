// The consent check on the offline GDPR and ATT adapters and the offline app group store.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/app_group_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "platform/engine/preferences.h"
#include "tests/marketing/adapters/offline/offline_fixture.h"

namespace vowline::marketing::testing {
namespace {

// Both rounds run over the same settings with fresh managers; the second argument of Initialize is
// true in the first round and false in the second.
TEST_F(OfflineTest, TheOfflineConsentCheckEndsWithStatusNoneAtEveryStart) {
  int finished = 0;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    AppGroupManager appGroup(Host(), settings);
    DataCollectionManager consent(Host(), settings, appGroup);
    // The counter lives outside the loop, so start + 1 (1, then 2) proves one finish per round and
    // none left over from the round before.
    consent.OnConsentCheckFinished.Subscribe([&] { ++finished; });
    appGroup.Initialize(true, start == 0, {});
    consent.Initialize(true, start == 0, {});
    Step();
    EXPECT_EQ(finished, start + 1);
    EXPECT_EQ(consent.ConsentStatus(), ConsentStatus::None);
    EXPECT_EQ(consent.GDPRComplianceResult(), GDPRComplianceResult::Unknown);
    EXPECT_TRUE(consent.IsDataSharable());
    EXPECT_EQ(consent.ATTConsentStatus, ATTStatus::NotAvailable);
    EXPECT_TRUE(
        log.Contains("vowline::marketing::DummyGDPRPlatform, GDPR compliance result received Unknown"));
    // Both stores hold the value: the group's text and the preference integer of the same key.
    EXPECT_EQ(appGroup.GetValue(DataCollectionManager::kConsentStatusKey), "0");
    // The default of -1 differs from the expected 0, so an unwritten key cannot pass as the stored
    // status.
    EXPECT_EQ(engine::Preferences::GetInt(DataCollectionManager::kConsentStatusKey, -1), 0);
  }
}

// The comma in "B,C" must not split the key: GetKeys has to return it as one entry.
TEST_F(OfflineTest, TheAppGroupManagerPassesEveryOperationToTheStore) {
  AppGroupManager appGroup(Host(), settings);
  appGroup.Initialize(true, true, {});
  EXPECT_TRUE(appGroup.SetValue("A", "1"));
  EXPECT_TRUE(appGroup.SetValue("B,C", "2"));
  EXPECT_EQ(appGroup.GetKeys(), (std::vector<std::string>{"", "A", "B,C"}));
  EXPECT_EQ(appGroup.GetValue("B,C"), "2");
  appGroup.Remove("A");
  EXPECT_EQ(appGroup.GetValue("A"), std::nullopt);
  EXPECT_EQ(appGroup.GetKeys(), (std::vector<std::string>{"", "B,C"}));
  appGroup.RemoveAll();
  EXPECT_EQ(appGroup.GetValue("B,C"), std::nullopt);
  // One empty entry stays in the key list after RemoveAll, so the expected value is a vector
  // holding an empty string and not an empty vector.
  EXPECT_EQ(appGroup.GetKeys(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace vowline::marketing::testing
