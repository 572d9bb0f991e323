#pragma once
// Fake app group, GDPR and ATT adapters for the consent and app tracking tests: an in-memory group
// store, and a GDPR adapter that answers Fetch with the result the test chose (at once, or only when
// the test says so).

#include <map>
#include <optional>
#include <string>

#include "marketing/adapters/offline/dummy_att_platform.h"
#include "marketing/core/app_group_platform_base.h"
#include "marketing/core/att_platform_base.h"
#include "marketing/core/gdpr_platform_base.h"
#include "marketing/core/marketing_platforms.h"

namespace vowline::marketing::testing {

class FakeAppGroupPlatform : public AppGroupPlatformBase {
 public:
  using AppGroupPlatformBase::AppGroupPlatformBase;
  void Initialize() override {}
  std::vector<std::string> GetKeys() override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    return keys;
  }
  bool SetValue(const std::string& key, const std::string& value) override {
    values[key] = value;
    return true;
  }
  std::optional<std::string> GetValue(const std::string& key) override {
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void Remove(const std::string& key) override { values.erase(key); }
  void RemoveAll() override { values.clear(); }

  std::map<std::string, std::string> values;
};

class FakeGDPRPlatform : public GDPRPlatformBase {
 public:
  using GDPRPlatformBase::GDPRPlatformBase;
  void Initialize() override { ++initializeCount; }
  void Fetch() override {
    ++fetchCount;
    if (answerAtOnce) SendGdprComplianceResult(answer, "DE");
  }
  static inline GDPRComplianceResult answer = GDPRComplianceResult::Unknown;
  static inline bool answerAtOnce = true;
  int initializeCount = 0;
  int fetchCount = 0;
};

// Answers as the offline adapter does; registered under a name of its own for the tests.
class FakeATTPlatform : public DummyATTPlatform {
 public:
  using DummyATTPlatform::DummyATTPlatform;
};

inline void RegisterConsentFakes() {
  using HostAndSettings = utilities::ConstructorArgs<engine::Component&, marketing::Settings&>;
  MarketingPlatforms().RegisterClass<FakeAppGroupPlatform, AppGroupPlatformBase>(
      "test::FakeAppGroupPlatform", utilities::ConstructorArgs<marketing::Settings&>{});
  MarketingPlatforms().RegisterClass<FakeGDPRPlatform, GDPRPlatformBase>("test::FakeGDPRPlatform",
                                                                         HostAndSettings{});
  MarketingPlatforms().RegisterClass<FakeATTPlatform, ATTPlatformBase>("test::FakeATTPlatform",
                                                                       HostAndSettings{});
}

}  // namespace vowline::marketing::testing
