#pragma once
// One gate of a gate group: the character walks through it (its trigger collider lies on the gate
// layer, physics layer 8) and the collision detector calls Pass. The group decides which of its
// gates is the good one and what they offer; the level manager hands a passed gate's choice on to
// the wedding.

#include <boost/describe.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/stage_contents.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::game {

class GateBase : public engine::Component, public IGate {
 public:
  using GameTheme = GameManager::GameTheme;

  // Editor fields; _isGood, doorType and groupType are set again by the group.
  int _id = 0;
  bool _isGood = true;
  GameTheme doorType = GameTheme::Classic;
  GroupType groupType = GroupType::Flower;

  engine::Event<GateBase&> OnPassed;

  BOOST_DESCRIBE_CLASS(GateBase, (engine::Component), (_id, _isGood, doorType, groupType), (), ())

  // Stores what the gate offers and in which theme's look.
  void Initialize(GroupType newGroupType, GameTheme newDoorType) override;
  void Pass() override;
  void SetIsGood(bool state) { _isGood = state; }

  int ID() const override { return _id; }
  bool IsGood() const override { return _isGood; }
  GameTheme GetGateType() const override { return doorType; }
  GroupType GetGroupType() const override { return groupType; }
};

}  // namespace vowline::game
