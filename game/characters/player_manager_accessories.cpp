#include "game/characters/player_manager_accessories.h"

#include <algorithm>

namespace vowline::game {

void AccessoryManager::OpenAccessory(int id, bool isGood, int starCount) {
  const int stars = isGood ? std::max(starCount, 0) : 0;
  const auto it = std::find(_collected.begin(), _collected.end(), id);
  if (it != _collected.end()) {
    _stars[static_cast<std::size_t>(it - _collected.begin())] = stars;
    return;
  }
  _collected.push_back(id);
  _stars.push_back(stars);
}

void AccessoryManager::UpGrade() { ++_gradeSteps; }

void AccessoryManager::DownGrade() {
  // A step down below nothing worn would otherwise have to be paid back by the next step up.
  if (GetTotalStarCount() > 0.0f) --_gradeSteps;
}

float AccessoryManager::GetTotalStarCount() const {
  int total = _gradeSteps;
  for (int s : _stars) total += s;
  return static_cast<float>(std::max(total, 0));
}

}  // namespace vowline::game
