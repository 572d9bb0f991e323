#include "marketing/adapters/offline/dummy_app_group_platform.h"

#include <algorithm>

#include "platform/engine/preferences.h"

namespace vowline::marketing {

using engine::Preferences;

namespace {

// Split at every ",", keeping empty entries: "" gives one empty entry, ",A" gives "" and "A".
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ',';
    text += parts[i];
  }
  return text;
}

}  // namespace

std::vector<std::string> DummyAppGroupPlatform::GetKeys() {
  return Split(Preferences::GetString(kKeyHolderKey, ""));
}

bool DummyAppGroupPlatform::IsListed(const std::string& key) {
  const std::vector<std::string> keys = GetKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool DummyAppGroupPlatform::SetValue(const std::string& key, const std::string& value) {
  // The key list is comma-separated text: an empty key, or one with a comma, could never be
  // listed or found again, and would split into other keys.
  if (key.empty() || key.find(',') != std::string::npos) return false;
  Preferences::SetString(key, value);
  if (!IsListed(key))
    Preferences::SetString(kKeyHolderKey, Preferences::GetString(kKeyHolderKey, "") + "," + key);
  return true;
}

std::optional<std::string> DummyAppGroupPlatform::GetValue(const std::string& key) {
  if (!IsListed(key) || !Preferences::HasKey(key)) return std::nullopt;
  return Preferences::GetString(key);
}

void DummyAppGroupPlatform::Remove(const std::string& key) {
  if (key.empty()) return;  // the list's leading empty entry is no key
  std::vector<std::string> keys = GetKeys();
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) return;
  Preferences::DeleteKey(key);
  std::erase(keys, key);
  Preferences::SetString(kKeyHolderKey, Join(keys));
}

void DummyAppGroupPlatform::RemoveAll() {
  for (const std::string& key : GetKeys()) {
    if (!key.empty()) Preferences::DeleteKey(key);
  }
  Preferences::DeleteKey(kKeyHolderKey);
}

}  // namespace vowline::marketing
