/*
 * Keeps two tables from ID to template path, together with the templates loaded through them.
 * Initialize fills a table and sizes the two lists that run parallel to it; until then lookups
 * find nothing. After that Find loads a template on demand, while Hold loads a wanted set ahead
 * and releases the rest, both working through the same table index. The static handlers at the end
 * forward to one shared catalogue each, made on first use.
 */
#include "game/flow/catalogues.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace vowline::game {

const std::string* StageDictionary::Find(std::string_view key) const {
  const auto index = IndexOf(key);
  return index ? &values[*index] : nullptr;
}

bool StageDictionary::Add(std::string key, std::string value) {
  if (Contains(key)) return false;
  keys.push_back(std::move(key));
  values.push_back(std::move(value));
  return true;
}

// A linear scan for an exact match. The index it returns also addresses `_loaded` and `_failed`,
// so rows must not be moved or removed on their own.
std::optional<std::size_t> StageDictionary::IndexOf(std::string_view key) const {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return i;
  }
  return std::nullopt;
}

TemplateCatalogue::TemplateCatalogue(std::string resourceName, std::string duplicateMessage)
    : _resourceName(std::move(resourceName)), _duplicateMessage(std::move(duplicateMessage)) {}

void TemplateCatalogue::Initialize() {
  _table = {};
  _loaded.clear();
  _failed.clear();
  if (auto data = engine::Resources::Load<StageSaveData>(_resourceName)) {
    for (const StageSaveInfo& info : data->stageSaveInfos) {
      if (!_table.Add(info.id, info.path)) engine::Log::Error(_duplicateMessage + info.id);
    }
  }
  // Sized only now because a repeated ID adds no row: three records with one repeat give two
  // slots.
  _loaded.resize(_table.Count());
  _failed.assign(_table.Count(), false);
  engine::Resources::UnloadUnusedAssets();
}

std::shared_ptr<const engine::Template> TemplateCatalogue::Find(std::string_view id) {
  const auto index = _table.IndexOf(id);
  if (!index) return nullptr;
  // The flag is good for one call: after a failed Hold the first Find returns null without
  // loading, and the second tries the load again.
  if (_failed[*index]) {
    _failed[*index] = false;
    return nullptr;
  }
  if (!_loaded[*index]) _loaded[*index] = engine::Resources::LoadTemplate(_table.values[*index]);
  return _loaded[*index];
}

void TemplateCatalogue::Hold(const std::vector<std::string>& ids) {
  std::vector<bool> wanted(_table.Count(), false);
  for (const std::string& id : ids) {
    if (const auto index = _table.IndexOf(id)) wanted[*index] = true;
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // Drops only the catalogue's share; a template still held by another shared pointer lives on.
    if (!wanted[i]) {
      _loaded[i].reset();
      _failed[i] = false;
      continue;
    }
    // A load that failed earlier and has not been asked for through Find since is not tried again
    // here.
    if (!_loaded[i] && !_failed[i]) {
      _loaded[i] = engine::Resources::LoadTemplate(_table.values[i]);
      _failed[i] = !_loaded[i];
    }
    // Also reached by templates that Find loaded, since Find itself does not prepare them.
    if (_loaded[i]) _loaded[i]->Prepare();
  }
}

namespace {

TemplateCatalogue& Stages() {
  static TemplateCatalogue catalogue("StageInfos", "Duplicated stage id: ");
  return catalogue;
}

TemplateCatalogue& Players() {
  static TemplateCatalogue catalogue("PlayerInfos", "Duplicated player id: ");
  return catalogue;
}

}  // namespace

void StageSaveHandler::InitializeStages() { Stages().Initialize(); }
std::shared_ptr<const engine::Template> StageSaveHandler::FindPart(std::string_view stageID) {
  return Stages().Find(stageID);
}
void StageSaveHandler::HoldParts(const std::vector<std::string>& stageIDs) { Stages().Hold(stageIDs); }
const StageDictionary& StageSaveHandler::Table() { return Stages().Table(); }

void PlayerSaveHandler::InitializePlayers() { Players().Initialize(); }
std::shared_ptr<const engine::Template> PlayerSaveHandler::GetPlayer(std::string_view id) {
  return Players().Find(id);
}
const StageDictionary& PlayerSaveHandler::Table() { return Players().Table(); }

}  // namespace vowline::game
