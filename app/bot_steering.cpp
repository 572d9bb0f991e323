#include "app/bot_steering.h"

#include <limits>

#include <glm/glm.hpp>

#include "game/characters/player_controller.h"
#include "game/road/gate_base.h"
#include "game/road/single_collectible_item.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace vowline::app {
namespace {

// How far ahead the bot looks, in road units: about three seconds of walking.
constexpr float kLookAhead = 12.0f;
// A gold spot counts for this much more distance than a wearable, so the bot prefers clothes.
constexpr float kGoldPenalty = 6.0f;
// How far to the side of an unwanted item the bot passes.
constexpr float kSideStep = 1.6f;

struct Candidate {
  float score = std::numeric_limits<float>::max();
  float lateral = 0.0f;
};

void Consider(Candidate& best, const engine::Transform& root, const glm::vec3& at, float penalty) {
  const glm::vec3 d = at - root.Position();
  const float ahead = glm::dot(d, root.Forward());
  if (ahead < 0.3f || ahead > kLookAhead) return;
  const float score = ahead + penalty;
  if (score < best.score) best = {score, glm::dot(d, root.Right())};
}

// What the world's FindObjectsOfType would give now: the object active in the scene, neither it nor
// the component on its way out.
template <typename T>
const T* Live(const engine::Ref<T>& ref) {
  const T* t = ref.Get();
  if (!t || t->IsDestroyPending()) return nullptr;
  const engine::Object& o = t->GetObject();
  return o.IsDestroyPending() || !o.ActiveInHierarchy() ? nullptr : t;
}

}  // namespace

void BotSteering::Refresh(const engine::World& world) {
  if (_foundIn == &world && _foundAt == world.ComponentsAttached()) return;
  _foundIn = &world;
  _foundAt = world.ComponentsAttached();
  _itemsScratch.clear();
  world.FindObjectsOfType(_itemsScratch, true);
  _items.assign(_itemsScratch.begin(), _itemsScratch.end());
  _gatesScratch.clear();
  world.FindObjectsOfType(_gatesScratch, true);
  _gates.assign(_gatesScratch.begin(), _gatesScratch.end());
}

std::optional<float> BotSteering::Target(const engine::World& world, const game::PlayerController& runner) {
  const engine::Transform& root = runner.GetTransform();
  const bool wantGood = _style == BotStyle::Good;
  Candidate best;

  Refresh(world);
  for (const auto& ref : _items) {
    const game::SingleCollectibleItem* item = Live(ref);
    if (!item) continue;
    if (!item->isAccessory) {
      if (wantGood) Consider(best, root, item->GetTransform().Position(), kGoldPenalty);
      continue;
    }
    if (item->isGood == wantGood) Consider(best, root, item->GetTransform().Position(), 0.0f);
  }
  for (const auto& ref : _gates) {
    const game::GateBase* gate = Live(ref);
    if (!gate || gate->IsGood() != wantGood) continue;
    Consider(best, root, gate->GetTransform().Position(), 0.0f);
  }
  if (best.score != std::numeric_limits<float>::max()) return best.lateral;
  // Nothing wanted ahead: step aside from the nearest wearable the style does not want.
  Candidate avoid;
  for (const auto& ref : _items) {
    const game::SingleCollectibleItem* item = Live(ref);
    if (item && item->isAccessory && item->isGood != wantGood)
      Consider(avoid, root, item->GetTransform().Position(), 0.0f);
  }
  if (avoid.score == std::numeric_limits<float>::max()) return std::nullopt;
  return avoid.lateral > 0.0f ? avoid.lateral - kSideStep : avoid.lateral + kSideStep;
}

}  // namespace vowline::app
