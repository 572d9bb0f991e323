/*
 * Moves the static fields of registered classes between memory and one of two stores, the
 * preferences or encrypted files. Per-class operations look the type up in a list built on first
 * use, which pairs each type with the access object that reads, writes and serializes its fields.
 * Writes go to the store named by SaveMethod, while reads go to the store recorded by the last
 * save, so Awake can load from the old store and then save into the newly configured one. Building
 * the list also caches the defaults, so it has to happen before saved data is applied.
 */
#include "utilities/save_manager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "platform/json/json.h"
#include "utilities/save_file.h"

namespace vowline::utilities {

namespace {

constexpr std::string_view kNoClassesMessage = "Could not find any class with SaveDefinitionClass attribute.";
constexpr std::string_view kSaveFileExtension = ".bin";

// Replaces the first "{0}" only; a pattern without one comes back unchanged, and a "{0}" inside
// the value is not expanded again.
std::string Format(std::string_view pattern, std::string_view value) {
  std::string text(pattern);
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

std::string FileName(std::string_view saveKey) {
  return std::string(saveKey) + std::string(kSaveFileExtension);
}

// The action is a past participle that completes the logged sentence: "read" gives "... was not
// read." Callers must stop on false, as the message is already logged.
bool RequirePassPhrase(std::string_view fileName, std::string_view action) {
  if (SaveManager::HasPassPhrase()) return true;
  engine::Log::Error("No pass phrase is set for save files, so " + std::string(fileName) + " was not " +
                     std::string(action) + ".");
  return false;
}

}  // namespace

SaveManager::SaveMethodType SaveManager::SaveMethod = SaveManager::SaveMethodType::Preferences;
bool SaveManager::IsShowDebugLog = false;
engine::Event<SaveManager::SaveClassType> SaveManager::OnSaveClassSaved;
engine::Event<SaveManager::SaveClassType> SaveManager::OnSaveClassLoaded;
engine::Event<SaveManager::SaveClassType> SaveManager::OnSaveClassDeleted;
engine::Event<> SaveManager::OnAllSaveClassesSaved;
engine::Event<> SaveManager::OnAllSaveClassesLoaded;
engine::Event<> SaveManager::OnAllSaveClassesDeleted;
engine::Ref<SaveManager> SaveManager::_instance;
bool SaveManager::_isLoadedPlaying = false;
bool SaveManager::_classListBuilt = false;
bool SaveManager::_saidNoClasses = false;

// Awake may load and then save, and each automatic save comes here again, so the flag keeps an
// empty list from logging every time.
void SaveManager::SayNoClasses() {
  if (_saidNoClasses) return;
  _saidNoClasses = true;
  engine::Log::Info(kNoClassesMessage);
}
std::vector<SaveManager::SaveClassType> SaveManager::_saveClassList;
std::vector<const SaveClassAccess*> SaveManager::_saveClassAccess;
std::map<std::string, std::map<std::string, std::any, std::less<>>, std::less<>>
    SaveManager::_cacheDefaultValues;

// ---- settings ----

std::string& SaveManager::PassPhrase() {
  // A function-local static is built on first use, so a phrase set during another file's static
  // initialization still finds a constructed string.
  static std::string passPhrase;
  return passPhrase;
}

void SaveManager::SetPassPhrase(std::string_view passPhrase) {
  // The volatile writes below matter because the compiler could otherwise drop stores to
  // characters that are about to be replaced. An empty new phrase counts as none set.
  std::string& held = PassPhrase();
  // Overwrite the old phrase before its memory goes back to the allocator.
  for (char& c : held) *static_cast<volatile char*>(&c) = 0;
  held.assign(passPhrase);
}

// ---- the class list ----

const std::vector<SaveManager::SaveClassType>& SaveManager::SaveClassList() {
  if (_classListBuilt) return _saveClassList;
  // Set before the list is filled, because CacheSaveClassDefaults at the end calls back into this
  // method; with the flag still false the two would call each other without end. A flag rather
  // than a test for emptiness also keeps an empty result from being rebuilt on each call.
  _classListBuilt = true;
  std::set<std::string, std::less<>> keyNames;
  for (const SaveDefinitionClass& entry : SaveDefinitionClasses()) {
    const std::string& key = entry.access->customKeyName;
    // Empty keys are left out of the check, so several classes may have one. With two classes
    // keyed "progress", the second insert reports false and is logged.
    if (!key.empty() && !keyNames.insert(key).second) {
      // Both classes stay listed; they share one storage slot.
      engine::Log::Error("Duplicated CustomKeyName at SaveDefinitionClassAttribute is : " + key);
    }
    // The two vectors grow together, so index i names the same class in both. Find depends on
    // this.
    _saveClassList.push_back(entry.type);
    _saveClassAccess.push_back(entry.access);
  }
  // Defaults are the values the classes have before any saved data is applied.
  CacheSaveClassDefaults();
  return _saveClassList;
}

// Builds the list if needed, then scans it. Null means the type is not registered, and callers
// must check for it.
const SaveClassAccess* SaveManager::Find(SaveClassType type) {
  const auto& list = SaveClassList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == type) return _saveClassAccess[i];
  }
  return nullptr;
}

// The callers here use this when Find has already failed, so the name normally comes from the
// demangler. __cxa_demangle returns malloc memory, hence std::free; if it fails, the raw type name
// is used.
std::string SaveManager::ClassName(SaveClassType type) {
  if (const SaveClassAccess* access = Find(type)) return access->fullName;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

// With nothing recorded the default 0 means Preferences. The cast does not check the number, so a
// stored 7 yields a value with no enumerator, which Load answers with empty text.
SaveManager::SaveMethodType SaveManager::GetLastSaveMethodType() {
  return static_cast<SaveMethodType>(engine::Preferences::GetInt(LastSaveMethodTypePrefsKey, 0));
}

void SaveManager::SetLastSaveMethodType(SaveMethodType method) {
  engine::Preferences::SetInt(LastSaveMethodTypePrefsKey, static_cast<int>(method));
}

// ---- all classes ----

void SaveManager::LoadAllClasses() {
  if (SaveClassList().empty()) {
    SayNoClasses();
    return;
  }
  // A handler may change the list's classes' values but not the list; walk a copy all the same, as a
  // handler could call ResetForTests.
  const std::vector<SaveClassType> list = SaveClassList();
  for (SaveClassType type : list) LoadClass(type);
  // Raised once after every class has been tried, including those with nothing stored. An empty
  // list returns earlier without raising it.
  OnAllSaveClassesLoaded.Raise();
}

void SaveManager::SaveAllClasses() {
  if (SaveClassList().empty()) {
    SayNoClasses();
    return;
  }
  const std::vector<SaveClassType> list = SaveClassList();
  for (SaveClassType type : list) SaveClass(type);
  OnAllSaveClassesSaved.Raise();
}

// Unlike loading and saving, an empty list is not reported here and the final event is still
// raised.
void SaveManager::DeleteAllSaveClasses() {
  const std::vector<SaveClassType> list = SaveClassList();
  for (SaveClassType type : list) DeleteSaveClass(type);
  if (IsShowDebugLog) engine::Log::Info("All classes save data have been deleted successfully.");
  OnAllSaveClassesDeleted.Raise();
}

// ---- one class ----

void SaveManager::LoadClass(SaveClassType saveClassType) {
  const SaveClassAccess* access = Find(saveClassType);
  if (!access) {
    engine::Log::Error(Format("{0} class is can not be loaded this type.", ClassName(saveClassType)));
    return;
  }
  const std::string text = Load(access->SaveKey());
  // Empty text means nothing usable is stored, which includes a class deleted from the
  // preferences. The fields keep their values and no event is raised.
  if (text.empty()) return;

  std::string error;
  auto document = json::JsonDocument::Parse(text, error);
  if (!document) {
    engine::Log::Error(access->fullName + " class could not be loaded: the saved text is not JSON (" + error +
                       ").");
    return;
  }
  // A read that ends part-way must not leave the class half old and half new.
  std::vector<std::any> before;
  // Snapshots are taken in field order so that before[i] belongs to fields[i]. If the third of
  // five fields ends the read, all five are set back, including the two already changed.
  before.reserve(access->fields.size());
  for (const SaveFieldAccess& field : access->fields) before.push_back(field.get());
  if (!access->apply(document->Root(), error)) {
    for (std::size_t i = 0; i < access->fields.size(); ++i) access->fields[i].set(before[i]);
    engine::Log::Error(access->fullName + " class could not be loaded: " + error);
    return;
  }
  if (IsShowDebugLog) {
    engine::Log::Info(text);
    engine::Log::Info(Format("{0} class has been loaded successfully.", access->fullName));
  }
  OnSaveClassLoaded.Raise(saveClassType);
}

void SaveManager::SaveClass(SaveClassType saveClassType) {
  const SaveClassAccess* access = Find(saveClassType);
  if (!access) {
    engine::Log::Error(Format("{0} class is can not be saved this type.", ClassName(saveClassType)));
    return;
  }
  const std::string text = access->serialize();
  // Empty text is not stored, since LoadClass would take it for missing data. Whatever was stored
  // earlier stays as it is.
  if (text.empty()) {
    engine::Log::Warning(Format("{0} class is empty.", access->fullName));
    return;
  }
  Save(access->SaveKey(), text);
  if (IsShowDebugLog) {
    engine::Log::Info(text);
    engine::Log::Info(Format("{0} class has been saved successfully.", access->fullName));
  }
  OnSaveClassSaved.Raise(saveClassType);
}

void SaveManager::DeleteSaveClass(SaveClassType saveClassType) {
  const SaveClassAccess* access = Find(saveClassType);
  if (!access) {
    engine::Log::Error(Format("{0} class is can not be deleted this type.", ClassName(saveClassType)));
    return;
  }
  switch (SaveMethod) {
    case SaveMethodType::File:
      DeleteSaveFile(FileName(access->SaveKey()));
      break;
    case SaveMethodType::Preferences:
      // An empty string stands for deletion here: Load returns the same empty text for it as for
      // an absent key.
      engine::Preferences::SetString(access->SaveKey(), "");
      break;
  }
  // Memory is reset as well as the store; otherwise the next automatic save would write the
  // deleted values back.
  ResetSaveClass(saveClassType);
  if (IsShowDebugLog) engine::Log::Info(access->fullName + " save data has been deleted successfully.");
  OnSaveClassDeleted.Raise(saveClassType);
}

// ---- stores ----

std::string SaveManager::Load(std::string_view saveClassName) {
  // Uses the recorded method, not SaveMethod, because the data lies where the last save put it
  // even after the setting changes.
  switch (GetLastSaveMethodType()) {
    case SaveMethodType::File:
      return ReadSaveFile(FileName(saveClassName));
    case SaveMethodType::Preferences:
      return engine::Preferences::GetString(saveClassName, "");
  }
  // Reached only when the recorded number matches no enumerator.
  return {};
}

void SaveManager::Save(std::string_view saveClassName, std::string_view jsonString) {
  if (_isLoadedPlaying) {
    engine::Log::Warning("SaveManager disabled because the game loaded when playing.");
    return;
  }
  switch (SaveMethod) {
    case SaveMethodType::File:
      // The method is recorded only once the file is written: recording it first would send the next
      // start to a file that a failed write never made, past data still kept in the other store.
      if (SaveSaveFile(FileName(saveClassName), jsonString)) SetLastSaveMethodType(SaveMethod);
      return;
    case SaveMethodType::Preferences:
      // No result is checked in this branch, so the method is recorded unconditionally, unlike the
      // file branch.
      SetLastSaveMethodType(SaveMethod);
      engine::Preferences::SetString(saveClassName, jsonString);
      return;
  }
  // Each case above returns, so this line is reached only when SaveMethod holds a value outside
  // the enumeration.
  engine::Log::Error("Invalid SaveMethodType");
}

// Pass a relative name: joining with an absolute path would discard the data folder.
std::filesystem::path SaveManager::SaveFilePath(std::string_view fileName) {
  return engine::Application::persistentDataPath() / std::filesystem::path(std::string(fileName));
}

std::string SaveManager::ReadSaveFile(std::string_view fileName) {
  const std::filesystem::path file = SaveFilePath(fileName);
  std::error_code ec;
  // Checked before the pass phrase so that a start with no save file yet logs no error. The
  // error_code overload reports a failed lookup as false instead of throwing, so that also reads
  // as missing.
  if (!std::filesystem::exists(file, ec)) return {};
  if (!RequirePassPhrase(file.string(), "read")) return {};
  std::string plain;
  std::string reason;
  // The namespace must be spelled out because the member of the same name hides the free function.
  switch (utilities::ReadSaveFile(file, PassPhrase(), plain, reason)) {
    case SaveFileRead::Ok:
      return plain;
    // Still possible after the check above if the file disappears in between; it stays silent like
    // any absent file.
    case SaveFileRead::Missing:
      return {};
    case SaveFileRead::Damaged:
      engine::Log::Error("Save file " + file.string() + " could not be read: " + reason);
      return {};
  }
  return {};
}

// Save records File as the last method only when this returns true, so each failure path must
// return false.
bool SaveManager::SaveSaveFile(std::string_view fileName, std::string_view fileText) {
  const std::filesystem::path file = SaveFilePath(fileName);
  if (!RequirePassPhrase(file.string(), "written")) return false;
  std::string error;
  if (!WriteSaveFile(file, fileText, PassPhrase(), error)) {
    engine::Log::Error("Save file " + file.string() + " could not be written: " + error);
    return false;
  }
  return true;
}

void SaveManager::DeleteSaveFile(std::string_view fileName) {
  const std::filesystem::path file = SaveFilePath(fileName);
  std::string error;
  // Qualified to reach the free function instead of this member. No pass phrase is needed, as the
  // contents are not read.
  if (!utilities::DeleteSaveFile(file, error)) {
    engine::Log::Error("Save file " + file.string() + " could not be deleted: " + error);
  }
}

std::string SaveManager::Encrypt(std::string_view input) {
  if (!RequirePassPhrase("the text", "encrypted")) return {};
  return EncryptText(input, PassPhrase());
}

// Failure is reported only in the log; the caller just sees empty text.
std::string SaveManager::Decrypt(std::string_view input) {
  if (!RequirePassPhrase("the text", "decrypted")) return {};
  std::string plain;
  std::string reason;
  if (!DecryptText(input, PassPhrase(), plain, reason)) {
    engine::Log::Error("Could not decrypt the text: " + reason);
    return {};
  }
  return plain;
}

// ---- defaults ----

void SaveManager::CacheSaveClassDefaults() {
  _cacheDefaultValues.clear();
  // If the list is not built yet, this call builds it and runs this method once more inside; the
  // loop below then stores the same values again. Called after a load, it makes the loaded values
  // the defaults.
  SaveClassList();
  for (const SaveClassAccess* access : _saveClassAccess) {
    // Keyed by full name rather than save key, so classes sharing a storage slot keep separate
    // defaults.
    auto& defaults = _cacheDefaultValues[access->fullName];
    for (const SaveFieldAccess& field : access->fields) defaults[field.name] = field.get();
  }
}

void SaveManager::ResetSaveClass(SaveClassType saveClass) {
  const SaveClassAccess* access = Find(saveClass);
  if (!access) return;
  for (const SaveFieldAccess& field : access->fields) {
    // Fields that are not public have cached defaults too but are skipped here; ResetField called
    // with such a name does reset it.
    if (field.isPublic) ResetField(saveClass, field.name);
  }
}

void SaveManager::ResetField(SaveClassType saveClassType, std::string_view fieldName) {
  const SaveClassAccess* access = Find(saveClassType);
  if (!access) return;
  const auto defaults = _cacheDefaultValues.find(access->fullName);
  if (defaults == _cacheDefaultValues.end()) return;
  // The map's transparent comparison lets a string_view be looked up without building a string.
  const auto value = defaults->second.find(fieldName);
  if (value == defaults->second.end()) return;
  for (const SaveFieldAccess& field : access->fields) {
    if (field.name == fieldName) field.set(value->second);
  }
}

bool SaveManager::ChangeFieldValue(SaveClassType saveClassType, std::string_view fieldName,
                                   const std::any& value) {
  const SaveClassAccess* access = Find(saveClassType);
  if (!access) return false;
  for (const SaveFieldAccess& field : access->fields) {
    if (field.name != fieldName) continue;
    // Types must match exactly, with no conversion: a float field takes 1.0f but refuses 1.0, a
    // double. An empty std::any has type void and is refused too.
    if (field.get().type() != value.type()) return false;
    field.set(value);
    return true;
  }
  return false;
}

// ---- lifecycle ----

void SaveManager::CheckAndCreateSaveManager(engine::World& world) {
  if (world.FindObjectOfType<SaveManager>(true)) return;
  // The new component has the header's default settings: preference store, loading on wake, saving
  // on pause and quit.
  world.CreateObject("SaveManager").AddComponent<SaveManager>();
}

void SaveManager::Awake() {
  // A second manager must leave before the lines below, or its settings would replace the live
  // one's in the shared state.
  if (SaveManager* live = _instance.Get(); live && live != this) {
    engine::Log::Error(
        "There is already another instance of SaveManager. You should avoid having two instances of "
        "SaveManager at the same time. Destroying second instance that is attached to : " +
        GetObject().Name());
    GetWorld().DestroyImmediate(*this);
    return;
  }
  _instance = this;
  // Copied before loading and saving, because the static operations read these copies and not the
  // component's fields.
  SaveMethod = saveMethod;
  IsShowDebugLog = isShowDebugLog;
  if (!isAutoLoadOnCreate) return;
  // Reads from the recorded store. With Preferences (0) recorded and File (1) configured, the
  // values come from the preferences, and the comparison below then saves them as files. Once File
  // is recorded, later starts skip that save.
  LoadAllClasses();
  // Moves the data to the configured store and records the new method.
  if (GetLastSaveMethodType() != SaveMethod) SaveAllClasses();
}

void SaveManager::OnDestroy() {
  // The identity check keeps the destruction of a duplicate from clearing the reference to the
  // live manager.
  if (_instance.Get() == this) _instance = nullptr;
}

void SaveManager::AutoSave(AutoSaveMode mode) {
  // Leaving early while _isLoadedPlaying is set avoids one refusal warning per class from Save.
  // The last test is a bit mask: the default setting is 1 | 4 = 5, so Pause and Quit save but
  // Focus does not, as 5 & 2 is 0.
  if (_isLoadedPlaying || _instance.Get() != this || !AutoSaves(mode)) return;
  SaveAllClasses();
  // The process may end before the frame's commit.
  engine::Preferences::Save();
}

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) AutoSave(AutoSaveMode::Pause);
}

// The flag has the opposite sense to the pause hook: false is the moment to save, and regaining
// focus does nothing.
void SaveManager::OnApplicationFocus(bool focused) {
  if (!focused) AutoSave(AutoSaveMode::Focus);
}

void SaveManager::OnApplicationQuit() { AutoSave(AutoSaveMode::Quit); }

// Clears memory only. Stored data, the recorded save method and the classes' current field values
// remain, so the next list build takes those values as defaults.
void SaveManager::ResetForTests() {
  if (SaveManager* live = _instance.Get()) live->GetWorld().DestroyImmediate(*live);
  _instance = nullptr;
  SaveMethod = SaveMethodType::Preferences;
  IsShowDebugLog = false;
  _isLoadedPlaying = false;
  // Must be reset together with the vectors below: left true, SaveClassList would keep returning
  // an empty list; with the vectors kept, a rebuild would append every class twice.
  _classListBuilt = false;
  _saidNoClasses = false;
  _saveClassList.clear();
  _saveClassAccess.clear();
  _cacheDefaultValues.clear();
  // Goes through the setter so that the old phrase is overwritten, not just released.
  SetPassPhrase("");
  OnSaveClassSaved.Clear();
  OnSaveClassLoaded.Clear();
  OnSaveClassDeleted.Clear();
  OnAllSaveClassesSaved.Clear();
  OnAllSaveClassesLoaded.Clear();
  OnAllSaveClassesDeleted.Clear();
}

}  // namespace vowline::utilities
