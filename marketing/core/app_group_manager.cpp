#include "marketing/core/app_group_manager.h"

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/offline_platform_names.h"

namespace vowline::marketing {

AppGroupManager::AppGroupManager(engine::Component& hostComponent, marketing::Settings& settings)
    : ManagerBase(hostComponent, settings) {
  InitializeTime = ManagerInitializeTime::SDKInitialize;
  InitializeDelay = -1.0f;
  _appGroupPlatform = CreatePlatform<AppGroupPlatformBase>(settings.AppGroupPlatformTypeName,
                                                           kDummyAppGroupPlatformName, settings);
}

AppGroupManager::~AppGroupManager() = default;

void AppGroupManager::Initialize(bool, bool, utilities::DateTime) {
  if (_appGroupPlatform) _appGroupPlatform->Initialize();
}

std::vector<std::string> AppGroupManager::GetKeys() {
  return _appGroupPlatform ? _appGroupPlatform->GetKeys() : std::vector<std::string>{};
}

bool AppGroupManager::SetValue(const std::string& key, const std::string& value) {
  return _appGroupPlatform && _appGroupPlatform->SetValue(key, value);
}

std::optional<std::string> AppGroupManager::GetValue(const std::string& key) {
  return _appGroupPlatform ? _appGroupPlatform->GetValue(key) : std::nullopt;
}

void AppGroupManager::Remove(const std::string& key) {
  if (_appGroupPlatform) _appGroupPlatform->Remove(key);
}

void AppGroupManager::RemoveAll() {
  if (_appGroupPlatform) _appGroupPlatform->RemoveAll();
}

}  // namespace vowline::marketing
