#include "game/flow/platform_accessories.h"

namespace vowline::game {
namespace {

std::vector<PlatformAccessoriesType*> LooksBelow(engine::Object& root) {
  std::vector<PlatformAccessoriesType*> looks;
  root.GetComponentsInChildren<PlatformAccessoriesType>(looks, true);
  return looks;
}

}  // namespace

void PlatformAccessoriesType::OpenAccessory() { GetObject().SetActive(true); }

void PlatformAccessoriesType::CloseAccessory() { GetObject().SetActive(false); }

void SelectLooksBelow(engine::Object& root, GameManager::GameTheme doorType, bool isGood) {
  // Gathered once up front: switching a look off hides the looks nested in it from an active-only
  // search, and they still have to be matched.
  const std::vector<PlatformAccessoriesType*> looks = LooksBelow(root);
  for (PlatformAccessoriesType* look : looks) look->CloseAccessory();
  for (PlatformAccessoriesType* look : looks) {
    if (look->gateType == doorType && look->isGood == isGood) look->OpenAccessory();
  }
}

void CloseLooksBelow(engine::Object& root) {
  for (PlatformAccessoriesType* look : LooksBelow(root)) look->CloseAccessory();
}

std::vector<engine::Ref<PlatformGroupType>> GatherPlatformGroups(engine::Object& root) {
  std::vector<PlatformGroupType*> found;
  root.GetComponentsInChildren<PlatformGroupType>(found, true);
  return {found.begin(), found.end()};
}

void OpenPlatformAccessories(const std::vector<engine::Ref<PlatformGroupType>>& groups, GroupType groupType,
                             GameManager::GameTheme doorType, bool isGood) {
  for (const auto& group : groups) {
    PlatformGroupType* platform = group.Get();
    if (!platform || platform->groupType != groupType) continue;
    SelectLooksBelow(platform->GetObject(), doorType, isGood);
    return;
  }
}

}  // namespace vowline::game
