/*
 * Switches decoration looks on and off by gathering them below a root and toggling the objects
 * that carry them. A choice first closes what it gathered and then opens the matches, so no look
 * of the previous theme stays on. The caller's scratch list holds the gathered looks only during a
 * call and is handed back empty.
 */
#include "game/flow/platform_accessories.h"

namespace vowline::game {
namespace {

void GatherLooksBelow(engine::Object& root, LookScratch& scratch) {
  scratch.clear();
  root.GetComponentsInChildren<PlatformAccessoriesType>(scratch, true);
}

}  // namespace

void PlatformAccessoriesType::OpenAccessory() { GetObject().SetActive(true); }

void PlatformAccessoriesType::CloseAccessory() { GetObject().SetActive(false); }

void SelectLooksBelow(engine::Object& root, GameManager::GameTheme doorType, bool isGood,
                      LookScratch& scratch) {
  // Gathered once up front: switching a look off hides the looks nested in it from an active-only
  // search, and they still have to be matched.
  GatherLooksBelow(root, scratch);
  for (PlatformAccessoriesType* look : scratch) look->CloseAccessory();
  for (PlatformAccessoriesType* look : scratch) {
    // Both values must match: for Classic and good, a Classic look with isGood false stays closed.
    if (look->gateType == doorType && look->isGood == isGood) look->OpenAccessory();
  }
  scratch.clear();
}

void CloseLooksBelow(engine::Object& root, LookScratch& scratch) {
  GatherLooksBelow(root, scratch);
  for (PlatformAccessoriesType* look : scratch) look->CloseAccessory();
  scratch.clear();
}

void SizeLookScratch(const std::vector<engine::Ref<PlatformGroupType>>& groups, LookScratch& scratch) {
  for (const auto& group : groups) {
    if (group) GatherLooksBelow(group->GetObject(), scratch);
  }
  // Clearing a vector keeps its capacity, and each gathering starts from empty, so the room left
  // fits the largest group, not the sum.
  scratch.clear();
}

std::vector<engine::Ref<PlatformGroupType>> GatherPlatformGroups(engine::Object& root) {
  std::vector<PlatformGroupType*> found;
  root.GetComponentsInChildren<PlatformGroupType>(found, true);
  return {found.begin(), found.end()};
}

void OpenPlatformAccessories(const std::vector<engine::Ref<PlatformGroupType>>& groups, GroupType groupType,
                             GameManager::GameTheme doorType, bool isGood, LookScratch& scratch) {
  for (const auto& group : groups) {
    PlatformGroupType* platform = group.Get();
    if (!platform || platform->groupType != groupType) continue;
    SelectLooksBelow(platform->GetObject(), doorType, isGood, scratch);
    // A second platform of the same kind keeps its looks.
    return;
  }
}

}  // namespace vowline::game
