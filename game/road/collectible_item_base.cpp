/*
 * Runs a spot's collection; an unset effect zone or container is skipped.
 */
#include "game/road/collectible_item_base.h"

namespace vowline::game {

void CollectibleItemBase::Collect() {
  if (CollectibleEffectZone* zone = effectZone.Get()) zone->Collect();
  // Raised before Deactivate, so the event precedes the hiding of the container.
  TriggerOnItemCollected(*this);
  Deactivate();
}

void CollectibleItemBase::Deactivate() {
  if (engine::Object* container = collectibleContainer.Get()) container->SetActive(false);
}

void CollectibleItemBase::TriggerOnItemCollected(ICollectibleItem& item) { OnItemCollected.Raise(item); }

}  // namespace vowline::game
