/*
 * Drives SaveManager in a test world through saving, loading, resetting, deleting and automatic
 * saves. Small structs with described static members serve as save classes: a test registers them,
 * usually creates a manager with chosen settings, then checks the fields, preference entries,
 * files, events and log lines. The manager's settings, the class registry and the saved fields are
 * static and outlive a test, so the fixture resets them around each one. Registration comes before
 * creating a manager, because waking can already load the classes and move their data to another
 * store.
 */
#include "utilities/save_manager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/preferences.h"
#include "platform/engine/reflection.h"
#include "tests/support/test_world.h"
#include "utilities/save_definition.h"
#include "utilities/save_file.h"

namespace vowline::utilities {
namespace {
// This file's own scope: other tests of its binary have helpers of the same names.
namespace save_manager_test {

// One test searches the whole log for this text, so it must not be a phrase that an ordinary
// message could contain.
constexpr std::string_view kPhrase = "test-phrase-17chr";

// The numbers are part of the saved format: Normal is written as 1. Loading also accepts the
// names, which the description below supplies.
enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };
BOOST_DESCRIBE_ENUM(Difficulty, Easy, Normal, Hard)

struct Stats {
  static constexpr int kVersion = 2;  // described, never saved
  // These initial values are what a reset goes back to in the tests. The fixture's constructor
  // repeats them, so both places have to change together.
  static inline int coins = 5;
  static inline std::string playerName = "Ann";
  static inline Difficulty difficulty = Difficulty::Normal;
};
// The expected JSON lists the members in this order, so reordering them would break the exact text
// comparison.
BOOST_DESCRIBE_STRUCT(Stats, (), (kVersion, coins, playerName, difficulty))

struct Progress {
  static inline int level = 1;
};
BOOST_DESCRIBE_STRUCT(Progress, (), (level))

// Shares Stats' key on purpose.
struct StatsTwin {
  static inline int twin = 0;
};
BOOST_DESCRIBE_STRUCT(StatsTwin, (), (twin))

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SaveManagerTest : public testing::WorldTest {
 protected:
  // Earlier tests may have changed the static fields, and the manager takes the values it finds
  // when it first lists the classes as the defaults. They are therefore put back before any test
  // registers or creates something.
  SaveManagerTest() {
    SaveManager::ResetForTests();
    engine::ReflectionRegistry::ClearForTests();
    Stats::coins = 5;
    Stats::playerName = "Ann";
    Stats::difficulty = Difficulty::Normal;
    Progress::level = 1;
    StatsTwin::twin = 0;
  }
  ~SaveManagerTest() override {
    SaveManager::ResetForTests();
    engine::ReflectionRegistry::ClearForTests();
  }
  // Resets the manager while the base fixture is still set up. The destructor runs after TearDown,
  // resets it once more and also clears the registry.
  void TearDown() override {
    SaveManager::ResetForTests();
    WorldTest::TearDown();
  }

  // Stats gets a key of its own and Progress none, so Progress is stored under its full name.
  // Tests rely on this for file names and preference keys.
  void RegisterBoth() {
    RegisterSaveDefinitionClass<Stats>("Vowline.Tests.Stats", "Stats");
    RegisterSaveDefinitionClass<Progress>("Vowline.Tests.Progress");
  }

  // Creates a manager the way a scene would, its settings applied before it wakes.
  SaveManager& Create(SaveManager::SaveMethodType method, int autoSaveMode = 5, bool autoLoad = true) {
    engine::Object& object = World().CreateObject("SaveManager");
    object.SetActive(false);
    auto& manager = object.AddComponent<SaveManager>();
    manager.saveMethod = method;
    // The value is a set of bits: 1 saves on pause, 2 on losing focus, 4 on quitting. The default
    // of 5 means pause and quit.
    manager.autoSaveMode = autoSaveMode;
    manager.isAutoLoadOnCreate = autoLoad;
    // Waking happens here, and with it the move between stores and the automatic load, so tests
    // prepare stored data before calling Create if they want it picked up.
    object.SetActive(true);
    return manager;
  }

  // Counts matching log lines, not occurrences within a line, and only those since the last Clear.
  int Count(std::string_view needle) const {
    int n = 0;
    for (const auto& entry : log.Lines()) n += entry.message.find(needle) != std::string::npos ? 1 : 0;
    return n;
  }

  std::filesystem::path File(std::string_view name) const { return data.Path() / name; }
};

TEST_F(SaveManagerTest, WithoutClassesTheEmptyListIsSaidOncePerStart) {
  int events = 0;
  // Both events feed one counter, which has to stay at zero: with no classes listed, neither
  // loading nor saving announces that it finished.
  SaveManager::OnAllSaveClassesLoaded.Subscribe([&] { ++events; });
  SaveManager::OnAllSaveClassesSaved.Subscribe([&] { ++events; });
  SaveManager::CheckAndCreateSaveManager(World());
  ASSERT_NE(SaveManager::Instance(), nullptr);
  EXPECT_EQ(SaveManager::Instance()->GetObject().Name(), "SaveManager");
  EXPECT_EQ(Count("Could not find any class with SaveDefinitionClass attribute."), 1);
  EXPECT_EQ(events, 0);

  SaveManager::SaveAllClasses();
  EXPECT_EQ(Count("Could not find any class with SaveDefinitionClass attribute."), 1)
      << "the save at quit does not say it again";
  EXPECT_EQ(events, 0);

  // A second call finds the live manager and makes none.
  SaveManager::CheckAndCreateSaveManager(World());
  std::vector<SaveManager*> managers;
  World().FindObjectsOfType(managers, true);
  EXPECT_EQ(managers.size(), 1u);
}

TEST_F(SaveManagerTest, FilesAreNamedAfterTheCustomKeyOrTheFullName) {
  RegisterBoth();
  SaveManager::SetPassPhrase(kPhrase);
  Create(SaveManager::SaveMethodType::File);
  Stats::coins = 42;
  Progress::level = 7;
  SaveManager::SaveAllClasses();

  EXPECT_TRUE(std::filesystem::exists(File("Stats.bin")));
  EXPECT_TRUE(std::filesystem::exists(File("Vowline.Tests.Progress.bin")));
  EXPECT_EQ(SaveManager::GetLastSaveMethodType(), SaveManager::SaveMethodType::File);

  std::string plain;
  std::string reason;
  ASSERT_EQ(ReadSaveFile(File("Stats.bin"), kPhrase, plain, reason), SaveFileRead::Ok) << reason;
  // The constant kVersion is left out although it is described, and the enum is stored as its
  // number.
  EXPECT_EQ(plain, R"({"coins":42,"playerName":"Ann","difficulty":1})");

  // And they load back into the fields.
  Stats::coins = 0;
  Progress::level = 0;
  // The fields were set to zero first, so 42 and 7 can only have come from the files.
  SaveManager::LoadAllClasses();
  EXPECT_EQ(Stats::coins, 42);
  EXPECT_EQ(Progress::level, 7);
  for (const auto& entry : log.Lines()) EXPECT_EQ(entry.message.find(kPhrase), std::string::npos);
}

TEST_F(SaveManagerTest, ChangingTheMethodMovesPreferencesIntoFiles) {
  RegisterBoth();
  SaveManager::SetPassPhrase(kPhrase);
  // 0 stands for preferences and 1 for files. The recorded method says where the data lies now,
  // while Create asks for the other one; that difference starts the move.
  engine::Preferences::SetInt("SaveManager_LastSaveMethodType", 0);
  engine::Preferences::SetString("Stats", R"({"coins":11,"playerName":"Bo"})");
  engine::Preferences::SetString("Vowline.Tests.Progress", R"({"level":3})");

  Create(SaveManager::SaveMethodType::File);

  // Nothing but Create has run, so waking alone read the old store, wrote the files and recorded
  // the new method. The stored Stats text has no difficulty, which does not stop it from loading.
  EXPECT_EQ(Stats::coins, 11);
  EXPECT_EQ(Stats::playerName, "Bo");
  EXPECT_EQ(Progress::level, 3);
  EXPECT_EQ(engine::Preferences::GetInt("SaveManager_LastSaveMethodType"), 1);
  std::string plain;
  std::string reason;
  ASSERT_EQ(ReadSaveFile(File("Vowline.Tests.Progress.bin"), kPhrase, plain, reason), SaveFileRead::Ok);
  EXPECT_EQ(plain, R"({"level":3})");
}

TEST_F(SaveManagerTest, WithoutAPassPhraseFilesAreNeitherWrittenNorRecorded) {
  RegisterBoth();
  Create(SaveManager::SaveMethodType::Preferences);
  // Switching after the manager woke leaves preferences as the recorded method, with no pass
  // phrase for the new one.
  SaveManager::SaveMethod = SaveManager::SaveMethodType::File;
  log.Clear();
  SaveManager::SaveClass<Progress>();
  EXPECT_EQ(Count("No pass phrase is set for save files"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
  // The next start still reads the store that holds the data.
  EXPECT_EQ(SaveManager::GetLastSaveMethodType(), SaveManager::SaveMethodType::Preferences);
}

TEST_F(SaveManagerTest, EncryptAndDecryptRoundTrip) {
  SaveManager::SetPassPhrase(kPhrase);
  for (std::string_view text :
       {"", "{}", R"({"coins":42,"playerName":"Ann"})", "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93"}) {
    const std::string cipher = SaveManager::Encrypt(text);
    EXPECT_EQ(cipher.size() % 4, 0u);
    // Even the empty text gives cipher text, because padding adds a whole block.
    EXPECT_FALSE(cipher.empty());
    EXPECT_EQ(SaveManager::Decrypt(cipher), text);
  }
}

TEST_F(SaveManagerTest, DeletingWithPreferencesLeavesAnEmptyEntryAndResetsTheClass) {
  RegisterBoth();
  Create(SaveManager::SaveMethodType::Preferences);
  Stats::coins = 99;
  SaveManager::SaveClass<Stats>();
  ASSERT_NE(engine::Preferences::GetString("Stats"), "");

  int deleted = 0;
  SaveManager::OnSaveClassDeleted.Subscribe([&](SaveManager::SaveClassType type) {
    // The event carries the type of the class, so one subscriber can tell several classes apart.
    EXPECT_EQ(type, std::type_index(typeid(Stats)));
    ++deleted;
  });
  SaveManager::DeleteSaveClass<Stats>();
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(engine::Preferences::HasKey("Stats"));
  // A missing key would return the fallback, so an empty result proves that the entry is present
  // and blank.
  EXPECT_EQ(engine::Preferences::GetString("Stats", "absent"), "");
  EXPECT_EQ(Stats::coins, 5);  // the value before anything was loaded

  int loaded = 0;
  SaveManager::OnSaveClassLoaded.Subscribe([&](SaveManager::SaveClassType) { ++loaded; });
  Stats::coins = 1;
  // A blank entry counts as nothing to load: no event is raised and the field keeps its 1 instead
  // of going back to the default.
  SaveManager::LoadClass<Stats>();
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(Stats::coins, 1);
}

TEST_F(SaveManagerTest, DuplicatedKeyNamesAreReportedAndShareOneSlot) {
  RegisterSaveDefinitionClass<Stats>("Vowline.Tests.Stats", "Stats");
  RegisterSaveDefinitionClass<StatsTwin>("Vowline.Tests.StatsTwin", "Stats");
  // A duplicate key is reported but does not keep the second class off the list.
  EXPECT_EQ(SaveManager::SaveClassList().size(), 2u);
  EXPECT_EQ(Count("Duplicated CustomKeyName at SaveDefinitionClassAttribute is : Stats"), 1);
  SaveManager::SaveClass<StatsTwin>();
  // Both classes write to the same entry, so the later save replaces whatever the other one had
  // stored.
  EXPECT_EQ(engine::Preferences::GetString("Stats"), R"({"twin":0})");
}

TEST_F(SaveManagerTest, UnlistedClassesAreRefused) {
  RegisterSaveDefinitionClass<Progress>("Vowline.Tests.Progress");
  SaveManager::LoadClass<Stats>();
  SaveManager::SaveClass<Stats>();
  EXPECT_EQ(Count("class is can not be loaded this type."), 1);
  EXPECT_EQ(Count("class is can not be saved this type."), 1);
  // A refused save also leaves no record of the save method, so it cannot mislead the next start
  // about where data lies.
  EXPECT_FALSE(engine::Preferences::HasKey("SaveManager_LastSaveMethodType"));
}

TEST_F(SaveManagerTest, DamagedFilesLeaveTheFieldsAndRaiseNoClassEvent) {
  RegisterBoth();
  SaveManager::SetPassPhrase(kPhrase);
  // Marks files as the store in use, so the loads below read Stats.bin; no manager object is
  // needed for them.
  engine::Preferences::SetInt("SaveManager_LastSaveMethodType", 1);
  const std::string good = EncodeSaveFile(R"({"coins":77,"playerName":"Cy"})", kPhrase);
  std::string badPadding = good;
  // The fifth byte from the end belongs to the final cipher block, so decoding fails at the
  // padding. Choosing between A and B guarantees that the letter really changes and stays valid
  // Base64.
  badPadding[badPadding.size() - 5] = badPadding[badPadding.size() - 5] == 'A' ? 'B' : 'A';
  std::string badBase64 = good;
  badBase64[3] = '*';
  // Half of the 45-byte record keeps its prefix but only 21 of 44 characters. Six 0xFF bytes never
  // end a prefix. Each reason is only a fragment to look for in the log line.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "truncated"},
      {"bad length prefix", std::string("\xff\xff\xff\xff\xff\xff", 6) + good.substr(1), "length prefix"},
      {"bad Base64", badBase64, "Base64"},
      {"bad padding", badPadding, "padding"},
      {"another pass phrase", EncodeSaveFile(R"({"coins":77})", "another-phrase-17"), "padding"},
      {"empty file", "", "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(File("Stats.bin"), c.bytes);
    log.Clear();
    Stats::coins = 5;
    int loaded = 0;
    int allLoaded = 0;
    const auto a = SaveManager::OnSaveClassLoaded.Subscribe([&](SaveManager::SaveClassType) { ++loaded; });
    const auto b = SaveManager::OnAllSaveClassesLoaded.Subscribe([&] { ++allLoaded; });
    SaveManager::LoadAllClasses();
    // The handlers refer to counters local to this pass, so they must be gone before the next one
    // begins.
    SaveManager::OnSaveClassLoaded.Unsubscribe(a);
    SaveManager::OnAllSaveClassesLoaded.Unsubscribe(b);

    EXPECT_EQ(Stats::coins, 5);
    EXPECT_EQ(loaded, 0);  // Progress has no file at all
    // The closing event still comes once: it says that the pass over all classes ended, not that
    // each of them loaded.
    EXPECT_EQ(allLoaded, 1);
    // The one line is about Stats; the missing file of Progress is normal and is not logged.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].message;
    EXPECT_NE(line.find("Stats.bin"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(ReadBytes(File("Stats.bin")), c.bytes);  // the damaged file is kept for inspection
  }
}

TEST_F(SaveManagerTest, AReadThatEndsPartWayRestoresTheClass) {
  RegisterBoth();
  Create(SaveManager::SaveMethodType::Preferences, 0, false);
  // The unknown enum name comes last, after coins and playerName have valid values. Fields filled
  // in one by one would already hold 8 and Di when the error appears, so the checks below prove
  // that they are put back.
  engine::Preferences::SetString("Stats", R"({"coins":8,"playerName":"Di","difficulty":"Impossible"})");
  int loaded = 0;
  SaveManager::OnSaveClassLoaded.Subscribe([&](SaveManager::SaveClassType) { ++loaded; });
  SaveManager::LoadClass<Stats>();
  EXPECT_EQ(Stats::coins, 5);
  EXPECT_EQ(Stats::playerName, "Ann");
  EXPECT_EQ(loaded, 0);
  EXPECT_GE(Count("Vowline.Tests.Stats class could not be loaded"), 1);

  // Enum members read by name, ignoring case, and by number.
  engine::Preferences::SetString("Stats", R"({"difficulty":"hard"})");
  SaveManager::LoadClass<Stats>();
  // The lower-case name matches Hard, and the counter shows that only this second load raised the
  // event.
  EXPECT_EQ(Stats::difficulty, Difficulty::Hard);
  EXPECT_EQ(loaded, 1);
}

TEST_F(SaveManagerTest, SavesAutomaticallyAsConfigured) {
  RegisterBoth();
  const struct {
    int mode;
    bool pause, focus, quit;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
               {4, false, false, true},  {5, true, false, true},  {7, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new manager removes itself when another is already known, so each pass has to start from a
    // clean state. The registry is emptied too, or the classes would be registered twice.
    SaveManager::ResetForTests();
    engine::ReflectionRegistry::ClearForTests();
    RegisterBoth();
    Create(SaveManager::SaveMethodType::Preferences, c.mode, false);
    int saves = 0;
    SaveManager::OnAllSaveClassesSaved.Subscribe([&] { ++saves; });
    World().SendApplicationPause(true);
    World().SendApplicationPause(false);
    // Only entering the pause saves; resuming adds nothing, so the count is one at most. Focus
    // works the same way below: losing it saves, gaining it does not.
    EXPECT_EQ(saves, c.pause ? 1 : 0);
    World().SendApplicationFocus(false);
    World().SendApplicationFocus(true);
    EXPECT_EQ(saves, (c.pause ? 1 : 0) + (c.focus ? 1 : 0));
    World().SendApplicationQuit();
    // The counter runs on through all three events, so the expected sum for mode 7 is 3 and for
    // mode 5 it is 2.
    EXPECT_EQ(saves, (c.pause ? 1 : 0) + (c.focus ? 1 : 0) + (c.quit ? 1 : 0));
  }

  // Refused while a loaded-during-play save is in force.
  SaveManager::SetLoadedPlaying(true);
  log.Clear();
  SaveManager::Save("Stats", "{}");
  EXPECT_EQ(Count("SaveManager disabled because the game loaded when playing."), 1);
}

TEST_F(SaveManagerTest, ASecondManagerRemovesItself) {
  Create(SaveManager::SaveMethodType::Preferences);
  SaveManager* first = SaveManager::Instance();
  engine::Object& other = World().CreateObject("Extra");
  // This object is active, so the component wakes as it is added, finds the first manager and
  // removes only itself. The object called Extra stays and can still be asked for its components.
  other.AddComponent<SaveManager>();
  EXPECT_EQ(SaveManager::Instance(), first);
  EXPECT_EQ(other.GetComponent<SaveManager>(), nullptr);
  EXPECT_EQ(Count("Destroying second instance that is attached to : Extra"), 1);

  World().DestroyImmediate(first->GetObject());
  // Destroying the live manager clears the instance, so callers see null rather than a pointer to
  // a destroyed component.
  EXPECT_EQ(SaveManager::Instance(), nullptr);
}

TEST_F(SaveManagerTest, ResetFieldAndChangeFieldValue) {
  RegisterBoth();
  SaveManager::SaveClassList();  // the defaults are the values at this point
  Stats::coins = 30;
  Stats::playerName = "Ed";
  // Only the named field goes back to its default; playerName keeps its changed value.
  SaveManager::ResetField(typeid(Stats), "coins");
  EXPECT_EQ(Stats::coins, 5);
  EXPECT_EQ(Stats::playerName, "Ed");
  EXPECT_TRUE(SaveManager::ChangeFieldValue(typeid(Stats), "playerName", std::string("Flo")));
  EXPECT_EQ(Stats::playerName, "Flo");
  // A value of the wrong type and an unknown field name are both refused with false rather than
  // converted or ignored silently.
  EXPECT_FALSE(SaveManager::ChangeFieldValue(typeid(Stats), "playerName", 3));
  EXPECT_FALSE(SaveManager::ChangeFieldValue(typeid(Stats), "missing", 3));
  SaveManager::ResetSaveClass(typeid(Stats));
  // ChangeFieldValue set the field but not the remembered default, so the reset brings back Ann
  // and not Flo.
  EXPECT_EQ(Stats::playerName, "Ann");
}

}  // namespace save_manager_test
}  // namespace
}  // namespace vowline::utilities
