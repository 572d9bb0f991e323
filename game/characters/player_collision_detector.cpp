#include "game/characters/player_collision_detector.h"

#include <string>

#include "game/road/collectible_base.h"
#include "game/road/collectible_item_base.h"
#include "game/road/gate_base.h"
#include "platform/engine/collider.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace vowline::game {

void PlayerCollisionDetector::OnTriggerEnter(engine::Collider& other) {
  engine::Object& entered = other.GetObject();
  // Contacts are gathered before any of them is handled; one handled earlier in the same step may
  // have removed this one (the other gate of a passed group), and a removed thing is not met.
  if (!entered.ActiveInHierarchy()) return;
  switch (entered.Layer()) {
    case kCollectibleLayer: {
      CollectibleItemBase* item = entered.GetComponent<CollectibleItemBase>();
      if (!item) return;
      const CollectibleBase* collectible = item->GetCollectible();
      engine::Log::Info("Item Collected -> " + std::to_string(collectible ? collectible->ID() : -1));
      item->Collect();
      OnCollectibleCollected.Raise(*item);
      return;
    }
    case kGateLayer: {
      GateBase* gate = entered.GetComponent<GateBase>();
      if (!gate) return;
      engine::Log::Info("Passed from gate -> " + std::to_string(gate->ID()));
      gate->Pass();
      OnPassedFromGate.Raise(*gate);
      return;
    }
    case kGoodSmellLayer:
      OnSmellPassed.Raise(true);
      return;
    case kBadSmellLayer:
      OnSmellPassed.Raise(false);
      return;
    case kHairChangerLayer:
      OnHairChangerPassed.Raise();
      return;
    default:
      return;
  }
}

}  // namespace vowline::game
