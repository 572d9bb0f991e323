#pragma once
// The contract of an app group store: string values by key, shared by the applications of one
// group. Only the offline store exists; it keeps the values in the preference store.

#include <optional>
#include <string>
#include <vector>

namespace vowline::marketing {

struct Settings;

class AppGroupPlatformBase {
 public:
  explicit AppGroupPlatformBase(marketing::Settings& settings) : Settings(&settings) {}
  virtual ~AppGroupPlatformBase() = default;
  AppGroupPlatformBase(const AppGroupPlatformBase&) = delete;
  AppGroupPlatformBase& operator=(const AppGroupPlatformBase&) = delete;

  marketing::Settings* Settings;

  virtual void Initialize() = 0;
  virtual std::vector<std::string> GetKeys() = 0;
  // True when stored.
  virtual bool SetValue(const std::string& key, const std::string& value) = 0;
  // None when the key is not stored.
  virtual std::optional<std::string> GetValue(const std::string& key) = 0;
  virtual void Remove(const std::string& key) = 0;
  virtual void RemoveAll() = 0;
};

}  // namespace vowline::marketing
