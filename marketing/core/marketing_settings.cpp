/*
 * Keeps one copy of the settings for the process, read from resources on the first Get and
 * replaced as a whole by UseAsset.
 */
#include "marketing/core/marketing_settings.h"

#include <memory>
#include <optional>

namespace vowline::marketing {

namespace {
std::optional<Settings>& Cached() {
  static std::optional<Settings> settings;
  return settings;
}
}  // namespace

// Returns null when the asset is absent or fails to load. Neither outcome is remembered, so the
// next call tries again.
Settings* Settings::Get() {
  std::optional<Settings>& cached = Cached();
  if (!cached) {
    if (!engine::Resources::Exists(kFileName)) return nullptr;
    if (auto loaded = engine::Resources::Load<Settings>(kFileName)) cached = *loaded;
  }
  return cached ? &*cached : nullptr;
}

// The cache is assigned only after a successful load, so a wrong name leaves the current settings
// in use.
bool Settings::UseAsset(std::string_view name) {
  if (!engine::Resources::Exists(name)) return false;
  auto loaded = engine::Resources::Load<Settings>(name);
  if (!loaded) return false;
  Cached() = *loaded;
  return true;
}

void Settings::ResetForTests() { Cached().reset(); }

void Settings::SetForTests(const Settings& settings) { Cached() = settings; }

}  // namespace vowline::marketing
