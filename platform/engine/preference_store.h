#pragma once
// Typed player settings (volume, last level, name...) kept in a small SQLite file in the persistent data
// folder. Reads come from an in-memory map, so Get* is cheap enough to call every frame; changes are
// only written by Save(), which the world calls at the end of any frame that changed something. A store
// that cannot be opened never stops the game: a damaged file is set aside and replaced, and if even that
// fails the store runs from memory for the session. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace vowline::engine {

class PreferenceStore {
 public:
  // Opens or creates the store file (and its folder). A file that cannot be opened or is damaged (not a
  // database, failed `PRAGMA quick_check`, wrong schema) is renamed to the first free
  // "<name>.damaged-N" beside it, one error line names both files, and a fresh store is created at the
  // original path. If that fails too, an error is logged and the store falls back to memory.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
  static std::unique_ptr<PreferenceStore> InMemory();

  ~PreferenceStore();  // saves pending changes
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key holding another type than the one asked for reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Setting a key replaces both its value and its type. NaN is refused with a warning: SQLite would
  // store it as NULL and the key would not come back on the next launch.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful Save in one transaction. A failed write logs an error
  // and leaves the changes pending, so the next Save retries them.
  void Save();
  bool HasUnsavedChanges() const;

  // Empty for an in-memory store, including one that fell back to memory because its file was unusable.
  const std::filesystem::path& File() const { return _file; }

 private:
  using Value = std::variant<int, float, std::string>;
  struct Statements;
  struct AttachResult;

  PreferenceStore();
  AttachResult Attach(const std::filesystem::path& file);
  void MarkDirty(std::string_view key);
  bool WriteDirty(std::string& error);

  // std::less<> makes lookups by string_view work without building a std::string.
  std::map<std::string, Value, std::less<>> _values;
  std::set<std::string, std::less<>> _dirty;
  bool _clearAll = false;
  std::string _lastSaveError;  // so a failure that repeats every frame is logged once

  sqlite3* _db = nullptr;
  std::unique_ptr<Statements> _statements;
  std::filesystem::path _file;
};

}  // namespace vowline::engine
