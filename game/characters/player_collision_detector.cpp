#include "game/characters/player_collision_detector.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "game/road/collectible_base.h"
#include "game/road/collectible_item_base.h"
#include "game/road/gate_base.h"
#include "platform/engine/collider.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace vowline::game {

namespace {

// "<prefix><id>", formatted on the stack: these lines are written in the frame of a pick-up or a gate
// pass, which must not allocate.
void LogWithId(std::string_view prefix, int id) {
  char line[64];
  std::memcpy(line, prefix.data(), prefix.size());
  char* end = std::to_chars(line + prefix.size(), line + sizeof line, id).ptr;
  engine::Log::Info(std::string_view(line, static_cast<std::size_t>(end - line)));
}

}  // namespace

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
      LogWithId("Item Collected -> ", collectible ? collectible->ID() : -1);
      item->Collect();
      OnCollectibleCollected.Raise(*item);
      return;
    }
    case kGateLayer: {
      GateBase* gate = entered.GetComponent<GateBase>();
      if (!gate) return;
      LogWithId("Passed from gate -> ", gate->ID());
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
