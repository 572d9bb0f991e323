#pragma once
// The offline app group store: every value lives in the preference store under its own key, and the
// list of stored keys as one text under "DummyAppGroupPlatformKeyHolder". Each new key is appended
// as "," + key, so the text begins with a comma and the list read back begins with an empty entry:
// after SetValue("A", ...) on an empty store the text is ",A" and GetKeys gives "", "A". A key that
// is empty or holds a comma is refused (SetValue answers false).

#include "marketing/core/app_group_platform_base.h"

namespace vowline::marketing {

class DummyAppGroupPlatform : public AppGroupPlatformBase {
 public:
  static constexpr const char* kKeyHolderKey = "DummyAppGroupPlatformKeyHolder";

  using AppGroupPlatformBase::AppGroupPlatformBase;

  void Initialize() override {}
  std::vector<std::string> GetKeys() override;
  bool SetValue(const std::string& key, const std::string& value) override;
  std::optional<std::string> GetValue(const std::string& key) override;
  void Remove(const std::string& key) override;
  void RemoveAll() override;

 private:
  bool IsListed(const std::string& key);
};

}  // namespace vowline::marketing
