/*
 * Keeps the list of a character's items and answers from it which are worn and what they are
 * worth. Awake gathers the items and must run before any other call. What is worn is not recorded
 * separately: the star total and the collected list are read from the objects active in the scene,
 * so switching an object elsewhere changes both.
 */
#include "game/road/accessory_manager.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "game/flow/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace vowline::game {

void AccessoryManager::Awake() {
  std::vector<AccessoryBase*> found;
  GetObject().GetComponentsInChildren<AccessoryBase>(found, true);
  accessories.assign(found.begin(), found.end());
  grades.clear();
  if (const engine::Object* parent = gradesParent.Get()) {
    for (engine::Transform* child : parent->GetTransform().Children())
      grades.emplace_back(&child->GetObject());
  }
  // Sized once, so putting items on and listing them during play does not allocate.
  collectedItems.reserve(accessories.size());
  _slotItems.reserve(accessories.size());

  const GameManager* game = GameManager::Instance();
  // With grades in use the slots themselves go off, which hides their items whatever each item's
  // own switch says; such items then count for neither the stars nor the collected list.
  if (game && game->isGradeSystem) {
    for (const engine::Ref<AccessoryBase>& item : accessories) {
      if (engine::Object* slot = item->GetObject().Parent()) slot->SetActive(false);
    }
    UpdateActiveGrade();
  }
}

void AccessoryManager::OpenAccessory(int id, bool isGood, int starCount) {
  AccessoryBase* item = nullptr;
  // The first match in hierarchy order wins, so a duplicate further down is never put on.
  for (const engine::Ref<AccessoryBase>& candidate : accessories) {
    AccessoryBase* accessory = candidate.Get();
    if (accessory && accessory->CheckAccessoryID(id, isGood)) {
      item = accessory;
      break;
    }
  }
  if (!item) {
    engine::Log::Error("OpenAccessory Error ID : " + std::to_string(id));
    return;
  }
  if (const engine::Object* slot = item->GetObject().Parent()) {
    _slotItems.clear();
    // Only the showing items are asked for. If the requested item is already on it is among them,
    // and is closed here and opened again below with the new stars; opening it before this loop
    // would end with it hidden.
    slot->GetComponentsInChildren<AccessoryBase>(_slotItems, false);
    for (AccessoryBase* showing : _slotItems) showing->CloseAccessory();
  }
  item->OpenAccessory(starCount);
}

int AccessoryManager::GetTotalStarCount() const {
  int total = 0;
  for (const engine::Ref<AccessoryBase>& item : accessories) {
    const AccessoryBase* accessory = item.Get();
    if (accessory && accessory->GetObject().ActiveInHierarchy()) total += accessory->currentStarCount;
  }
  return total;
}

const std::vector<int>& AccessoryManager::GetCollectedItems() {
  collectedItems.clear();
  for (const engine::Ref<AccessoryBase>& item : accessories) {
    const AccessoryBase* accessory = item.Get();
    if (!accessory || !accessory->GetObject().ActiveInHierarchy() || accessory->IsDefault()) continue;
    const int id = accessory->GetAccessoryID();
    // Several showing items may share an identifier; it is listed once, while GetTotalStarCount
    // adds the stars of each of them.
    if (std::find(collectedItems.begin(), collectedItems.end(), id) == collectedItems.end()) {
      collectedItems.push_back(id);
    }
  }
  return collectedItems;
}

void AccessoryManager::UpGrade() { StepGrade(1); }

void AccessoryManager::DownGrade() { StepGrade(-1); }

void AccessoryManager::StepGrade(int step) {
  const int last = static_cast<int>(grades.size()) - 1;
  // With three looks the last index is 2: a step up from 2 stays at 2, a step down from 0 stays at
  // 0. An empty row is handled apart because std::clamp needs an upper bound no lower than the
  // lower one.
  currentGrade = last < 0 ? 0 : std::clamp(currentGrade + step, 0, last);
  UpdateActiveGrade();
}

void AccessoryManager::UpdateActiveGrade() {
  for (std::size_t i = 0; i < grades.size(); ++i) {
    if (engine::Object* grade = grades[i].Get()) grade->SetActive(static_cast<int>(i) == currentGrade);
  }
}

}  // namespace vowline::game
