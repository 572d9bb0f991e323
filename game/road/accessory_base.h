#pragma once
// One wearable item on a character's body. Every item the character can ever wear is already placed
// on the model and switched off; items that exclude one another sit under one parent, a slot. An
// item knows its identifier (game/road/collectible_ids.h) and whether its object is the good or the
// bad version; the slot's plain look carries the character's `Default` identifier.
//
// The accessory manager (accessory_manager.h) picks the item to put on and clears its slot; an item
// only switches itself and runs the helpers on its own object (accessory_helpers.h).

#include <boost/describe.hpp>

#include "game/road/collectible_ids.h"
#include "platform/engine/component.h"

namespace vowline::game {

class AccessoryBase : public engine::Component {
 public:
  bool isGood = false;       // this object is the good version
  int currentStarCount = 0;  // the stars it was put on with

  BOOST_DESCRIBE_CLASS(AccessoryBase, (engine::Component), (isGood, currentStarCount), (), ())

  // Shows the item with a star value, then runs its object's disable helper and activer helper.
  virtual void OpenAccessory(int startCount);
  virtual void CloseAccessory();
  // A default item answers to its default identifier whatever the quality; any other item needs
  // both its identifier and its quality.
  virtual bool CheckAccessoryID(int id, bool isGood) const;
  virtual int GetAccessoryID() const = 0;
  virtual bool IsDefault() const = 0;
  // Adds to the same object a second item of the same kind and identifier, and returns it.
  virtual AccessoryBase& AddSameComponent() = 0;
};

class GirlAccessory : public AccessoryBase {
 public:
  GirlCollectibleType AccessoryType = GirlCollectibleType::Default;

  BOOST_DESCRIBE_CLASS(GirlAccessory, (AccessoryBase), (AccessoryType), (), ())

  int GetAccessoryID() const override { return static_cast<int>(AccessoryType); }
  bool IsDefault() const override { return AccessoryType == GirlCollectibleType::Default; }
  AccessoryBase& AddSameComponent() override;
};

class ManAccessory : public AccessoryBase {
 public:
  ManCollectibleType accessoryType = ManCollectibleType::Default;

  BOOST_DESCRIBE_CLASS(ManAccessory, (AccessoryBase), (accessoryType), (), ())

  int GetAccessoryID() const override { return static_cast<int>(accessoryType); }
  bool IsDefault() const override { return accessoryType == ManCollectibleType::Default; }
  AccessoryBase& AddSameComponent() override;
};

}  // namespace vowline::game
