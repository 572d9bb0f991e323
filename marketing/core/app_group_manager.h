#pragma once
// The app group store: a small string key-value store shared by the applications of one group,
// backed by the adapter the settings' AppGroupPlatformTypeName names (the offline store by
// default). The consent manager keeps its two stored values here. Every store operation is passed
// unchanged to the adapter; without one, reads find nothing and writes are refused.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketing/core/app_group_platform_base.h"
#include "marketing/core/manager_base.h"

namespace vowline::marketing {

class AppGroupManager : public ManagerBase {
 public:
  AppGroupManager(engine::Component& hostComponent, marketing::Settings& settings);
  ~AppGroupManager() override;

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override;
  void OnDataSharableChanged(bool /*dataSharable*/) override {}

  std::vector<std::string> GetKeys();
  bool SetValue(const std::string& key, const std::string& value);
  std::optional<std::string> GetValue(const std::string& key);
  void Remove(const std::string& key);
  void RemoveAll();

  AppGroupPlatformBase* Platform() const { return _appGroupPlatform.get(); }

 private:
  std::unique_ptr<AppGroupPlatformBase> _appGroupPlatform;
};

}  // namespace vowline::marketing
