#pragma once
// The collectible catalogue of the game scene. It answers three questions from its data assets: which
// item a spot on the road shows (a random item of a category and star value, preferably of the
// current theme), which items make a character's full three-star outfit of a theme, and which other
// hair colour a hair colour changer gives. The current theme is the game manager's `gameTheme`
// (Classic without a game manager).
//
// The catalogue is a per-world service: the component registers itself when it is created and
// leaves when it is destroyed, so `CollectibleManager::Instance(world)` finds the scene's one.
//
// Data that breaks the catalogue's rules (a theme without a data asset, a category with no item)
// gives one error line and a safe answer: -1 as an identifier, an empty list. Callers treat an
// identifier of 0 or less as nothing.

#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/level_road_types.h"
#include "game/road/collectible_data.h"
#include "platform/engine/component.h"
#include "platform/engine/resources.h"

namespace vowline::engine {
class World;
}

namespace vowline::game {

class CollectibleManager : public engine::Component {
 public:
  using GirlCategory = game::GirlCollectibleData::GirlCollectibleType;
  using ManCategory = game::ManCollectibleData::ManCollectibleType;
  using Entries = std::vector<const CollectibleDataBase*>;

  // What GetGirlHairVariant and GetMenHairVariant return when no hair of the hair theme is worn.
  static constexpr int kNoHairVariant = -1000;

  // Editor fields; the assets never change at run time.
  std::vector<engine::Asset<game::GirlCollectibleData>> GirlCollectibleData;
  std::vector<engine::Asset<game::ManCollectibleData>> ManCollectibleData;

  BOOST_DESCRIBE_CLASS(CollectibleManager, (engine::Component), (GirlCollectibleData, ManCollectibleData), (),
                       ())

  // The world's catalogue, or null.
  static CollectibleManager* Instance(const engine::World& world);

  static CollectibleTheme ConvertToCollectibleTheme(GameManager::GameTheme theme);
  static CollectibleTheme ConvertToCollectibleTheme(ManagerType type);
  // The game manager's theme converted; Classic without a game manager.
  static CollectibleTheme CurrentTheme();
  // A game theme other than the current one, each of the others equally likely.
  static GameManager::GameTheme GetRandomTheme();

  // The entries (each entry's `collectible` is the template) of a category in the first data asset of
  // `theme`, in list order; only those worth `starCount` when needMatchStartCount. `out` is cleared
  // first; a theme without a data asset leaves it empty with an error line.
  void GetGirlThemeCollectibles(CollectibleTheme theme, GirlCategory category, int starCount,
                                bool needMatchStartCount, Entries& out) const;
  void GetManThemeCollectibles(CollectibleTheme theme, ManCategory category, int starCount,
                               bool needMatchStartCount, Entries& out) const;

  // The identifier of a random item of the category worth `starCount` in the current theme; when
  // there is none, of any item of the category in one other random theme; -1 when that has none.
  int GetGirlID(GirlCategory category, int starCount);
  int GetManID(ManCategory category, int starCount);

  // Identifiers of the three-star items of every category of the current theme, categories in
  // enumeration order, items in list order.
  std::vector<int> GetGirlStartCollectibles() const;
  std::vector<int> GetMenStartCollectibles() const;
  // The same for the theme of a manager type (the Colorful pair).
  std::vector<int> GetGirlStartCollectibles(ManagerType type) const;
  std::vector<int> GetMenStartCollectibles(ManagerType type) const;

  // The theme whose three-star hair list holds a worn item; the last match (items in order, data
  // assets in list order) wins, the current theme when none matches.
  CollectibleTheme GetGirlHairTheme(const std::vector<int>& collectedItems);
  CollectibleTheme GetMenHairTheme(const std::vector<int>& collectedItems);
  // Another three-star hair of the worn hair's theme (in practice another colour); kNoHairVariant when
  // no hair of that theme is worn, -1 when the theme offers no other hair.
  int GetGirlHairVariant(const std::vector<int>& collectedItems);
  int GetMenHairVariant(const std::vector<int>& collectedItems);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int PickHairVariant(const std::vector<int>& collectedItems);
  void LogId(std::string_view prefix, int id);

  // Reused between calls so the lookups made in the frame an item is collected do not allocate.
  Entries _candidates;
  Entries _hairs;
  std::string _line;
};

}  // namespace vowline::game
