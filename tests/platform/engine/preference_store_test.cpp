/*
 * Exercises PreferenceStore against real SQLite files in a temporary folder, mostly by writing
 * through one store and reading through another opened later on the same file. A store saves when
 * it is destroyed, so block scopes and temporaries decide when data reaches the disk. RawDb
 * reaches the same file from outside to create damage, locks and odd rows, and LogCapture counts
 * what the store reports. Two outcomes of a bad open are kept apart: a damaged file is renamed and
 * replaced, while a locked or impossible one leaves a working store in memory whose File() is
 * empty.
 */
#include "platform/engine/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/engine/log.h"

namespace vowline::engine {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

// A file that can't be opened gives an empty string, so comparing the result with known, non-empty
// bytes also proves that the file exists.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream is flushed and closed on return, so the store can open
// the file right afterwards.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic noise: what a half-written or foreign file looks like.
std::string Garbage(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // Unsigned arithmetic wraps, so a given seed yields the same bytes on every run and platform.
    // The top byte is taken because the low bits of such a generator repeat after a short cycle.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// A second, raw connection: how the tests reach behind the store to plant rows, locks and triggers.
class RawDb {
 public:
  // SQLite creates the file if it is missing, which lets tests build a foreign database from
  // nothing.
  explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &_db); }
  // Closing also drops any lock this connection holds, so the end of a RawDb's scope is the moment
  // others can get at the file.
  ~RawDb() { sqlite3_close(_db); }
  // A copy would close the same handle a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Returns the error message, empty on success.
  std::string Exec(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message);
    // The text is copied before the free below, since SQLite owns the message buffer. A failure
    // may come without a message, in which case the generic text for the code keeps the result
    // from looking like success.
    std::string result = rc == SQLITE_OK ? "" : (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return result;
  }

  // Sorted, so callers can compare against a fixed list whatever order the rows were written in. A
  // query that fails also yields an empty list.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through the void pointer. Returning 0 tells it to go on to the next row.
    sqlite3_exec(
        _db, "SELECT key FROM prefs ORDER BY key",
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
          return 0;
        },
        &keys, nullptr);
    return keys;
  }

 private:
  sqlite3* _db = nullptr;
};

// Checks that the store holds exactly this value with this type (floats compared bit for bit).
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Value& value) {
  SCOPED_TRACE("key '" + key + "'");
  // A fatal failure leaves this helper but not the calling test, which carries on with its next
  // value.
  ASSERT_TRUE(store.HasKey(key));
  if (const int* i = std::get_if<int>(&value)) {
    // The default is the bitwise complement of the expected value and can never equal it, for
    // example -1 when 0 is expected. A getter that fell back to its default would therefore fail.
    EXPECT_EQ(store.GetInt(key, ~*i), *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // Ordinary float comparison treats 0.0 and -0.0 as equal; comparing the bits tells them apart.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, 12345.0f)), std::bit_cast<std::uint32_t>(*f));
  } else {
    EXPECT_EQ(store.GetString(key, "not this"), std::get<std::string>(value));
  }
}

void Set(PreferenceStore& store, const std::string& key, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) {
    store.SetInt(key, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    store.SetFloat(key, *f);
  } else {
    store.SetString(key, std::get<std::string>(value));
  }
}

// The name the store is expected to give a file it moves away: prefs.db becomes
// prefs.db.damaged-1, then -2, and so on.
fs::path Aside(const fs::path& file, int n) { return file.string() + ".damaged-" + std::to_string(n); }

// Counts error lines that contain all the given texts at once. Lines of other severities are left
// out, even if they match.
std::size_t ErrorsNaming(const LogCapture& capture, const std::vector<std::string>& names) {
  std::size_t count = 0;
  for (const LogLine& line : capture.Lines()) {
    if (line.severity != LogSeverity::Error) continue;
    bool all = true;
    for (const std::string& name : names) all = all && line.message.find(name) != std::string::npos;
    count += all ? 1 : 0;
  }
  return count;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string and leaves the real folder
    // name in it. Each test gets a folder of its own and can't see another's files.
    std::string pattern = (fs::temp_directory_path() / "vowline-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    _file = _dir / "prefs.db";
  }
  void TearDown() override {
    std::error_code ec;
    // Passing the error code makes a failed cleanup silent instead of throwing out of TearDown.
    fs::remove_all(_dir, ec);
  }

  // A store file in a folder of its own, for tests that run one table row after another.
  fs::path FreshFile(std::size_t row) const { return _dir / ("row" + std::to_string(row)) / "prefs.db"; }

  fs::path _dir;
  fs::path _file;
};

TEST_F(PreferenceStoreTest, TypedValuesRoundTripThroughReopen) {
  // Strings with a nul inside are built with an explicit length, because the plain constructor
  // would stop at the nul. They show that keys and values are stored by length; the key cut at its
  // nul would be just "key".
  const std::vector<std::pair<std::string, Value>> cases = {
      {"int.zero", 0},
      {"int.negative", -1},
      {"int.min", std::numeric_limits<int>::min()},
      {"int.max", std::numeric_limits<int>::max()},
      {"float.fraction", 0.1f},
      {"float.negative_zero", -0.0f},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"string.empty", std::string()},
      {"string.utf8", std::string("h\xc3\xa9llo \xe2\x9c\x93")},
      {"string.embedded_nul", std::string("a\0b", 3)},
      {"string.long", std::string(100000, 'x')},
      {"", std::string("empty key")},
      {std::string("key\0with nul", 12), 7},
  };
  {
    auto store = PreferenceStore::Open(_file);
    ASSERT_EQ(store->File(), _file);
    // Everything is set before anything is read, so a key that overwrote another would show up.
    for (const auto& [key, value] : cases) Set(*store, key, value);
    for (const auto& [key, value] : cases) ExpectHolds(*store, key, value);
    store->Save();
    EXPECT_FALSE(store->HasUnsavedChanges());
  }
  // Starts after the first store is gone, so it covers just the reopening, which has to stay
  // silent for valid data.
  LogCapture capture;
  auto reopened = PreferenceStore::Open(_file);
  for (const auto& [key, value] : cases) ExpectHolds(*reopened, key, value);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
  const std::vector<Value> stored = {7, 2.5f, std::string("seven")};
  // Reads one key through all three getters and uses the variant index (0 int, 1 float, 2 string)
  // to pick the one that should succeed. Nothing is converted: a stored 7 read as a float gives
  // 4.5, not 7.0.
  auto check = [](const PreferenceStore& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("stored index " + std::to_string(value.index()));
    EXPECT_EQ(store.GetInt(key, 42), value.index() == 0 ? 7 : 42);
    EXPECT_EQ(store.GetFloat(key, 4.5f), value.index() == 1 ? 2.5f : 4.5f);
    EXPECT_EQ(store.GetString(key, "fallback"), value.index() == 2 ? "seven" : "fallback");
  };
  {
    auto store = PreferenceStore::Open(_file);
    for (std::size_t i = 0; i < stored.size(); ++i) Set(*store, "k" + std::to_string(i), stored[i]);
    for (std::size_t i = 0; i < stored.size(); ++i) check(*store, "k" + std::to_string(i), stored[i]);
    // Setting another type replaces both, in memory and on disk.
    store->SetInt("changing", 1);
    store->SetString("changing", "now text");
    store->Save();
    // Not followed by Save, so the destructor writes this last type over the text that is already
    // on disk.
    store->SetFloat("changing", 9.0f);
  }
  auto reopened = PreferenceStore::Open(_file);
  for (std::size_t i = 0; i < stored.size(); ++i) check(*reopened, "k" + std::to_string(i), stored[i]);
  // Had the old rows been left beside the new one, the int or the string would come back here.
  EXPECT_EQ(reopened->GetInt("changing", -1), -1);
  EXPECT_EQ(reopened->GetString("changing", "x"), "x");
  EXPECT_EQ(reopened->GetFloat("changing"), 9.0f);
}

TEST_F(PreferenceStoreTest, DeletesPersist) {
  {
    auto store = PreferenceStore::Open(_file);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->Save();
    // These deletions come after the Save and reach the disk through the destructor, so the next
    // block also shows that pending deletes are written.
    store->DeleteKey("b");
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", -1), -1);
  }
  {
    auto store = PreferenceStore::Open(_file);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    // Keys set after DeleteAll in the same frame survive it; everything older goes.
    store->DeleteAll();
    store->SetInt("d", 4);
    EXPECT_FALSE(store->HasKey("a"));
    store->Save();
  }
  auto store = PreferenceStore::Open(_file);
  for (const char* gone : {"a", "b", "c"}) EXPECT_FALSE(store->HasKey(gone)) << gone;
  EXPECT_EQ(store->GetInt("d"), 4);
}

TEST_F(PreferenceStoreTest, OnlyRealChangesNeedSaving) {
  auto store = PreferenceStore::Open(_file);
  // Opening a new file leaves nothing pending, even though the store has just been created.
  EXPECT_FALSE(store->HasUnsavedChanges());
  store->SetFloat("volume", 0.0f);
  store->SetString("name", "ada");
  store->SetInt("level", 3);
  EXPECT_TRUE(store->HasUnsavedChanges());
  store->Save();

  struct Step {
    const char* what;
    std::function<void(PreferenceStore&)> action;
    bool dirty;
  };
  // The rows run in order on one store and build on each other. The same-value rows must come
  // before those that change type or delete, and the last one needs something left to clear.
  const std::vector<Step> steps = {
      {"same float", [](PreferenceStore& s) { s.SetFloat("volume", 0.0f); }, false},
      {"same string", [](PreferenceStore& s) { s.SetString("name", "ada"); }, false},
      {"same int", [](PreferenceStore& s) { s.SetInt("level", 3); }, false},
      {"delete missing key", [](PreferenceStore& s) { s.DeleteKey("missing"); }, false},
      {"negative zero over zero", [](PreferenceStore& s) { s.SetFloat("volume", -0.0f); }, true},
      {"same number, other type", [](PreferenceStore& s) { s.SetFloat("level", 3.0f); }, true},
      {"delete existing key", [](PreferenceStore& s) { s.DeleteKey("name"); }, true},
      {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }, true},
  };
  for (const Step& step : steps) {
    step.action(*store);
    EXPECT_EQ(store->HasUnsavedChanges(), step.dirty) << step.what;
    // Clears the flag before the next row, so a change in one step can't be mistaken for a change
    // in the following one.
    store->Save();
  }
}

TEST_F(PreferenceStoreTest, DestructorSavesPendingChanges) {
  // The store is a temporary, destroyed at the end of this statement. Its destructor has therefore
  // written the value before the next line opens the file.
  PreferenceStore::Open(_file)->SetString("last_level", "dunes");
  EXPECT_EQ(PreferenceStore::Open(_file)->GetString("last_level"), "dunes");
}

TEST_F(PreferenceStoreTest, CreatesMissingFolders) {
  const fs::path nested = _dir / "a" / "b" / "prefs.db";
  // Two folder levels are missing here, so creating the direct parent alone would not be enough.
  PreferenceStore::Open(nested)->SetInt("x", 5);
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(PreferenceStore::Open(nested)->GetInt("x"), 5);
}

// SQLite stores NaN as NULL, which could not be read back as a float. The store refuses it with a
// warning that names the key, keeps the earlier value and stays clean, so no pointless save
// follows.
TEST_F(PreferenceStoreTest, RefusesNaN) {
  LogCapture capture;
  auto store = PreferenceStore::Open(_file);
  store->SetFloat("speed", 1.5f);
  store->Save();
  store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(capture.Contains(LogSeverity::Warning, "speed"));
  EXPECT_EQ(store->GetFloat("speed"), 1.5f);
  EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, DamagedFileIsSetAsideAndReplaced) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // The first row is no database at all; the others are real databases that can't be used as a
  // store. The version row and the primary key row each differ from a usable file in one respect,
  // so each of those checks is tested alone.
  const std::vector<Damage> damages = {
      {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage(6000, 1)); }},
      {"another program's database",
       [](const fs::path& f) {
         RawDb db(f);
         ASSERT_EQ(
             db.Exec("CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);"),
             "");
       }},
      {"newer schema version",
       [](const fs::path& f) {
         RawDb db(f);
         ASSERT_EQ(db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                           "PRAGMA user_version=2;"),
                   "");
       }},
      {"prefs table without a primary key",
       [](const fs::path& f) {
         RawDb db(f);
         ASSERT_EQ(
             db.Exec("CREATE TABLE prefs(key TEXT, type INTEGER NOT NULL, value); PRAGMA user_version=1;"),
             "");
       }},
      {"truncated database",
       [](const fs::path& f) {
         {
           // The inner scope closes the store so that its data is in the main file before the size
           // is taken. 40 values of 2000 bytes make about 80000 bytes, so cutting the file in half
           // removes many whole pages.
           auto store = PreferenceStore::Open(f);
           for (int i = 0; i < 40; ++i) store->SetString("key" + std::to_string(i), std::string(2000, 'v'));
         }
         const auto size = fs::file_size(f);
         ASSERT_GT(size, 8192u);
         fs::resize_file(f, size / 2);
       }},
  };
  for (std::size_t row = 0; row < damages.size(); ++row) {
    const Damage& damage = damages[row];
    SCOPED_TRACE(damage.name);
    const fs::path file = FreshFile(row);
    fs::create_directories(file.parent_path());
    damage.make(file);
    // Taken before the store opens the file, because opening replaces it. The copy set aside must
    // match this byte for byte.
    const std::string bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.empty());
    {
      LogCapture capture;
      auto store = PreferenceStore::Open(file);
      EXPECT_EQ(capture.Count(LogSeverity::Error), 1u);
      // The quote after the path matters: the new name begins with the old one, so without it a
      // message that gave only the new name would match both texts.
      EXPECT_EQ(ErrorsNaming(capture, {file.string() + "'", Aside(file, 1).string()}), 1u);
      EXPECT_EQ(store->File(), file);
      EXPECT_EQ(ReadBytes(Aside(file, 1)), bytes);
      // Key from the truncated row: nothing is salvaged from the damaged file, and the replacement
      // starts empty.
      EXPECT_FALSE(store->HasKey("key0"));
      store->SetInt("fresh", 11);
    }
    // The second open must find a normal file, with no error and the value from the first session,
    // and must leave the copy alone.
    LogCapture capture;
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("fresh"), 11);
    EXPECT_EQ(capture.Count(LogSeverity::Error), 0u);
    EXPECT_EQ(ReadBytes(Aside(file, 1)), bytes);
  }
}

TEST_F(PreferenceStoreTest, LaterDamageDoesNotOverwriteEarlierCopies) {
  const std::string first = Garbage(3000, 1);
  const std::string second = Garbage(3000, 2);
  WriteBytes(_file, first);
  // Opens and closes at once. That moves the first garbage to number 1 and leaves a new, valid
  // store, which the next write then ruins again.
  PreferenceStore::Open(_file).reset();
  WriteBytes(_file, second);
  LogCapture capture;
  auto store = PreferenceStore::Open(_file);
  EXPECT_EQ(ReadBytes(Aside(_file, 1)), first);
  // Number 1 is taken, so the second file must get the next one. The two seeds give different
  // bytes, so swapped or overwritten copies would be noticed.
  EXPECT_EQ(ReadBytes(Aside(_file, 2)), second);
  EXPECT_EQ(ErrorsNaming(capture, {Aside(_file, 2).string()}), 1u);
  EXPECT_EQ(store->File(), _file);
}

// A damaged file's write-ahead log belongs to it and may hold the newest settings. Left behind, SQLite
// would delete it on seeing the fresh, empty store.
TEST_F(PreferenceStoreTest, DamagedFileTakesItsLogAlong) {
  const fs::path source = _dir / "source.db";
  // Stays open for the whole test. Closing the last connection would fold the log into the
  // database and delete it before it could be copied.
  RawDb writer(source);
  // With automatic checkpoints off, the inserted row stays in the log, so there is something to
  // copy.
  ASSERT_EQ(writer.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                        "CREATE TABLE scores(points INTEGER); INSERT INTO scores VALUES(1);"),
            "");
  const std::string wal = ReadBytes(source.string() + "-wal");
  ASSERT_FALSE(wal.empty());
  WriteBytes(_file, Garbage(4096, 3));
  WriteBytes(_file.string() + "-wal", wal);

  LogCapture capture;
  auto store = PreferenceStore::Open(_file);
  EXPECT_EQ(store->File(), _file);
  EXPECT_EQ(capture.Count(LogSeverity::Error), 1u);
  // The log has to follow the new name exactly, since SQLite finds it by adding -wal to the name
  // of the database.
  EXPECT_EQ(ReadBytes(Aside(_file, 1).string() + "-wal"), wal);
  store->SetInt("fresh", 1);
  store->Save();
  // Only the new key is there, so nothing from the old log was replayed into the replacement.
  EXPECT_EQ(RawDb(_file).Keys(), std::vector<std::string>{"fresh"});
}

TEST_F(PreferenceStoreTest, UnreadableRowsAreSkippedWithAWarning) {
  // Creates the table along with one valid row, and closes the file before the raw connection adds
  // the bad ones.
  PreferenceStore::Open(_file)->SetInt("good", 1);
  {
    RawDb db(_file);
    // The second column is the type tag: 1 int, 2 float, 3 string. Apart from the unknown tag 9,
    // each row pairs a valid tag with a value that doesn't fit it. 4294967296 is 2^32, which would
    // silently become 0 if cut to 32 bits.
    ASSERT_EQ(db.Exec("INSERT INTO prefs VALUES"
                      "('unknown_type', 9, 1), ('int_as_text', 1, 'seven'), ('int_too_big', 1, 4294967296),"
                      "('float_as_int', 2, 3), ('string_as_blob', 3, x'00'), ('null_value', 1, NULL);"),
              "");
  }
  LogCapture capture;
  auto store = PreferenceStore::Open(_file);
  EXPECT_EQ(store->File(), _file);
  EXPECT_EQ(store->GetInt("good"), 1);
  for (const char* key :
       {"unknown_type", "int_as_text", "int_too_big", "float_as_int", "string_as_blob", "null_value"}) {
    EXPECT_TRUE(capture.Contains(LogSeverity::Warning, "'" + std::string(key) + "'")) << key;
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  // Bad rows cost just themselves: the file is not treated as damaged, gives no error and is not
  // moved away.
  EXPECT_EQ(capture.Count(LogSeverity::Error), 0u);
  EXPECT_FALSE(fs::exists(Aside(_file, 1)));

  // Resetting the settings clears the unreadable rows as well.
  store->DeleteAll();
  // The store never loaded the bad keys, so deleting the keys it knows would not be enough; the
  // whole table has to be emptied.
  store->Save();
  EXPECT_TRUE(RawDb(_file).Keys().empty());
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheFrameAndRetries) {
  struct Failure {
    const char* name;
    const char* inject;
    const char* release;
    const char* message;
  };
  // Each row gives SQL that makes saving fail, SQL that undoes it, and the text the error must
  // carry. The lock stops the transaction from starting, while the trigger lets a in and rejects
  // z.
  const std::vector<Failure> failures = {
      {"another writer holds the lock", "BEGIN IMMEDIATE", "COMMIT", "database is locked"},
      // Fails on the second row, so the first must be rolled back with it.
      {"a write is rejected mid-transaction",
       "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'z' "
       "BEGIN SELECT RAISE(ABORT, 'poisoned'); END",
       "DROP TRIGGER poison", "poisoned"},
  };
  for (std::size_t row = 0; row < failures.size(); ++row) {
    const Failure& failure = failures[row];
    SCOPED_TRACE(failure.name);
    // Opened before the obstacle is put in place, so it is the save that fails and not the
    // opening.
    auto store = PreferenceStore::Open(FreshFile(row));
    RawDb other(store->File());
    ASSERT_EQ(other.Exec(failure.inject), "");
    store->SetInt("a", 1);
    store->SetInt("z", 2);
    {
      LogCapture capture;
      store->Save();
      store->Save();  // the world retries every frame; one line is enough
      EXPECT_EQ(ErrorsNaming(capture, {failure.message}), 1u);
      EXPECT_EQ(capture.Count(LogSeverity::Error), 1u);
    }
    // A failed save must keep the changes pending, or the retry would have nothing to write.
    EXPECT_TRUE(store->HasUnsavedChanges());
    // Read through the other connection, which sees what is really in the file: not even a,
    // although its insert came before the rejected one.
    EXPECT_TRUE(other.Keys().empty());

    ASSERT_EQ(other.Exec(failure.release), "");
    // A new capture, so errors from the failed attempts are not counted against the successful
    // retry.
    LogCapture capture;
    store->Save();
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(capture.Count(LogSeverity::Error), 0u);
    EXPECT_EQ(other.Keys(), (std::vector<std::string>{"a", "z"}));
  }
}

TEST_F(PreferenceStoreTest, SavedValueSurvivesAKilledProcess) {
  // The child shares no memory with the parent after the fork, so the file is all that can carry
  // the value across.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = PreferenceStore::Open(_file);
    store->SetInt("coins", 1234);
    store->Save();
    store->SetInt("unsaved", 1);
    // SIGKILL can't be caught and runs no destructors. The save on destruction never happens, and
    // the last value set is lost.
    raise(SIGKILL);
    // Reached only if the signal could not be raised. It leaves without running the parent's test
    // teardown or exit handlers in the child.
    _exit(1);
  }
  int status = 0;
  // Waits until the child is gone, so that its locks are released before the file is opened again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure the child died from its own SIGKILL; an earlier crash would make the checks below
  // meaningless.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  LogCapture capture;
  auto store = PreferenceStore::Open(_file);
  EXPECT_EQ(store->File(), _file);
  EXPECT_EQ(store->GetInt("coins"), 1234);
  EXPECT_FALSE(store->HasKey("unsaved"));
  EXPECT_EQ(capture.Count(LogSeverity::Error), 0u);
}

// A lock says nothing about the file's health: the player's settings must not be set aside for it.
TEST_F(PreferenceStoreTest, LockedFileIsLeftAloneAndTheGameRunsFromMemory) {
  PreferenceStore::Open(_file)->SetInt("level", 8);
  {
    RawDb holder(_file);
    // In exclusive locking mode the connection keeps its lock after the commit, until it is
    // closed. The store is therefore shut out, although no transaction is open.
    ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"), "");
    LogCapture capture;
    auto store = PreferenceStore::Open(_file);
    // An empty path is how a store shows that it has no file behind it.
    EXPECT_TRUE(store->File().empty());
    EXPECT_EQ(ErrorsNaming(capture, {_file.string()}), 1u);
    EXPECT_FALSE(fs::exists(Aside(_file, 1)));
    // Works in memory but is never written: the store is destroyed before the holder releases the
    // file, and the value on disk is still 8 afterwards.
    store->SetInt("level", 9);
    EXPECT_EQ(store->GetInt("level"), 9);
  }
  EXPECT_EQ(PreferenceStore::Open(_file)->GetInt("level"), 8);
}

TEST_F(PreferenceStoreTest, FallsBackToMemoryWhenNoFileCanBeMade) {
  const fs::path blocker = _dir / "blocker";
  // A regular file stands where the parent folder would have to be, so no folder or database can
  // be created below it.
  WriteBytes(blocker, "a file where a folder should be");
  LogCapture capture;
  auto store = PreferenceStore::Open(blocker / "prefs.db");
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->File().empty());
  EXPECT_EQ(ErrorsNaming(capture, {(blocker / "prefs.db").string()}), 1u);
  EXPECT_EQ(ReadBytes(blocker), "a file where a folder should be");

  store->SetString("name", "ada");
  EXPECT_EQ(store->GetString("name"), "ada");
  store->Save();
  // Saving without a file still clears the flag. Otherwise a store in memory would look unsaved
  // forever and be retried again and again.
  EXPECT_FALSE(store->HasUnsavedChanges());
}

// Asking for memory on purpose gives the same behaviour as the fallback, including the unsaved
// flag, which follows changes even though there is nothing to write to.
TEST_F(PreferenceStoreTest, InMemoryStoreBehavesLikeAFileWithoutOne) {
  auto store = PreferenceStore::InMemory();
  EXPECT_TRUE(store->File().empty());
  store->SetInt("a", 1);
  EXPECT_TRUE(store->HasUnsavedChanges());
  store->Save();
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(store->GetInt("a"), 1);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("a"));
}

}  // namespace
}  // namespace vowline::engine
