#pragma once
// The worn items of a character. Putting an item on switches it on and switches off the other items
// of its slot; the star total is the sum of the stars of the items showing. With the game manager's
// grade system on, the character instead shows one of a row of prepared looks (the children of
// `gradesParent`), stepped up and down.
//
// The items, inactive ones included, are gathered once when the component is created, in hierarchy
// order; items added later are not seen.

#include <vector>

#include <boost/describe.hpp>

#include "game/road/accessory_base.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::game {

class AccessoryManager : public engine::Component {
 public:
  // Editor fields.
  engine::Ref<engine::Object> gradesParent;
  int currentGrade = 0;

  BOOST_DESCRIBE_CLASS(AccessoryManager, (engine::Component), (gradesParent, currentGrade), (), ())

  // Gathered when the component is created.
  std::vector<engine::Ref<AccessoryBase>> accessories;
  std::vector<engine::Ref<engine::Object>> grades;
  // The result buffer of GetCollectedItems.
  std::vector<int> collectedItems;

  // Puts on the first item that answers to the identifier and quality, after closing the items
  // showing in its slot; no such item gives the error line "OpenAccessory Error ID : <id>" and
  // changes nothing.
  void OpenAccessory(int id, bool isGood, int starCount);
  // Sum of the stars of the items active in the scene, defaults included.
  int GetTotalStarCount() const;
  // Identifiers of the items showing, in item order, without defaults or repeats. The same list is
  // returned by every call; read it before the next one.
  const std::vector<int>& GetCollectedItems();

  // One grade look up or down, clamped to the row; then the looks are updated.
  void UpGrade();
  void DownGrade();
  // Shows exactly the grade look of `currentGrade`.
  void UpdateActiveGrade();

 protected:
  void Awake() override;

 private:
  void StepGrade(int step);

  std::vector<AccessoryBase*> _slotItems;  // reused by OpenAccessory
};

}  // namespace vowline::game
