#pragma once
// The offline adapters' tests: the marketing fixture with the engine's and the offline adapters'
// types registered and the shipped "MarketingSettings" asset as the settings.

#include <gtest/gtest.h>

#include "marketing/adapters/offline/offline_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/resources.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {

class OfflineTest : public MarketingTest {
 protected:
  OfflineTest() {
    engine::RegisterEngineTypes();
    RegisterOfflinePlatforms();
    engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
    const auto shipped = engine::Resources::Load<marketing::Settings>(marketing::Settings::kFileName);
    if (shipped) settings = *shipped;
  }
  ~OfflineTest() override { engine::Time::SetTimeScale(1.0f); }
};

}  // namespace vowline::marketing::testing
