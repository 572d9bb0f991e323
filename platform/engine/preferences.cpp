#include "platform/engine/preferences.h"

#include <memory>

#include "platform/engine/preference_store.h"

namespace vowline::engine {
namespace {

PreferenceStore*& Installed() {
  static PreferenceStore* store = nullptr;
  return store;
}

// Values set while nothing is installed stay in this store until the program ends; Install does
// not copy them into the new one.
PreferenceStore& Fallback() {
  static std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  return *store;
}

}  // namespace

PreferenceStore& Preferences::Store() { return Installed() ? *Installed() : Fallback(); }
void Preferences::Install(PreferenceStore* store) { Installed() = store; }

int Preferences::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Preferences::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Preferences::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
void Preferences::Save() { Store().Save(); }

void Preferences::CommitFrame() {
  PreferenceStore& store = Store();
  // Frames that changed nothing skip Save altogether.
  if (store.HasUnsavedChanges()) store.Save();
}

}  // namespace vowline::engine
