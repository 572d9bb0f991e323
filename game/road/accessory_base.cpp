/*
 * Switches a worn item's object on and off and matches the item against a requested identifier.
 * Closing hides the object only: the star value stays, and pieces switched by the helpers are not
 * switched back.
 */
#include "game/road/accessory_base.h"

#include "game/road/accessory_helpers.h"
#include "platform/engine/object.h"

namespace vowline::game {

void AccessoryBase::OpenAccessory(int startCount) {
  // Active before the helpers run, so the activer helper counts this item as showing when it
  // checks a slot.
  GetObject().SetActive(true);
  currentStarCount = startCount;
  RunAccessoryHelpers(GetObject());
}

void AccessoryBase::CloseAccessory() { GetObject().SetActive(false); }

bool AccessoryBase::CheckAccessoryID(int id, bool good) const {
  if (IsDefault()) return id == GetAccessoryID();
  return id == GetAccessoryID() && good == isGood;
}

AccessoryBase& GirlAccessory::AddSameComponent() {
  // Only the identifier is carried over; isGood and the stars start at false and 0.
  GirlAccessory& added = GetObject().AddComponent<GirlAccessory>();
  added.AccessoryType = AccessoryType;
  return added;
}

AccessoryBase& ManAccessory::AddSameComponent() {
  ManAccessory& added = GetObject().AddComponent<ManAccessory>();
  added.accessoryType = accessoryType;
  return added;
}

}  // namespace vowline::game
