// The consent check on the offline GDPR and ATT adapters and the offline app group store.

#include <gtest/gtest.h>

#include "marketing/core/app_group_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "platform/engine/preferences.h"
#include "tests/marketing/adapters/offline/offline_fixture.h"

namespace vowline::marketing::testing {
namespace {

TEST_F(OfflineTest, TheOfflineConsentCheckEndsWithStatusNoneAtEveryStart) {
  int finished = 0;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    AppGroupManager appGroup(Host(), settings);
    DataCollectionManager consent(Host(), settings, appGroup);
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
  }
  // The integer written after the group's text replaces it in the shared preference store; the
  // read falls back to the integer.
  EXPECT_EQ(engine::Preferences::GetInt(DataCollectionManager::kConsentStatusKey, -1), 0);
}

}  // namespace
}  // namespace vowline::marketing::testing
