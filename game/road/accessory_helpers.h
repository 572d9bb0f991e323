#pragma once
// Extra objects switched when an item (or a character body) is shown: the disable helper hides
// pieces that the item replaces, the activer helper shows plain pieces for slots that would
// otherwise show nothing. Where both are on one object the disable helper runs first.

#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::game {

class AccessoryDisableHelper : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> disableItemList;

  BOOST_DESCRIBE_CLASS(AccessoryDisableHelper, (engine::Component), (disableItemList), (), ())

  void DisableHelperItems();
};

class AccessoryActiverHelper : public engine::Component {
 public:
  // The pieces to show (the name is shared with the disable helper's list).
  std::vector<engine::Ref<engine::Object>> disableItemList;

  BOOST_DESCRIBE_CLASS(AccessoryActiverHelper, (engine::Component), (disableItemList), (), ())

  // Shows every listed piece whose slot shows nothing.
  void ActiveHelperItems();
  // True when no child of the item's parent, the item included, is active in the scene; an item
  // without a parent is its own slot.
  static bool CheckNeedHelper(const engine::Object& item);
};

// What a shown item or body runs on its own object: the disable helper, then the activer helper.
void RunAccessoryHelpers(const engine::Object& shown);

}  // namespace vowline::game
