#pragma once
// The gate the roads use: a door with a good and a bad look for every theme, and an icon with a name
// for every theme and decoration kind, shown on a sprite and a world-space label.
//
// Template fields (references relative to the gate's object; icons "@Textures/..." or "White"):
//   "doorVisiuals": [ { "doorType": "Classic", "goodDoorMesh": "#Doors/ClassicGood",
//                       "badDoorMesh": "#Doors/ClassicBad" }, ... ],
//   "iconVisiuals": [ { "doorType": "Classic", "groupType": "Cake", "name": "CAKE",
//                       "icon": "@Textures/CakeGood", "badIcon": "@Textures/CakeBad" }, ... ],
//   "sprite": "#Icon", "text": "#Label"

#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "game/road/gate_base.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/text_label.h"
#include "platform/engine/render/texture_asset.h"

namespace vowline::game {

// The two looks of the door in one theme.
struct DoorVisiualType {
  GameManager::GameTheme doorType = GameManager::GameTheme::Classic;
  engine::Ref<engine::Object> goodDoorMesh;
  engine::Ref<engine::Object> badDoorMesh;

  void CloseDoors() const;
  // Shows the good look and hides the bad one for a good gate, the reverse for a bad one.
  void SetOpenState(bool isGood) const;
};
BOOST_DESCRIBE_STRUCT(DoorVisiualType, (), (doorType, goodDoorMesh, badDoorMesh))

// The icon and name of one decoration kind in one theme.
struct IconVisiualType {
  GameManager::GameTheme doorType = GameManager::GameTheme::Classic;
  GroupType groupType = GroupType::Flower;
  std::string name;
  std::shared_ptr<const engine::Texture> icon;     // on the good gate
  std::shared_ptr<const engine::Texture> badIcon;  // on the bad gate
};
BOOST_DESCRIBE_STRUCT(IconVisiualType, (), (doorType, groupType, name, icon, badIcon))

class GenericGate : public GateBase {
 public:
  // Editor fields.
  std::vector<DoorVisiualType> doorVisiuals;
  std::vector<IconVisiualType> iconVisiuals;
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::TextLabel> text;

  BOOST_DESCRIBE_CLASS(GenericGate, (GateBase), (doorVisiuals, iconVisiuals, sprite, text), (), ())

  // Stores both, then shows the matching door and icon.
  void Initialize(GroupType newGroupType, GameTheme newDoorType) override;
  // Hides every door, then opens the first one of the gate's theme in its good or bad look.
  void UpdateDoor();
  // Shows the first icon entry of the gate's theme and decoration kind; with none, the sprite and
  // the label keep what they show.
  void UpdateIcons();
};

}  // namespace vowline::game
