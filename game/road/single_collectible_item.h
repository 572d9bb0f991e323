#pragma once
// The item spot the roads use. On a character's road it asks the catalogue for an item of its
// category and star value; as a gold spot, on a wedding stage, or with the grade system on it gives
// its game item instead. It shows a copy of the item's template and dresses its effect zone in the
// colour of its stars.
//
// Template shape (the trigger collider on the spot's own object, layer 7):
//   { "name": "ItemSpot", "layer": 7, "components": [
//       { "type": "SphereCollider", ... },
//       { "type": "SingleCollectibleItem", "fields": { "isGood": true, "starCount": 2,
//           "girlCollectibleType": "Dress", "manCollectibleType": "Jacket",
//           "collectibleContainer": "#Item", "effectZone": "#Effect",
//           "oneStarEffectColor": "#7FD8FF", "twoStarEffectColor": "#C77BFF",
//           "threeStarEffectColor": "#FFD34D" } } ],
//     "children": [ { "name": "Item" }, { "name": "Effect", ... } ] }

#include <cstdint>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/road/collectible_base.h"
#include "game/road/collectible_data.h"
#include "game/road/collectible_ids.h"
#include "game/road/collectible_item_base.h"
#include "platform/engine/color.h"
#include "platform/engine/handle.h"

namespace vowline::game {

class SingleCollectibleItem : public CollectibleItemBase {
 public:
  // Categories a spot can ask for on a girl's or a man's road.
  enum class GirlRetantionTypes : std::int32_t {
    Accessories = 0,
    Bouquet = 1,
    Dress = 2,
    Hair = 3,
    Shoes = 4,
    Veil = 5
  };
  BOOST_DESCRIBE_NESTED_ENUM(GirlRetantionTypes, Accessories, Bouquet, Dress, Hair, Shoes, Veil)
  enum class ManRetantionTypes : std::int32_t { Hair = 0, Jacket = 1, Pants = 2, Shirt = 3, Shoes = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(ManRetantionTypes, Hair, Jacket, Pants, Shirt, Shoes)

  // Editor fields.
  GameCollectibleType gameCollectibleTypes = GameCollectibleType::Gold;
  GirlRetantionTypes girlCollectibleType = GirlRetantionTypes::Accessories;
  ManRetantionTypes manCollectibleType = ManRetantionTypes::Hair;
  // Star value asked for (1 to 3) and shown.
  int starCount = 1;

  // The item copy made by Create.
  engine::Ref<CollectibleBase> _collectible;

  BOOST_DESCRIBE_CLASS(SingleCollectibleItem, (CollectibleItemBase),
                       (gameCollectibleTypes, girlCollectibleType, manCollectibleType, starCount), (), ())

  // Hides a previous copy and shows a new one for whoever runs the road (`Game` on the wedding
  // stages). A spot whose item cannot be found stays empty.
  void Create(const glm::vec3& forwardOfStage, CollectibleTypeBase type) override;
  CollectibleBase* GetCollectible() override { return _collectible.Get(); }

  // The identifier of the item to show: the game item for a gold spot, otherwise one of the
  // catalogue's items of the spot's category and stars; -1 when there is no catalogue.
  int GetID(CollectibleTypeBase type) const;
  // The star value's colour (black outside 1 to 3); a gold spot takes the three-star colour.
  engine::Color GetEffectColor() const;
  GirlCollectibleData::GirlCollectibleType ConvertGirlRetantionType() const;
  ManCollectibleData::ManCollectibleType ConvertManRetantionType() const;
};

}  // namespace vowline::game
