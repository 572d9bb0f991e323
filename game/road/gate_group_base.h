#pragma once
// A pair of gates across a road offering one decoration kind for the wedding, one of them good and
// the other bad, drawn when the level is built. Passing either gate reports it through the group's
// OnPassed and removes the whole group at once, so neither gate can be passed again. The gates are
// children of the group's object.
//
// Template fields: "gates": ["#Left", "#Right"], "doorsGroupType": "Cake".

#include <vector>

#include <boost/describe.hpp>

#include "game/flow/stage_contents.h"
#include "game/road/gate_base.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"

namespace vowline::game {

class GateGroupBase : public engine::Component, public IGateGroup {
 public:
  using GroupType = game::GroupType;

  // Editor fields; at least two gates.
  std::vector<engine::Ref<GateBase>> gates;
  GroupType doorsGroupType = GroupType::Flower;

  engine::Event<GateBase&> OnPassed;

  BOOST_DESCRIBE_CLASS(GateGroupBase, (engine::Component), (gates, doorsGroupType), (), ())

  // Draws the good gate (the first with 49 chances in 100, the second with 51), sets every gate up
  // for the group's kind in the current theme and listens to it.
  void Create() override;
  virtual void Gate_OnPassed(GateBase& gate);

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  std::vector<engine::Ref<GateBase>> _subscribed;
};

}  // namespace vowline::game
