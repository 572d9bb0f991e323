#pragma once
// Catalogue data built in code for the road tests: collectible templates that carry nothing but an
// identifier, data assets of one theme with lists given as (identifier, stars) pairs, a catalogue
// component filled before it wakes, and a temporary content root for what has to be read from files.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/road/collectible_data.h"
#include "game/road/collectible_manager.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::game::roadtest {

using Json = engine::Json;
using GirlCategory = GirlCollectibleData::GirlCollectibleType;
using ManCategory = ManCollectibleData::ManCollectibleType;

struct Item {
  int id;
  int stars;
};

inline Json CollectibleJson(int id) {
  return {{"name", "Item" + std::to_string(id)},
          {"components", {{{"type", "GenericCollectible"}, {"fields", {{"_id", id}}}}}}};
}

inline CollectibleDataBase Entry(Item item) {
  CollectibleDataBase entry;
  const std::string name = "Collectibles/Test/" + std::to_string(item.id);
  entry.collectible = {name, engine::Template::Parse(CollectibleJson(item.id).dump(), name)};
  entry.starCount = item.stars;
  return entry;
}

template <typename Data, typename Category>
engine::Asset<Data> DataAsset(CollectibleTheme theme,
                              std::initializer_list<std::pair<Category, std::vector<Item>>> lists) {
  auto data = std::make_shared<Data>();
  data->theme = theme;
  for (const auto& [category, items] : lists) {
    // The lists are the asset's own members; GetCollectibleList only hands them out read-only.
    auto& list = const_cast<std::vector<CollectibleDataBase>&>(*data->GetCollectibleList(category));
    for (const Item& item : items) list.push_back(Entry(item));
  }
  return {"Collectibles/Data/Test", std::move(data)};
}

inline engine::Asset<GirlCollectibleData> GirlData(
    CollectibleTheme theme, std::initializer_list<std::pair<GirlCategory, std::vector<Item>>> lists) {
  return DataAsset<GirlCollectibleData>(theme, lists);
}

inline engine::Asset<ManCollectibleData> ManData(
    CollectibleTheme theme, std::initializer_list<std::pair<ManCategory, std::vector<Item>>> lists) {
  return DataAsset<ManCollectibleData>(theme, lists);
}

// Points the resources at a fresh folder for as long as it lives.
class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path root) : _root(std::move(root)) {
    std::filesystem::create_directories(_root);
    engine::Resources::SetContentRoot(_root);
  }
  ~ContentFolder() { engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot()); }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  void Write(const std::string& name, const Json& json) const {
    const std::filesystem::path file = _root / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json.dump(1);
  }

 private:
  std::filesystem::path _root;
};

class CatalogueTest : public testing::WorldTest {
 protected:
  // The catalogue wakes with its data in place, as it does when the scene template is built.
  CollectibleManager& MakeCatalogue(std::vector<engine::Asset<GirlCollectibleData>> girl,
                                    std::vector<engine::Asset<ManCollectibleData>> man = {}) {
    engine::Object& holder = World().CreateObject("Catalogue");
    holder.SetActive(false);
    CollectibleManager& catalogue = holder.AddComponent<CollectibleManager>();
    catalogue.GirlCollectibleData = std::move(girl);
    catalogue.ManCollectibleData = std::move(man);
    holder.SetActive(true);
    return catalogue;
  }

  GameManager& MakeGame(GameManager::GameTheme theme) {
    GameManager& game = World().CreateObject("Game").AddComponent<GameManager>();
    game.gameTheme = theme;
    return game;
  }
};

}  // namespace vowline::game::roadtest
