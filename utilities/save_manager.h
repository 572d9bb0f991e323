#pragma once
// Stores the static fields of the save definition classes (see save_definition.h) and restores them
// at start. Each class becomes one JSON text, kept either in the preference store under the class's
// save key or in an encrypted file "<save key>.bin" in the persistent data folder (save_file.h).
//
// The operations are class-level because the data they move is: a save definition class is a set
// of static fields. The component is the live manager's settings and its lifecycle hooks: it loads
// every class when it wakes and saves them all on pause, focus loss or quit, as configured. It wakes
// before every other component (execution order -200), so the classes hold their saved values by
// the time the marketing bootstrap and the game read them.
//
// Save files need a pass phrase. It is a setting (SetPassPhrase), never part of the code or the
// content, and it is never logged; with none set, a file save or load logs one error and touches
// no file. The game sets the installation's own unless configured otherwise
// (installation_pass_phrase.h).
//
// A damaged save file (cut short, bad length, bad Base64, bad padding, another pass phrase) or a
// text that does not read back gives one error line naming the file or class and the reason; the
// class keeps the values it had and no loaded event is raised for it.

#include <any>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "utilities/save_definition.h"

namespace vowline::engine {
class World;
}  // namespace vowline::engine

namespace vowline::utilities {

class SaveManager : public engine::Component {
 public:
  enum class SaveMethodType { Preferences = 0, File = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(SaveMethodType, Preferences, File)

  // Flags: when every class is saved automatically.
  enum class AutoSaveMode { None = 0, Pause = 1, Focus = 2, Quit = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(AutoSaveMode, None, Pause, Focus, Quit)

  // The class identity the operations and events speak of.
  using SaveClassType = std::type_index;

  static constexpr int kExecutionOrder = -200;
  static constexpr std::string_view LastSaveMethodTypePrefsKey = "SaveManager_LastSaveMethodType";

  // ---- settings of the component ----
  SaveMethodType saveMethod = SaveMethodType::Preferences;
  int autoSaveMode = static_cast<int>(AutoSaveMode::Pause) | static_cast<int>(AutoSaveMode::Quit);
  bool isAutoLoadOnCreate = true;
  // Logs every saved and loaded text and each success.
  bool isShowDebugLog = false;

  BOOST_DESCRIBE_CLASS(SaveManager, (engine::Component),
                       (saveMethod, autoSaveMode, isAutoLoadOnCreate, isShowDebugLog), (), ())

  int ExecutionOrder() const override { return kExecutionOrder; }

  // ---- class-level state ----
  // The method in force; copied from `saveMethod` when the live manager wakes.
  static SaveMethodType SaveMethod;
  static bool IsShowDebugLog;
  static SaveManager* Instance() { return _instance.Get(); }

  // The pass phrase of save files. Held only in memory, never logged.
  static void SetPassPhrase(std::string_view passPhrase);
  static bool HasPassPhrase() { return !PassPhrase().empty(); }

  static engine::Event<SaveClassType> OnSaveClassSaved;
  static engine::Event<SaveClassType> OnSaveClassLoaded;
  static engine::Event<SaveClassType> OnSaveClassDeleted;
  static engine::Event<> OnAllSaveClassesSaved;
  static engine::Event<> OnAllSaveClassesLoaded;
  static engine::Event<> OnAllSaveClassesDeleted;

  // ---- operations ----
  // The save definition classes, found on first use; the classes' values at that moment become
  // their defaults for resets.
  static const std::vector<SaveClassType>& SaveClassList();
  static SaveMethodType GetLastSaveMethodType();
  static void SetLastSaveMethodType(SaveMethodType method);

  static void LoadAllClasses();
  static void SaveAllClasses();
  static void DeleteAllSaveClasses();
  static void LoadClass(SaveClassType saveClassType);
  static void SaveClass(SaveClassType saveClassType);
  static void DeleteSaveClass(SaveClassType saveClassType);
  template <typename T>
  static void LoadClass() {
    LoadClass(typeid(T));
  }
  template <typename T>
  static void SaveClass() {
    SaveClass(typeid(T));
  }
  template <typename T>
  static void DeleteSaveClass() {
    DeleteSaveClass(typeid(T));
  }

  // The stored text of a save key by the last save method; empty when absent or unreadable.
  static std::string Load(std::string_view saveClassName);
  static void Save(std::string_view saveClassName, std::string_view jsonString);

  // Save files by file name (the save key plus ".bin") in the persistent data folder.
  static std::string ReadSaveFile(std::string_view fileName);
  static bool SaveSaveFile(std::string_view fileName, std::string_view fileText);
  static void DeleteSaveFile(std::string_view fileName);
  static std::filesystem::path SaveFilePath(std::string_view fileName);

  // Resets every public saved field of the class to its default, without saving.
  static void ResetSaveClass(SaveClassType saveClass);
  // Sets one field to its default; a field or class without a cached default is left alone.
  static void ResetField(SaveClassType saveClassType, std::string_view fieldName);
  // Sets one field; the value must hold the field's exact type. Returns false when it does not.
  static bool ChangeFieldValue(SaveClassType saveClassType, std::string_view fieldName,
                               const std::any& value);
  // Takes the classes' current values as their defaults.
  static void CacheSaveClassDefaults();

  // The text steps of save files: Base64 of the cipher text. Empty without a pass phrase, and
  // `Decrypt` is empty for text that does not decrypt.
  static std::string Encrypt(std::string_view input);
  static std::string Decrypt(std::string_view input);

  // Makes sure the world has a live manager before its first scene loads.
  static void CheckAndCreateSaveManager(engine::World& world);

  // Every save is refused while set. Nothing in the game sets it; a tool that loads a save into a
  // running game would, so the running game does not write over it.
  static void SetLoadedPlaying(bool loadedPlaying) { _isLoadedPlaying = loadedPlaying; }

  // Forgets the class list, the defaults, the settings and every subscriber (tests start clean).
  static void ResetForTests();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  static const SaveClassAccess* Find(SaveClassType type);
  static std::string ClassName(SaveClassType type);
  static std::string& PassPhrase();
  bool AutoSaves(AutoSaveMode mode) const { return (autoSaveMode & static_cast<int>(mode)) != 0; }
  void AutoSave(AutoSaveMode mode);

  static engine::Ref<SaveManager> _instance;
  static bool _isLoadedPlaying;
  static bool _classListBuilt;
  // The empty class list is said once per process: it does not change between loading and saving.
  static bool _saidNoClasses;
  static void SayNoClasses();
  static std::vector<SaveClassType> _saveClassList;
  static std::vector<const SaveClassAccess*> _saveClassAccess;  // beside _saveClassList
  // Class full name -> field name -> default value.
  static std::map<std::string, std::map<std::string, std::any, std::less<>>, std::less<>> _cacheDefaultValues;
};

}  // namespace vowline::utilities
