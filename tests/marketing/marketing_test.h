#pragma once
// Shared fixture for the marketing layer's tests: a headless world with a host component for the
// managers' routines, a settings record of the test's own (adapter names empty until a test sets
// them) and the layer's log at Info, so the tests can read its lines from the capture.

#include <string>
#include <vector>

#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/application.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"

namespace vowline::marketing::testing {

class MarketingTest : public vowline::testing::WorldTest {
 protected:
  MarketingTest() : host(&World().CreateObject("MarketingSDK").AddComponent<engine::Component>()) {
    SDKLog::SetLogLevel(LogLevel::Info);
  }
  ~MarketingTest() override {
    SDKLog::SetLogLevel(LogLevel::Error);
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
  }

  engine::Component& Host() { return *host; }

  marketing::Settings settings;
  engine::Component* host;
};

// Records the calls made on a fake adapter, in order, as "Operation" or "Operation:args".
struct CallLog {
  std::vector<std::string> calls;
  void Add(std::string call) { calls.push_back(std::move(call)); }
  bool Has(const std::string& call) const {
    for (const auto& c : calls) {
      if (c == call) return true;
    }
    return false;
  }
};

}  // namespace vowline::marketing::testing
