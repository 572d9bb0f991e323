#pragma once
// The items a character wears, as the player manager needs them: what is put on, and the star
// total that the level shows. Items are kept by identifier; putting on an item that is already worn
// replaces its star value. Grade steps move the total up or down, never below zero.

#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"

namespace vowline::game {

class AccessoryManager : public engine::Component {
 public:
  void OpenAccessory(int id, bool isGood, int starCount);
  void UpGrade();
  void DownGrade();

  float GetTotalStarCount() const;
  // Identifiers of the worn items, in the order they were first put on.
  const std::vector<int>& GetCollectedItems() const { return _collected; }

 private:
  std::vector<int> _collected;
  std::vector<int> _stars;  // parallel to _collected; a bad item counts for nothing
  int _gradeSteps = 0;
};

BOOST_DESCRIBE_STRUCT(AccessoryManager, (engine::Component), ())

}  // namespace vowline::game
