#pragma once
// The offline app group store: every value lives in the preference store under its own key, and the
// list of stored keys as one text under "DummyAppGroupPlatformKeyHolder". Each new key is appended
// as "," + key, so the text begins with a comma and the list read back begins with an empty entry:
// after SetValue("A", ...) on an empty store the text is ",A" and GetKeys gives "", "A".
//
// The values are kept under "AppGroup." + key, apart from the preference store's own keys: the
// consent manager writes the same key as text here and as an integer to the preference store, and
// with one shared key each write would destroy the other.
//
// In the key list a key's "," is written "%2C" and its "%" "%25", so a key may hold the separator;
// a key with neither character is written as it is, so lists stored before keep reading the same.
// Reading turns only those two sequences back. The empty key is refused (SetValue answers false):
// the list's leading empty entry is no key.

#include <string>

#include "marketing/core/app_group_platform_base.h"

namespace vowline::marketing {

class DummyAppGroupPlatform : public AppGroupPlatformBase {
 public:
  static constexpr const char* kKeyHolderKey = "DummyAppGroupPlatformKeyHolder";
  static constexpr const char* kValueKeyPrefix = "AppGroup.";

  using AppGroupPlatformBase::AppGroupPlatformBase;

  void Initialize() override {}
  std::vector<std::string> GetKeys() override;
  bool SetValue(const std::string& key, const std::string& value) override;
  std::optional<std::string> GetValue(const std::string& key) override;
  void Remove(const std::string& key) override;
  void RemoveAll() override;

  // The preference key a group key's value is kept under.
  static std::string ValueKey(const std::string& key) { return kValueKeyPrefix + key; }

 private:
  bool IsListed(const std::string& key);
};

}  // namespace vowline::marketing
