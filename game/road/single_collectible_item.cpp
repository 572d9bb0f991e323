/*
 * Fills an item spot with a copy of a collectible template. Create first settles whether the spot
 * gives a game item or one for a girl or a man, has GetID turn that into an identifier, and looks
 * up and instantiates the matching template. It then places the copy and passes its height and
 * star colour to the effect zone. The previous copy is hidden before any lookup, so an early
 * return leaves the spot without an item.
 */
#include "game/road/single_collectible_item.h"

#include <memory>
#include <string>

#include "game/flow/collectible_save_handler.h"
#include "game/flow/game_manager.h"
#include "game/road/collectible_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/template.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace vowline::game {

void SingleCollectibleItem::Create(const glm::vec3& forwardOfStage, CollectibleTypeBase type) {
  if (CollectibleBase* previous = _collectible.Get()) previous->GetObject().SetActive(false);
  _collectible.Reset();

  // GetID and GetEffectColor go by isAccessory, so the flag and the type must agree before either
  // is called. Clearing the flag lasts: a later Create for a character still gives this spot's
  // game item.
  if (!isAccessory) {
    if (CollectibleEffectZone* zone = effectZone.Get()) zone->CloseStars();
    type = CollectibleTypeBase::Game;
  } else if (type == CollectibleTypeBase::Game) {
    isAccessory = false;
  }
  // Comes after the check above so that the grade system has the last word, whatever type was
  // passed in.
  if (const GameManager* game = GameManager::Instance(); game && game->isGradeSystem) {
    isAccessory = false;
    type = CollectibleTypeBase::Game;
  }

  // Whoever failed (the catalogue, the table, the loader) has already said why; the spot stays empty.
  const int id = GetID(type);
  if (id < 0) return;
  const std::shared_ptr<const engine::Template> source = CollectibleSaveHandler::FindCollectible(id, type);
  if (!source) return;

  engine::World& world = GetWorld();
  engine::Object* copy = world.Instantiate(*source);
  if (!copy) return;
  CollectibleBase* collectible = copy->GetComponent<CollectibleBase>();
  if (!collectible) {
    engine::Log::Error("Collectible template " + source->Name() + " has no CollectibleBase at its root");
    // The copy is already in the world, so it has to be removed here or it would stay behind as a
    // stray object.
    world.DestroyImmediate(*copy);
    return;
  }
  engine::Transform& item = copy->GetTransform();
  item.SetPositionAndRotation(GetTransform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::Object* container = collectibleContainer.Get();
  // Without a container the copy hangs directly under the spot.
  item.SetParent(container ? &container->GetTransform() : &GetTransform(), true);
  // Set again after parenting, so the item ends up aligned with its parent's axes.
  item.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  copy->SetActive(true);
  _collectible = collectible;

  collectible->Initialize(isGood);

  if (CollectibleEffectZone* zone = effectZone.Get()) {
    zone->SetEffectColor(GetEffectColor());
    zone->SetStarCount(starCount);
    zone->SetStarsHeight(collectible->GetMaxY());
  }

  // The target lies one forward vector ahead: a spot at (2, 0, 5) with forward (0, 0, 1) looks at
  // (2, 0, 6).
  engine::Transform& spot = GetTransform();
  spot.LookAt(spot.Position() + forwardOfStage);
}

int SingleCollectibleItem::GetID(CollectibleTypeBase type) const {
  // The enum's number is itself the identifier, so changing the numbering changes which item is
  // looked up.
  if (!isAccessory) return static_cast<int>(gameCollectibleTypes);
  CollectibleManager* catalogue = CollectibleManager::Instance(GetWorld());
  if (!catalogue) {
    engine::Log::Error("SingleCollectibleItem on " + GetObject().Path() +
                       ": no CollectibleManager in the world");
    return -1;
  }
  if (type == CollectibleTypeBase::Man) return catalogue->GetManID(ConvertManRetantionType(), starCount);
  // Any type but Man lands here; Create never arrives with Game, because it clears isAccessory for
  // that type.
  return catalogue->GetGirlID(ConvertGirlRetantionType(), starCount);
}

engine::Color SingleCollectibleItem::GetEffectColor() const {
  if (!isAccessory) return threeStarEffectColor;
  switch (starCount) {
    case 1:
      return oneStarEffectColor;
    case 2:
      return twoStarEffectColor;
    case 3:
      return threeStarEffectColor;
    default:
      return engine::Color::Black();
  }
}

// Accessories is also the fallback, so a value outside the enum still yields a category.
GirlCollectibleData::GirlCollectibleType SingleCollectibleItem::ConvertGirlRetantionType() const {
  using Category = GirlCollectibleData::GirlCollectibleType;
  switch (girlCollectibleType) {
    case GirlRetantionTypes::Bouquet:
      return Category::Bouquet;
    case GirlRetantionTypes::Dress:
      return Category::Dress;
    case GirlRetantionTypes::Hair:
      return Category::Hair;
    case GirlRetantionTypes::Shoes:
      return Category::Shoes;
    case GirlRetantionTypes::Veil:
      return Category::Veil;
    default:
      return Category::Accessories;
  }
}

// Matches by name, so the two enums need not share numbers; Hair also covers unknown values.
ManCollectibleData::ManCollectibleType SingleCollectibleItem::ConvertManRetantionType() const {
  using Category = ManCollectibleData::ManCollectibleType;
  switch (manCollectibleType) {
    case ManRetantionTypes::Jacket:
      return Category::Jacket;
    case ManRetantionTypes::Pants:
      return Category::Pants;
    case ManRetantionTypes::Shirt:
      return Category::Shirt;
    case ManRetantionTypes::Shoes:
      return Category::Shoes;
    default:
      return Category::Hair;
  }
}

}  // namespace vowline::game
