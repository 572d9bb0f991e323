#include "game/flow/wedding_manager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "game/flow/level_player_slot.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/spline/spline_path.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_runner.h"
#include "platform/tween/tweens.h"

namespace vowline::game {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// Flowers stand a little above the road so their stems do not sink into the carpet.
constexpr float kFlowerLift = 0.2f;

// Rows of each kind: the first, the step and how far short of the road's end (negative: beyond it).
constexpr float kFlowerFirst = 0.5f, kFlowerStep = 2.0f, kFlowerShort = 1.0f;
constexpr float kChairFirst = 10.5f, kChairStep = 5.0f, kChairShort = 1.0f;
constexpr float kDecorationFirst = 2.5f, kDecorationStep = 17.0f, kDecorationShort = -10.0f;
// Drop tweens that may run at once: a set drops a pair per pause, each for kDropSeconds, and the
// sets of all three kinds may overlap.
constexpr int kDropTweensAhead =
    3 * (2 * static_cast<int>(WeddingManager::kDropSeconds / WeddingManager::kPairInterval + 1.0f) + 2);

// Where the rows run along the road: the first at `first`, then every `step`, while below `limit`.
// Counting steps rather than adding them keeps a long road's last row exactly where it belongs.
template <typename Fn>
void ForEachRow(float first, float step, float limit, Fn&& fn) {
  for (int n = 0;; ++n) {
    const float d = first + step * static_cast<float>(n);
    if (!(d < limit)) return;
    fn(d);
  }
}

std::size_t RowCount(float first, float step, float limit) {
  std::size_t n = 0;
  ForEachRow(first, step, limit, [&](float) { ++n; });
  return n;
}

spline::SplinePath* FirstPath(const std::vector<engine::Ref<StageBase>>& stages) {
  if (stages.empty()) return nullptr;
  const StageBase* first = stages.front().Get();
  return first ? first->RoadSpline() : nullptr;
}

}  // namespace

void WeddingManager::Awake() {
  groups = GatherPlatformGroups(GetObject());
  _drops.reserve(8);
}

void WeddingManager::InitWeddingManager(std::vector<engine::Ref<StageBase>> stages,
                                        engine::Ref<FinishController> finishPiece) {
  weddingStages = std::move(stages);
  finish = finishPiece;
  if (const spline::SplinePath* path = FirstPath(weddingStages)) {
    const spline::SplineSample start = path->Evaluate(0.0);
    engine::Transform& t = GetTransform();
    t.SetPosition(start.position);
    // Facing along the road with the world's up kept up, so the rows stand level beside a slope.
    t.LookAt(start.position + start.forward, kWorldUp);
  } else {
    engine::Log::Warning("WeddingManager: the level has no wedding road; its props are not laid");
  }
  ClearProps();
  PrepareProps();
}

const engine::Asset<engine::Template>& WeddingManager::TemplateOf(PropKind kind) const {
  switch (kind) {
    case kChair:
      return chairTemplate;
    case kDecoration:
      return DecorationsTemplate;
    default:
      return flowerTemplate;
  }
}

std::array<std::size_t, WeddingManager::kPropKinds> WeddingManager::SetSizes(float length) const {
  const std::size_t chairs = chairCount > 0 ? static_cast<std::size_t>(chairCount) : 0;
  return {2 * RowCount(kFlowerFirst, kFlowerStep, length - kFlowerShort),
          2 * chairs * RowCount(kChairFirst, kChairStep, length - kChairShort),
          2 * RowCount(kDecorationFirst, kDecorationStep, length - kDecorationShort)};
}

void WeddingManager::PrepareProps() {
  if (!FirstPath(weddingStages)) return;
  const auto sizes = SetSizes(GetWeddingRoadDisance());
  std::array<std::size_t, kPropKinds> made{};  // where each kind's new props start
  std::size_t total = 0;
  for (std::size_t k = 0; k < kPropKinds; ++k) {
    const engine::Template* source = TemplateOf(static_cast<PropKind>(k)).get();
    auto& hidden = _hidden[k];
    if (_hiddenSource[k] != source) {
      // Props of a template no longer used are of no more use.
      for (const auto& prop : hidden) {
        if (engine::Object* object = prop.Get()) GetWorld().Destroy(*object);
      }
      hidden.clear();
      _hiddenSource[k] = source;
    }
    total += sizes[k];
    if (!source) continue;
    hidden.reserve(sizes[k]);
    made[k] = hidden.size();
    while (hidden.size() < sizes[k]) {
      engine::Object* prop = GetWorld().Instantiate(*source, &GetObject());
      if (!prop) break;  // TakeProp says so when a gate needs it
      hidden.emplace_back(prop);
    }
  }
  // Hidden only once every set is made, each with all its looks on: the scene's lists of renderers
  // and colliders have then held more than the gate passes of a level show at once. Gathering the
  // looks sizes the look scratch too, as the platforms' below do.
  for (std::size_t k = 0; k < kPropKinds; ++k) {
    for (std::size_t i = made[k]; i < _hidden[k].size(); ++i) {
      _looks.clear();
      _hidden[k][i]->GetComponentsInChildren<PlatformAccessoriesType>(_looks, true);
      for (PlatformAccessoriesType* look : _looks) look->OpenAccessory();
    }
  }
  for (std::size_t k = 0; k < kPropKinds; ++k) {
    for (std::size_t i = made[k]; i < _hidden[k].size(); ++i) _hidden[k][i]->SetActive(false);
  }
  SizeLookScratch(groups, _looks);
  activeProps.reserve(total);
  _activeKinds.reserve(total);
  // The tween runner's records for the drops, made now: zero-length moves to where the manager
  // stands, which end on the next frame and leave their records free.
  if (const tween::TweenRunner* runner = GetWorld().GetService<tween::TweenRunner>()) {
    engine::Transform& t = GetTransform();
    for (auto i = static_cast<int>(runner->PoolSize()); i < kDropTweensAhead; ++i)
      tween::Move(t, t.Position(), 0.0f);
  }
}

void WeddingManager::ClearProps() {
  // The props that were dropping in are going.
  _drops.clear();
  for (std::size_t i = 0; i < activeProps.size(); ++i) {
    engine::Object* object = activeProps[i].Get();
    if (!object || object->IsDestroyPending()) continue;
    tween::KillTweensOf(*object, false);
    object->SetActive(false);
    _hidden[_activeKinds[i]].emplace_back(object);
  }
  activeProps.clear();
  _activeKinds.clear();
  for (const auto& group : groups) {
    if (PlatformGroupType* platform = group.Get()) CloseLooksBelow(platform->GetObject(), _looks);
  }
}

float WeddingManager::GetWeddingRoadDisance() const {
  float total = 0.0f;
  for (const auto& stage : weddingStages) {
    if (const spline::SplinePath* path = stage ? stage->RoadSpline() : nullptr)
      total += path->CalculateLength(0.0, 1.0);
  }
  return total;
}

void WeddingManager::OpenPlatformAccessories(GroupType groupType, GameManager::GameTheme doorType,
                                             bool isGood) {
  game::OpenPlatformAccessories(groups, groupType, doorType, isGood, _looks);
}

void WeddingManager::GatePassed(GroupType groupType, GameManager::GameTheme doorType, bool isGood) {
  if (FinishController* piece = finish.Get()) piece->OpenPlatformAccessories(groupType, doorType, isGood);
  OpenPlatformAccessories(groupType, doorType, isGood);
  switch (groupType) {
    case GroupType::Flower:
      CreateFlowers(doorType, isGood);
      break;
    case GroupType::Chair:
      CreateChairs(doorType, isGood);
      break;
    case GroupType::Theme:
      CreateDecorations(doorType, isGood);
      break;
    case GroupType::Cake:
      // The cake stands on a platform; its look is all that changes.
      break;
  }
}

bool WeddingManager::GetRowFrame(RowFrame& frame) const {
  const spline::SplinePath* path = FirstPath(weddingStages);
  if (!path) {
    engine::Log::Warning("WeddingManager: no wedding road to lay props along");
    return false;
  }
  frame.start = path->EvaluatePosition(0.0);
  frame.forward = GetTransform().Forward();
  frame.right = GetTransform().Right();
  frame.length = GetWeddingRoadDisance();
  return true;
}

engine::Object* WeddingManager::TakeProp(PropKind kind) {
  auto& hidden = _hidden[kind];
  while (!hidden.empty()) {
    engine::Object* prop = hidden.back().Get();
    hidden.pop_back();
    if (prop && !prop->IsDestroyPending()) {
      prop->SetActive(true);
      return prop;
    }
  }
  const engine::Template& source = *TemplateOf(kind);
  engine::Object* prop = GetWorld().Instantiate(source, &GetObject());
  if (!prop) engine::Log::Warning("WeddingManager: the prop template " + source.Name() + " made nothing");
  return prop;
}

void WeddingManager::MakeProp(PropKind kind, const glm::vec3& position) {
  engine::Object* prop = TakeProp(kind);
  if (!prop) return;
  prop->GetTransform().SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  activeProps.emplace_back(prop);
  _activeKinds.push_back(kind);
}

void WeddingManager::CreateFlowers(GameManager::GameTheme doorType, bool isGood) {
  RowFrame f;
  if (!flowerTemplate) {
    engine::Log::Warning("WeddingManager: no flowerTemplate; the flowers are not laid");
    return;
  }
  if (!GetRowFrame(f)) return;
  const std::size_t begin = activeProps.size();
  ForEachRow(kFlowerFirst, kFlowerStep, f.length - kFlowerShort, [&](float d) {
    const glm::vec3 along = f.start + d * f.forward + kFlowerLift * kWorldUp;
    MakeProp(kFlower, along - roadWidth * f.right);
    MakeProp(kFlower, along + roadWidth * f.right);
  });
  FinishProps(begin, doorType, isGood);
}

void WeddingManager::CreateChairs(GameManager::GameTheme doorType, bool isGood) {
  RowFrame f;
  if (!chairTemplate) {
    engine::Log::Warning("WeddingManager: no chairTemplate; the chairs are not laid");
    return;
  }
  if (!GetRowFrame(f)) return;
  const std::size_t begin = activeProps.size();
  if (chairCount > 0) {
    ForEachRow(kChairFirst, kChairStep, f.length - kChairShort, [&](float d) {
      const glm::vec3 along = f.start + d * f.forward;
      for (const float side : {1.0f, -1.0f}) {
        for (int k = 0; k < chairCount; ++k) {
          const float out = roadWidth + chairStartDistance + static_cast<float>(k) * chairBetweenDistance;
          MakeProp(kChair, along + side * out * f.right);
        }
      }
    });
  }
  FinishProps(begin, doorType, isGood);
}

void WeddingManager::CreateDecorations(GameManager::GameTheme doorType, bool isGood) {
  RowFrame f;
  if (!DecorationsTemplate) {
    engine::Log::Warning("WeddingManager: no DecorationsTemplate; the decorations are not laid");
    return;
  }
  if (!GetRowFrame(f)) return;
  // Beyond the outermost chair by one more chair's spacing.
  const float out =
      roadWidth + chairStartDistance + chairBetweenDistance * static_cast<float>(chairCount + 1);
  const std::size_t begin = activeProps.size();
  ForEachRow(kDecorationFirst, kDecorationStep, f.length - kDecorationShort, [&](float d) {
    const glm::vec3 along = f.start + d * f.forward;
    MakeProp(kDecoration, along - out * f.right);
    MakeProp(kDecoration, along + out * f.right);
  });
  FinishProps(begin, doorType, isGood);
}

void WeddingManager::FinishProps(std::size_t begin, GameManager::GameTheme doorType, bool isGood) {
  for (std::size_t i = begin; i < activeProps.size(); ++i) {
    if (engine::Object* object = activeProps[i].Get()) SelectLooksBelow(*object, doorType, isGood, _looks);
  }
  if (activeProps.size() > begin) StartDrop(begin, activeProps.size() - begin);
}

void WeddingManager::StartDrop(std::size_t begin, std::size_t count) {
  // Without a character in the scene every prop drops in.
  std::size_t start = 0;
  if (const PlayerSlot* character = GetWorld().FindObjectOfType<PlayerSlot>()) {
    const float characterZ = character->GetTransform().Position().z;
    for (std::size_t i = 0; i < count; ++i) {
      const engine::Object* prop = activeProps[begin + i].Get();
      if (prop && prop->GetTransform().Position().z >= characterZ) {
        start = i;
        break;
      }
    }
  }
  for (std::size_t i = start; i < count; ++i) {
    if (engine::Object* prop = activeProps[begin + i].Get()) prop->SetActive(false);
  }
  Drop drop{begin, count, start, 0.0, 0};
  if (AdvanceDrop(drop)) _drops.push_back(drop);
}

bool WeddingManager::AdvanceDrop(Drop& drop) {
  for (std::size_t i = drop.next; i < drop.count; ++i) {
    engine::Object* prop = activeProps[drop.begin + i].Get();
    if (prop && !prop->IsDestroyPending()) {
      prop->SetActive(true);
      engine::Transform& t = prop->GetTransform();
      const glm::vec3 place = t.Position();
      t.SetPosition(place + kDropHeight * kWorldUp);
      tween::Move(t, place, kDropSeconds).SetEase(tween::Ease::InSine);
    }
    if (i % 2 == 1 && i + 1 < drop.count) {
      // The next pair waits a pause of game time, and at least for the next frame.
      drop.next = i + 1;
      drop.until = engine::Time::time() + static_cast<double>(kPairInterval);
      drop.frame = engine::Time::frameCount();
      return true;
    }
  }
  return false;
}

void WeddingManager::Update() {
  const std::int64_t frame = engine::Time::frameCount();
  const double now = engine::Time::time();
  std::erase_if(_drops, [&](Drop& drop) {
    if (drop.frame >= frame || now < drop.until) return false;
    return !AdvanceDrop(drop);
  });
}

void WeddingManager::OnDisable() {
  // As a routine would, the drops end with a manager that is switched off.
  _drops.clear();
}

}  // namespace vowline::game
