#include "platform/engine/preference_store.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/engine/log.h"

namespace vowline::engine {
namespace {

namespace fs = std::filesystem;

// Bump when the table layout changes; a file with any other marker is treated as not ours.
constexpr int kSchemaVersion = 1;

// Type codes as stored in the `type` column. They are on players' phones: never renumber.
constexpr std::int64_t kTypeInt = 1;
constexpr std::int64_t kTypeFloat = 2;
constexpr std::int64_t kTypeString = 3;

// Files SQLite keeps beside the database. They belong to it: the -wal in particular can hold committed
// transactions, and left behind it would be lost, since SQLite deletes a log it finds beside the empty
// file of a fresh store.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

// Beyond this many set-aside copies something is badly wrong with the folder; stop looking.
constexpr int kMaxDamagedCopies = 1000;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Built by appending: the same as "'" + text + "'", which GCC 12 at -O2 mistakes for overlapping copies.
std::string InQuotes(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

std::string Quoted(const fs::path& path) { return InQuotes(path.string()); }

std::string QuotedKey(std::string_view key) { return InQuotes(key); }

// Failures that say nothing about the file itself. Setting a healthy file aside because another
// process held a lock for a moment, or the disk was full, would throw away the player's settings.
bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

Statement Prepare(sqlite3* db, const char* sql, unsigned flags, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  return Statement(raw);
}

// Runs one statement to completion, handing each row to onRow. Returns the SQLite result code
// (SQLITE_OK when every row was read).
int Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
  int rc = SQLITE_OK;
  Statement statement = Prepare(db, sql, 0, rc);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (onRow) onRow(statement.get());
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Ask for the size after the text: column_text may convert the value and change it.
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool AnythingAt(const fs::path& path) {
  std::error_code ec;
  // An error (no permission to look, say) counts as occupied: we would rather skip a name than risk
  // renaming over something we could not see.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// Renames the file (and SQLite's files beside it) to the first "<name>.damaged-N" where none of them
// would replace anything. Check-then-rename is not atomic, but nothing else writes into the game's
// private data folder while the store is being opened.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path aside = WithSuffix(file, ".damaged-" + std::to_string(n));
    bool taken = AnythingAt(aside);
    for (const char* suffix : kSidecarSuffixes) taken = taken || AnythingAt(WithSuffix(aside, suffix));
    if (taken) continue;

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
      error = "could not rename it to " + Quoted(aside) + ": " + ec.message();
      return std::nullopt;
    }
    for (const char* suffix : kSidecarSuffixes) {
      const fs::path sidecar = WithSuffix(file, suffix);
      if (!AnythingAt(sidecar)) continue;
      fs::rename(sidecar, WithSuffix(aside, suffix), ec);
      if (ec) {
        error =
            "moved it to " + Quoted(aside) + " but could not move " + Quoted(sidecar) + ": " + ec.message();
        return std::nullopt;
      }
    }
    return aside;
  }
  error = "no free name for a set-aside copy";
  return std::nullopt;
}

bool Unchanged(int current, int incoming) { return current == incoming; }

// Bitwise, so that writing -0.0f over 0.0f still counts as a change.
bool Unchanged(float current, float incoming) {
  return std::bit_cast<std::uint32_t>(current) == std::bit_cast<std::uint32_t>(incoming);
}

// Compared as a view, so an unchanged string costs no allocation.
bool Unchanged(const std::string& current, std::string_view incoming) { return current == incoming; }

// Stores value under key as a T; returns whether anything changed. Setting an unchanged value is
// common (menus push their whole state every frame) and must not cost a disk write.
template <typename T, typename Map, typename In>
bool Assign(Map& values, std::string_view key, const In& value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), typename Map::mapped_type(std::in_place_type<T>, value));
    return true;
  }
  if (T* current = std::get_if<T>(&it->second)) {
    if (Unchanged(*current, value)) return false;
    *current = value;
    return true;
  }
  it->second.template emplace<T>(value);
  return true;
}

}  // namespace

struct PreferenceStore::Statements {
  Statement begin, commit, rollback, upsert, remove, clear;
};

struct PreferenceStore::AttachResult {
  bool ok = false;
  bool transient = false;
  std::string reason;
};

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
  Save();
  if (HasUnsavedChanges()) {
    Log::Error("Preference store " + Quoted(_file) + ": closing with unsaved changes; they are lost");
  }
  _statements.reset();
  if (_db && sqlite3_close(_db) != SQLITE_OK) {
    Log::Error("Preference store " + Quoted(_file) + ": close failed: " + sqlite3_errmsg(_db));
  }
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
  std::unique_ptr<PreferenceStore> store = InMemory();
  const std::string memoryNote = "; settings are kept in memory for this session";
  if (file.empty()) {
    Log::Error("Preference store: no file given" + memoryNote);
    return store;
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Not fatal here: if the folder really is unusable, opening the file says so below.
  }

  AttachResult first = store->Attach(file);
  if (first.ok) return store;
  if (first.transient) {
    Log::Error("Preference store " + Quoted(file) + " is unavailable (" + first.reason + "); left untouched" +
               memoryNote);
    return store;
  }
  if (!AnythingAt(file)) {
    Log::Error("Preference store " + Quoted(file) + " could not be created (" + first.reason + ")" +
               memoryNote);
    return store;
  }

  std::string moveError;
  std::optional<fs::path> aside = MoveAside(file, moveError);
  if (!aside) {
    Log::Error("Preference store " + Quoted(file) + " is damaged (" + first.reason + ") and " + moveError +
               memoryNote);
    return store;
  }
  Log::Error("Preference store " + Quoted(file) + " is damaged (" + first.reason + "); moved it to " +
             Quoted(*aside) + " and started a fresh one");

  AttachResult fresh = store->Attach(file);
  if (!fresh.ok) {
    Log::Error("Preference store " + Quoted(file) + ": could not create a fresh store (" + fresh.reason +
               ")" + memoryNote);
  }
  return store;
}

PreferenceStore::AttachResult PreferenceStore::Attach(const fs::path& file) {
  sqlite3* db = nullptr;
  auto statements = std::make_unique<Statements>();
  int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // `code` is SQLITE_CORRUPT for problems found by our own checks, which have no SQLite message.
  auto fail = [&](int code, const std::string& what, bool ownCheck = false) {
    AttachResult result{false, IsTransient(code), what};
    if (!ownCheck) result.reason += std::string(": ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    statements.reset();  // a connection with live statements refuses to close
    if (db) {
      // Leave a rejected file's bytes exactly as they were for whoever looks at the set-aside copy.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_close(db);
    }
    return result;
  };
  // Preparing the writes up front is also the check that the table has the shape they need.
  auto prepareStatements = [&] {
    const std::pair<Statement*, const char*> sql[] = {
        {&statements->begin, "BEGIN IMMEDIATE"},
        {&statements->commit, "COMMIT"},
        {&statements->rollback, "ROLLBACK"},
        {&statements->upsert,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&statements->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements->clear, "DELETE FROM prefs"},
    };
    int result = SQLITE_OK;
    for (const auto& [target, text] : sql) {
      *target = Prepare(db, text, SQLITE_PREPARE_PERSISTENT, result);
      if (result != SQLITE_OK) break;
    }
    return result;
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);

  // Until the file is accepted as ours, only read: one that is not is set aside with its bytes as they
  // were, for whoever wants to look at it later.
  std::string problem;
  rc = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
    std::string line = ColumnText(row, 0);
    if (line != "ok" && problem.empty()) problem = line;
  });
  if (rc != SQLITE_OK) return fail(rc, "cannot read");
  if (!problem.empty()) return fail(SQLITE_CORRUPT, "integrity check failed: " + problem, true);

  int version = 0;
  int objects = 0;
  rc = Query(db, "PRAGMA user_version", [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
  if (rc == SQLITE_OK) {
    rc = Query(db, "SELECT count(*) FROM sqlite_master",
               [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); });
  }
  if (rc != SQLITE_OK) return fail(rc, "cannot read schema");
  const bool blank = version == 0 && objects == 0;

  std::map<std::string, Value, std::less<>> loaded;
  if (!blank) {
    if (version == 0) return fail(SQLITE_CORRUPT, "not a preference store", true);
    if (version != kSchemaVersion) {
      return fail(SQLITE_CORRUPT, "unexpected schema version " + std::to_string(version), true);
    }
    rc = prepareStatements();
    if (rc != SQLITE_OK) return fail(rc, "unexpected schema");
    rc = Query(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* row) {
      const std::string key = ColumnText(row, 0);
      const std::int64_t type = sqlite3_column_int64(row, 1);
      const int stored = sqlite3_column_type(row, 2);
      auto skip = [&](std::string_view why) {
        Log::Warning("Preference store " + Quoted(file) + ": skipped key " + QuotedKey(key) + " (" +
                     std::string(why) + ")");
      };
      if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return skip("key is not text");
      if (type == kTypeInt) {
        if (stored != SQLITE_INTEGER) return skip("int without an integer value");
        const std::int64_t value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
          return skip("int out of range");
        }
        loaded.emplace(key, Value(std::in_place_type<int>, static_cast<int>(value)));
      } else if (type == kTypeFloat) {
        if (stored != SQLITE_FLOAT) return skip("float without a real value");
        loaded.emplace(key,
                       Value(std::in_place_type<float>, static_cast<float>(sqlite3_column_double(row, 2))));
      } else if (type == kTypeString) {
        if (stored != SQLITE_TEXT) return skip("string without a text value");
        loaded.emplace(key, Value(std::in_place_type<std::string>, ColumnText(row, 2)));
      } else {
        skip("unknown type " + std::to_string(type));
      }
    });
    if (rc != SQLITE_OK) return fail(rc, "cannot read settings");
  }

  // WAL with synchronous=FULL: each commit is synced to the log before Save returns, so it survives
  // both a killed process and a power cut, and a commit costs one sync instead of rollback mode's several.
  std::string mode;
  rc = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
  if (rc != SQLITE_OK) return fail(rc, "cannot set journal mode");
  if (mode != "wal") {
    // Some filesystems cannot share memory for WAL. Rollback mode with synchronous=FULL is slower but
    // just as safe, so carry on.
    Log::Warning("Preference store " + Quoted(file) + ": WAL is not available, using journal mode '" + mode +
                 "'");
  }
  rc = Query(db, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return fail(rc, "cannot set synchronous mode");

  if (blank) {
    std::string create = "BEGIN IMMEDIATE;";
    create += "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);";
    create += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = prepareStatements();
    if (rc != SQLITE_OK) return fail(rc, "cannot create schema");
  }

  _db = db;
  _statements = std::move(statements);
  _values = std::move(loaded);
  _file = file;
  return {true, false, {}};
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = _values.find(key);
  if (it != _values.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (Assign<int>(_values, key, value)) MarkDirty(key);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Warning("Preference store: refused NaN for key " + QuotedKey(key));
    return;
  }
  if (Assign<float>(_values, key, value)) MarkDirty(key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (Assign<std::string>(_values, key, value)) MarkDirty(key);
}

bool PreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
  // Cleared on disk even when nothing is loaded: rows skipped as unreadable should go too.
  _values.clear();
  _dirty.clear();
  _clearAll = true;
}

void PreferenceStore::MarkDirty(std::string_view key) {
  if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

bool PreferenceStore::HasUnsavedChanges() const { return _clearAll || !_dirty.empty(); }

void PreferenceStore::Save() {
  if (!HasUnsavedChanges()) return;
  std::string error;
  if (_db && !WriteDirty(error)) {
    if (error != _lastSaveError) {
      Log::Error("Preference store " + Quoted(_file) + ": save failed, will retry: " + error);
      _lastSaveError = error;
    }
    return;
  }
  if (!_lastSaveError.empty()) {
    Log::Info("Preference store " + Quoted(_file) + ": saving works again");
    _lastSaveError.clear();
  }
  _dirty.clear();
  _clearAll = false;
}

bool PreferenceStore::WriteDirty(std::string& error) {
  Statements& s = *_statements;
  int bindRc = SQLITE_OK;
  auto bind = [&](int rc) {
    if (bindRc == SQLITE_OK) bindRc = rc;
  };
  // Reset right away so a statement never holds the database open between frames.
  auto run = [&](sqlite3_stmt* statement) {
    if (bindRc != SQLITE_OK) {
      error = sqlite3_errstr(bindRc);
      return false;
    }
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(_db);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
  };
  auto abandon = [&] {
    if (!sqlite3_get_autocommit(_db)) {
      sqlite3_step(s.rollback.get());
      sqlite3_reset(s.rollback.get());
    }
    return false;
  };

  if (!run(s.begin.get())) return false;
  if (_clearAll && !run(s.clear.get())) return abandon();
  for (const std::string& key : _dirty) {
    auto it = _values.find(key);
    sqlite3_stmt* statement = it == _values.end() ? s.remove.get() : s.upsert.get();
    // SQLITE_STATIC is safe: the strings outlive the step, and every parameter is bound again before
    // the statement next runs.
    bind(sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC));
    if (it != _values.end()) {
      const Value& value = it->second;
      if (const int* i = std::get_if<int>(&value)) {
        bind(sqlite3_bind_int64(statement, 2, kTypeInt));
        bind(sqlite3_bind_int64(statement, 3, *i));
      } else if (const float* f = std::get_if<float>(&value)) {
        bind(sqlite3_bind_int64(statement, 2, kTypeFloat));
        bind(sqlite3_bind_double(statement, 3, *f));
      } else {
        const std::string& text = std::get<std::string>(value);
        bind(sqlite3_bind_int64(statement, 2, kTypeString));
        bind(sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
      }
    }
    if (!run(statement)) return abandon();
  }
  if (!run(s.commit.get())) return abandon();
  return true;
}

}  // namespace vowline::engine
