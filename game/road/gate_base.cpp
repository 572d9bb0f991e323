/*
 * Stores a gate's offer and reports its passing to the OnPassed listeners.
 */
#include "game/road/gate_base.h"

namespace vowline::game {

void GateBase::Initialize(GroupType newGroupType, GameTheme newDoorType) {
  groupType = newGroupType;
  doorType = newDoorType;
}

void GateBase::Pass() { OnPassed.Raise(*this); }

}  // namespace vowline::game
