#include "game/flow/wedding_manager.h"

#include <cstddef>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "game/flow/level_player_slot.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/spline/spline_path.h"
#include "platform/tween/ease.h"
#include "platform/tween/tweens.h"

namespace vowline::game {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// Flowers stand a little above the road so their stems do not sink into the carpet.
constexpr float kFlowerLift = 0.2f;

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

spline::SplinePath* FirstPath(const std::vector<engine::Ref<StageBase>>& stages) {
  if (stages.empty()) return nullptr;
  const StageBase* first = stages.front().Get();
  return first ? first->RoadSpline() : nullptr;
}

}  // namespace

void WeddingManager::Awake() { groups = GatherPlatformGroups(GetObject()); }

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
}

void WeddingManager::ClearProps() {
  // Every routine here drops props in; the props it would drop are going.
  StopAllRoutines();
  for (const auto& prop : activeProps) {
    if (engine::Object* object = prop.Get()) GetWorld().Destroy(*object);
  }
  activeProps.clear();
  for (const auto& group : groups) {
    if (PlatformGroupType* platform = group.Get()) CloseLooksBelow(platform->GetObject());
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
  game::OpenPlatformAccessories(groups, groupType, doorType, isGood);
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

void WeddingManager::MakeProp(const engine::Template& source, const glm::vec3& position,
                              std::vector<engine::Ref<engine::Object>>& made) {
  engine::Object* prop = GetWorld().Instantiate(source, &GetObject());
  if (!prop) {
    engine::Log::Warning("WeddingManager: the prop template " + source.Name() + " made nothing");
    return;
  }
  prop->GetTransform().SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  made.emplace_back(prop);
}

void WeddingManager::CreateFlowers(GameManager::GameTheme doorType, bool isGood) {
  RowFrame f;
  if (!flowerTemplate) {
    engine::Log::Warning("WeddingManager: no flowerTemplate; the flowers are not laid");
    return;
  }
  if (!GetRowFrame(f)) return;
  std::vector<engine::Ref<engine::Object>> made;
  ForEachRow(0.5f, 2.0f, f.length - 1.0f, [&](float d) {
    const glm::vec3 along = f.start + d * f.forward + kFlowerLift * kWorldUp;
    MakeProp(*flowerTemplate, along - roadWidth * f.right, made);
    MakeProp(*flowerTemplate, along + roadWidth * f.right, made);
  });
  FinishProps(std::move(made), doorType, isGood);
}

void WeddingManager::CreateChairs(GameManager::GameTheme doorType, bool isGood) {
  RowFrame f;
  if (!chairTemplate) {
    engine::Log::Warning("WeddingManager: no chairTemplate; the chairs are not laid");
    return;
  }
  if (!GetRowFrame(f)) return;
  std::vector<engine::Ref<engine::Object>> made;
  if (chairCount > 0) {
    ForEachRow(10.5f, 5.0f, f.length - 1.0f, [&](float d) {
      const glm::vec3 along = f.start + d * f.forward;
      for (const float side : {1.0f, -1.0f}) {
        for (int k = 0; k < chairCount; ++k) {
          const float out = roadWidth + chairStartDistance + static_cast<float>(k) * chairBetweenDistance;
          MakeProp(*chairTemplate, along + side * out * f.right, made);
        }
      }
    });
  }
  FinishProps(std::move(made), doorType, isGood);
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
  std::vector<engine::Ref<engine::Object>> made;
  ForEachRow(2.5f, 17.0f, f.length + 10.0f, [&](float d) {
    const glm::vec3 along = f.start + d * f.forward;
    MakeProp(*DecorationsTemplate, along - out * f.right, made);
    MakeProp(*DecorationsTemplate, along + out * f.right, made);
  });
  FinishProps(std::move(made), doorType, isGood);
}

void WeddingManager::FinishProps(std::vector<engine::Ref<engine::Object>> made,
                                 GameManager::GameTheme doorType, bool isGood) {
  for (const auto& prop : made) {
    if (engine::Object* object = prop.Get()) SelectLooksBelow(*object, doorType, isGood);
  }
  activeProps.insert(activeProps.end(), made.begin(), made.end());
  if (!made.empty()) StartRoutine(OpeningEffect(std::move(made)));
}

engine::Routine WeddingManager::OpeningEffect(std::vector<engine::Ref<engine::Object>> props) {
  // Without a character in the scene every prop drops in.
  std::size_t start = 0;
  if (const PlayerSlot* character = GetWorld().FindObjectOfType<PlayerSlot>()) {
    const float characterZ = character->GetTransform().Position().z;
    for (std::size_t i = 0; i < props.size(); ++i) {
      const engine::Object* prop = props[i].Get();
      if (prop && prop->GetTransform().Position().z >= characterZ) {
        start = i;
        break;
      }
    }
  }
  for (std::size_t i = start; i < props.size(); ++i) {
    if (engine::Object* prop = props[i].Get()) prop->SetActive(false);
  }
  for (std::size_t i = start; i < props.size(); ++i) {
    engine::Object* prop = props[i].Get();
    if (prop && !prop->IsDestroyPending()) {
      prop->SetActive(true);
      engine::Transform& t = prop->GetTransform();
      const glm::vec3 place = t.Position();
      t.SetPosition(place + kDropHeight * kWorldUp);
      tween::Move(t, place, kDropSeconds).SetEase(tween::Ease::InSine);
    }
    if (i % 2 == 1 && i + 1 < props.size()) co_await engine::WaitSeconds{kPairInterval};
  }
}

}  // namespace vowline::game
