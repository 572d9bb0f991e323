#pragma once
// The game-wide preference store, as every component reads it. The application installs the store
// that lives in the persistent data folder; until then (and in tests that install none) an in-memory
// store stands in. The world commits changes at the end of each frame.

#include <string>
#include <string_view>

namespace vowline::engine {

class PreferenceStore;

class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes pending changes now (the world also does so at the end of every frame).
  static void Save();

  // The store is not owned; pass null to go back to the in-memory stand-in.
  static void Install(PreferenceStore* store);
  static PreferenceStore& Store();

 private:
  friend class World;
  static void CommitFrame();
};

}  // namespace vowline::engine
