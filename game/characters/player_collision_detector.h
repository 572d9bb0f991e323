#pragma once
// The trigger detector on a character's body. The engine reports every trigger volume the body
// enters; the detector sorts them by the physics layer of the entered object, lets items and gates
// react at once (an item plays its collect effect, a gate removes its group) and then tells the
// character's manager through one event per kind. An event nobody listens to is not raised.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::engine {
class Collider;
}

namespace vowline::game {

class CollectibleItemBase;
class GateBase;

class PlayerCollisionDetector : public engine::Component {
 public:
  // Physics layers of what the body can run into. The separator layer (10) belongs to the movement.
  static constexpr int kCollectibleLayer = 7;
  static constexpr int kGateLayer = 8;
  static constexpr int kGoodSmellLayer = 11;
  static constexpr int kBadSmellLayer = 12;
  static constexpr int kHairChangerLayer = 13;

  engine::Event<CollectibleItemBase&> OnCollectibleCollected;
  engine::Event<GateBase&> OnPassedFromGate;
  engine::Event<bool> OnSmellPassed;
  engine::Event<> OnHairChangerPassed;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

BOOST_DESCRIBE_STRUCT(PlayerCollisionDetector, (engine::Component), ())

}  // namespace vowline::game
