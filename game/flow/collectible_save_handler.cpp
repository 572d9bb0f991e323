/*
 * Resolves a collectible's number and type to a template through one process-wide table.
 * InitializeStages fills the records, and FindCollectible joins the type's folder with the
 * record's name into a path and loads each path once, until the table is replaced. Both record and
 * template lookups are linear scans.
 */
#include "game/flow/collectible_save_handler.h"

#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace vowline::game {
namespace {

struct LoadedTemplate {
  std::string path;
  std::shared_ptr<const engine::Template> asset;
};

struct CollectibleTable {
  std::vector<CollectibleSaveInfo> records;
  // Keyed by full path and not by identifier, since one identifier gives a different path for each
  // type: a record named ClassicDress is Collectibles/Girl/ClassicDress for Girl and
  // Collectibles/Man/ClassicDress for Man, which makes two entries.
  std::vector<LoadedTemplate> loaded;

  const CollectibleSaveInfo* Find(int id) const {
    for (const CollectibleSaveInfo& record : records) {
      if (record.id == id) return &record;
    }
    return nullptr;
  }
};

CollectibleTable& IdTable() {
  static CollectibleTable table;
  return table;
}

}  // namespace

void CollectibleSaveHandler::InitializeStages() {
  CollectibleTable& table = IdTable();
  // Clears the remembered templates together with the records, so a path that failed to load
  // before is tried again.
  table = {};
  if (auto data = engine::Resources::Load<CollectibleNameData>("CollectibleInfos")) {
    for (const CollectibleSaveInfo& info : data->collectibleSaveInfos) {
      if (table.Find(info.id)) {
        engine::Log::Error("Duplicated collection id: " + std::to_string(info.id));
        continue;
      }
      table.records.push_back(info);
    }
  }
  engine::Resources::UnloadUnusedAssets();
}

std::shared_ptr<const engine::Template> CollectibleSaveHandler::FindCollectible(int id,
                                                                                CollectibleTypeBase type) {
  CollectibleTable& table = IdTable();
  const CollectibleSaveInfo* record = table.Find(id);
  if (!record) {
    engine::Log::Error("No collectible template for id " + std::to_string(id));
    return nullptr;
  }
  std::string path = GetTemplateFolderName(type) + record->name;
  for (const LoadedTemplate& loaded : table.loaded) {
    if (loaded.path == path) return loaded.asset;
  }
  auto asset = engine::Resources::LoadTemplate(path);
  // A failed load is remembered too, so a broken item logs once rather than once per spot.
  table.loaded.push_back({std::move(path), asset});
  return asset;
}

std::string CollectibleSaveHandler::GetTemplateFolderName(CollectibleTypeBase type) {
  switch (type) {
    case CollectibleTypeBase::Game:
      return "Collectibles/Game/";
    case CollectibleTypeBase::Girl:
      return "Collectibles/Girl/";
    case CollectibleTypeBase::Man:
      return "Collectibles/Man/";
  }
  // Reached only by a value outside the three cases above; the caller's path is then the bare
  // record name.
  return {};
}

// The view points into the table's own record, so it must not be kept across a call to
// InitializeStages, which replaces the records.
std::string_view CollectibleSaveHandler::NameOf(int id) {
  const CollectibleSaveInfo* record = IdTable().Find(id);
  return record ? std::string_view(record->name) : std::string_view{};
}

const std::vector<CollectibleSaveInfo>& CollectibleSaveHandler::Table() { return IdTable().records; }

}  // namespace vowline::game
