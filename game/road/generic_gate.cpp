/*
 * Gives a gate its look: the good or bad door mesh of its theme, and the icon and label for its
 * theme and decoration kind. The look is set during Initialize, so SetIsGood has to come before
 * it.
 */
#include "game/road/generic_gate.h"

namespace vowline::game {

void DoorVisiualType::CloseDoors() const {
  if (engine::Object* good = goodDoorMesh.Get()) good->SetActive(false);
  if (engine::Object* bad = badDoorMesh.Get()) bad->SetActive(false);
}

void DoorVisiualType::SetOpenState(bool isGood) const {
  if (engine::Object* good = goodDoorMesh.Get()) good->SetActive(isGood);
  if (engine::Object* bad = badDoorMesh.Get()) bad->SetActive(!isGood);
}

void GenericGate::Initialize(GroupType newGroupType, GameTheme newDoorType) {
  GateBase::Initialize(newGroupType, newDoorType);
  UpdateDoor();
  UpdateIcons();
}

void GenericGate::UpdateDoor() {
  // Closing all doors first keeps an earlier theme's door from staying visible; without a match
  // they all stay closed.
  for (const DoorVisiualType& door : doorVisiuals) door.CloseDoors();
  for (const DoorVisiualType& door : doorVisiuals) {
    if (door.doorType == doorType) {
      door.SetOpenState(_isGood);
      return;
    }
  }
}

void GenericGate::UpdateIcons() {
  // The first match wins; without one the previous icon and label remain.
  for (const IconVisiualType& entry : iconVisiuals) {
    if (entry.doorType != doorType || entry.groupType != groupType) continue;
    if (engine::SpriteRenderer* shown = sprite.Get()) shown->texture = _isGood ? entry.icon : entry.badIcon;
    if (engine::TextLabel* label = text.Get()) label->text = entry.name;
    return;
  }
}

}  // namespace vowline::game
