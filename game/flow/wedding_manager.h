#pragma once
// Dresses the wedding road. Each gate the man passes offers a decoration kind in one theme and
// quality; the wedding manager switches the matching looks on the finish piece's platforms and on
// its own, and for flowers, chairs and theme decorations lays rows of props beside the wedding
// road, which drop into place in pairs. One per game scene, re-initialised for every level.
//
// The rows run straight from the start of the wedding road along the direction the road starts
// in, whatever its curves, over the road's total length: flowers every 2 units from 0.5 on both
// edges, chair rows every 5 units from 10.5 on both sides, and a theme decoration every 17 units
// from 2.5 beyond the chairs.
//
// The props are made ahead: every level build tops up one set of each kind for its wedding road, kept
// hidden below the manager, and a new level takes the props back rather than destroying them, so a
// gate pass only places, dresses and drops props. A second gate of a kind in one level makes the
// extra set there and then.
//
// Template shape (the platforms below it are gathered when it is made):
//   { "name": "WeddingManager", "components": [ { "type": "WeddingManager", "fields": {
//       "flowerTemplate": "@Templates/Wedding/Flower", "chairTemplate": "@Templates/Wedding/Chair",
//       "DecorationsTemplate": "@Templates/Wedding/Decoration" } } ],
//     "children": [ { "name": "CakePlatform", "components": [ PlatformGroupType ], ... } ] }

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/flow/finish_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/platform_accessories.h"
#include "game/flow/stage_base.h"
#include "game/flow/stage_contents.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"

namespace vowline::game {

class WeddingManager : public engine::Component {
 public:
  // How far a prop falls into place, and how long it takes.
  static constexpr float kDropHeight = 2.5f;
  static constexpr float kDropSeconds = 0.3f;
  // The pause between two pairs of falling props.
  static constexpr float kPairInterval = 0.025f;

  // Editor fields.
  engine::Asset<engine::Template> flowerTemplate;
  engine::Asset<engine::Template> chairTemplate;
  engine::Asset<engine::Template> DecorationsTemplate;
  // Lateral distance from the road's centre line to the flower rows.
  float roadWidth = 3.5f;
  // Extra lateral distance from the flower rows to the first chair.
  float chairStartDistance = 2.0f;
  // Chairs per row on each side.
  int chairCount = 4;
  float chairBetweenDistance = 1.5f;

  BOOST_DESCRIBE_CLASS(WeddingManager, (engine::Component),
                       (flowerTemplate, chairTemplate, DecorationsTemplate, roadWidth, chairStartDistance,
                        chairCount, chairBetweenDistance),
                       (), ())

  // The current level's finish piece and wedding road, given by InitWeddingManager.
  engine::Ref<FinishController> finish;
  std::vector<engine::Ref<StageBase>> weddingStages;
  // Every platform below the manager, inactive ones included, gathered when it is made.
  std::vector<engine::Ref<PlatformGroupType>> groups;
  // Every prop laid for the current level.
  std::vector<engine::Ref<engine::Object>> activeProps;

  // Takes the new level's wedding road and finish piece, stands at the road's start facing along
  // it, and removes what the previous level left.
  void InitWeddingManager(std::vector<engine::Ref<StageBase>> stages,
                          engine::Ref<FinishController> finishPiece);
  // A gate the man passed: the platforms take its looks, and flowers, chairs and theme decorations
  // add props. Nothing made for earlier gates of the level is removed.
  void GatePassed(GroupType groupType, GameManager::GameTheme doorType, bool isGood);
  // Takes every prop back (hidden, kept for the next level) and switches off every look below the
  // manager's platforms.
  void ClearProps();
  // The total length of the wedding road.
  float GetWeddingRoadDisance() const;
  void OpenPlatformAccessories(GroupType groupType, GameManager::GameTheme doorType, bool isGood);

  // The rows of props, each with the looks of (doorType, isGood).
  void CreateFlowers(GameManager::GameTheme doorType, bool isGood);
  void CreateChairs(GameManager::GameTheme doorType, bool isGood);
  void CreateDecorations(GameManager::GameTheme doorType, bool isGood);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  enum PropKind : std::uint8_t { kFlower, kChair, kDecoration, kPropKinds };
  // One set of props dropping in: `count` props of activeProps from `begin`, the next to drop at
  // `next` (counted within the set) once the game time reaches `until` after frame `frame`.
  struct Drop {
    std::size_t begin = 0;
    std::size_t count = 0;
    std::size_t next = 0;
    double until = 0.0;
    std::int64_t frame = 0;
  };
  struct RowFrame {
    glm::vec3 start{0.0f};    // S: the wedding road's start
    glm::vec3 forward{0.0f};  // F
    glm::vec3 right{0.0f};    // R
    float length = 0.0f;      // L: the wedding road's total length
  };
  // False (logged) while there is no wedding road to lay rows along.
  bool GetRowFrame(RowFrame& frame) const;
  const engine::Asset<engine::Template>& TemplateOf(PropKind kind) const;
  // How many props of each kind one gate lays along a wedding road of length `length`.
  std::array<std::size_t, kPropKinds> SetSizes(float length) const;
  // Tops the hidden props up to one set of each kind for the current wedding road.
  void PrepareProps();
  // A new shown prop of `kind`: a hidden one when there is one, otherwise a new copy; null (logged)
  // when the template yields nothing.
  engine::Object* TakeProp(PropKind kind);
  // One prop of `kind` at `position` with no rotation, joining activeProps.
  void MakeProp(PropKind kind, const glm::vec3& position);
  // The props laid from `begin` on take their looks and drop in.
  void FinishProps(std::size_t begin, GameManager::GameTheme doorType, bool isGood);
  // Every look at `root` or below, inactive ones included, off; then those of (doorType, isGood) on.

  // Props from the first one level with or beyond a character drop in by pairs; those before it
  // are already behind the character and stay where they stand.
  void StartDrop(std::size_t begin, std::size_t count);
  // Drops the next pair; false once the set has all dropped in.
  bool AdvanceDrop(Drop& drop);

  std::array<std::vector<engine::Ref<engine::Object>>, kPropKinds> _hidden;
  std::array<const engine::Template*, kPropKinds> _hiddenSource{};
  std::vector<PropKind> _activeKinds;  // the kind of each of activeProps
  std::vector<Drop> _drops;
  std::vector<PlatformAccessoriesType*> _looks;  // scratch, sized ahead
};

}  // namespace vowline::game
