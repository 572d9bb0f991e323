#pragma once
// An item spot on a road: where a character picks up a piece of clothing, a hairstyle, an accessory,
// a bouquet or gold. The level builds each spot once its road's owner is known (Create); the
// character's collision detector collects it when the body enters the spot's trigger, which lies on
// the spot's own object on the collectible layer (physics layer 7).
//
// Collecting plays the effect zone's collect effect, reports the spot through OnItemCollected and
// hides the item copy; the character's manager then reads the copy (GetCollectible) and the spot.

#include <boost/describe.hpp>

#include "game/flow/stage_contents.h"
#include "game/road/collectible_base.h"
#include "game/road/collectible_effect_zone.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::game {

class CollectibleItemBase : public engine::Component, public ICollectibleItem {
 public:
  // Editor fields.
  bool isGood = true;
  // False makes the spot give gold.
  bool isAccessory = true;
  float value = 20.0f;
  // Parent of the item copy; hidden once the item is collected.
  engine::Ref<engine::Object> collectibleContainer;
  engine::Ref<CollectibleEffectZone> effectZone;
  engine::Color oneStarEffectColor = engine::Color::White();
  engine::Color twoStarEffectColor = engine::Color::White();
  engine::Color threeStarEffectColor = engine::Color::White();

  engine::Event<ICollectibleItem&> OnItemCollected;

  BOOST_DESCRIBE_CLASS(CollectibleItemBase, (engine::Component),
                       (isGood, isAccessory, value, collectibleContainer, effectZone, oneStarEffectColor,
                        twoStarEffectColor, threeStarEffectColor),
                       (), ())

  bool IsGood() const { return isGood; }
  float Value() const { return value; }

  // The item copy on the spot; null before Create or when the spot could not be filled.
  virtual CollectibleBase* GetCollectible() = 0;

  void Create(const glm::vec3& forwardOfStage, CollectibleTypeBase type) override = 0;
  void Activate() override {}
  void Collect() override;
  void Deactivate() override;
  virtual void TriggerOnItemCollected(ICollectibleItem& item);
};

}  // namespace vowline::game
