#pragma once
// The looks of the wedding's decorations. Every look (one theme, good or bad) of a prop or of a
// decoration platform carries a PlatformAccessoriesType; a gate the man passes picks a theme and a
// quality, and exactly the looks that match it are switched on. A decoration platform carries a
// PlatformGroupType naming the decoration kind it shows; it is itself never switched, only the
// looks below it are.
//
// Template shape of a platform:
//   { "name": "FlowerPlatform", "components": [ { "type": "PlatformGroupType",
//                                                 "fields": { "groupType": "Flower" } } ],
//     "children": [ { "name": "ClassicGood", "active": false, "components": [
//                       { "type": "PlatformAccessoriesType",
//                         "fields": { "gateType": "Classic", "isGood": true } } ] }, ... ] }

#include <vector>

#include <boost/describe.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/stage_contents.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::game {

class PlatformAccessoriesType : public engine::Component {
 public:
  GameManager::GameTheme gateType = GameManager::GameTheme::Classic;
  bool isGood = false;

  BOOST_DESCRIBE_CLASS(PlatformAccessoriesType, (engine::Component), (gateType, isGood), (), ())

  virtual void OpenAccessory();
  virtual void CloseAccessory();
};

// A platform is found among the looks below itself; it stays as it is, whatever look is chosen.
class PlatformGroupType : public PlatformAccessoriesType {
 public:
  GroupType groupType = GroupType::Flower;

  BOOST_DESCRIBE_CLASS(PlatformGroupType, (PlatformAccessoriesType), (groupType), (), ())

  void OpenAccessory() override {}
  void CloseAccessory() override {}
};

// The caller's list of looks, reused by every switch below so that switching looks in play (a gate
// pass) allocates nothing once it has held the most looks of any platform.
using LookScratch = std::vector<PlatformAccessoriesType*>;

// Every look at `root` or below it, inactive ones included, is switched off; then those of
// `doorType` and `isGood` are switched on.
void SelectLooksBelow(engine::Object& root, GameManager::GameTheme doorType, bool isGood,
                      LookScratch& scratch);
// Switches off every look at `root` or below it, inactive ones included.
void CloseLooksBelow(engine::Object& root, LookScratch& scratch);
// Every platform at `root` or below it, inactive ones included, in hierarchy order.
std::vector<engine::Ref<PlatformGroupType>> GatherPlatformGroups(engine::Object& root);
// Grows `scratch` to hold the looks of the largest of `groups`, so later switches need no more room.
void SizeLookScratch(const std::vector<engine::Ref<PlatformGroupType>>& groups, LookScratch& scratch);
// The first platform of `groups` (that still exists) showing `groupType` gets the looks of
// (`doorType`, `isGood`); without one nothing changes.
void OpenPlatformAccessories(const std::vector<engine::Ref<PlatformGroupType>>& groups, GroupType groupType,
                             GameManager::GameTheme doorType, bool isGood, LookScratch& scratch);

}  // namespace vowline::game
