#pragma once
// The component on the root of every collectible template: the thing an item spot shows and a
// character picks up. Its identifier says what it is (gold, a girl's item or a man's item) and which
// worn accessory it turns on; the template carries a good and a bad look, which may be one object.
//
// Template shape (a look's MeshRenderer sits on the look object itself, or below it):
//   { "name": "ClassicDress", "components": [
//       { "type": "CollectibleBase", "fields": { "_id": 107, "goodItem": "#Good", "badItem": "#Bad" } } ],
//     "children": [ { "name": "Good", "components": [ { "type": "MeshRenderer", ... } ] },
//                   { "name": "Bad", "active": false, "components": [ ... ] } ] }

#include <boost/describe.hpp>

#include "game/flow/stage_contents.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::engine {
class MeshRenderer;
}

namespace vowline::game {

class ICollectible {
 public:
  virtual ~ICollectible() = default;
  virtual void Initialize(bool isGood) = 0;
};

class CollectibleBase : public engine::Component, public ICollectible {
 public:
  // Editor fields.
  int _id = 0;
  engine::Ref<engine::Object> goodItem;
  engine::Ref<engine::Object> badItem;

  // The look in use, chosen by Initialize.
  engine::Ref<engine::Object> activeItem;

  BOOST_DESCRIBE_CLASS(CollectibleBase, (engine::Component), (_id, goodItem, badItem), (), ())

  int ID() const { return _id; }
  CollectibleTypeBase CollectibleType() const { return CollectibleTypeOf(_id); }
  CollectibleTypeBase GetCollectibleType() const { return CollectibleType(); }

  // Shows the good or the bad look (a single shared look is shown either way) and takes it out of
  // the shadow passes.
  void Initialize(bool isGood) override;

  // Top of the visible look's world bounds: goodItem's mesh while goodItem is active in the scene,
  // otherwise badItem's. Without a mesh to measure it is the item's own height.
  float GetMaxY() const;
  // Of the children of goodItem's parent, only goodItem stays active.
  void DeactiveItems();

 protected:
  void SetShodow();

 private:
  // The look's own MeshRenderer, or the first one below it.
  static engine::MeshRenderer* LookRenderer(const engine::Object& look);
};

// Keeps its looks as the template has them; used where good and bad make no difference (gold).
class GenericCollectible : public CollectibleBase {
 public:
  void Initialize(bool isGood) override;

  BOOST_DESCRIBE_CLASS(GenericCollectible, (CollectibleBase), (), (), ())
};

}  // namespace vowline::game
