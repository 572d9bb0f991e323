#pragma once
// What a road piece and the level system ask of the things placed on the roads. Collectible items,
// gates and gate groups live in the road module, above this one; they implement these interfaces
// on their components, so the flow can set them up and hear of them without knowing their classes.

#include <cstdint>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include "game/flow/game_manager.h"

namespace vowline::game {

// Whose road a piece is laid for; items on it give that side's looks.
enum class CollectibleTypeBase : std::int32_t { Game = 0, Girl = 1, Man = 2 };
BOOST_DESCRIBE_ENUM(CollectibleTypeBase, Game, Girl, Man)

// The identifier spaces: 0 to 98 are game items (gold), 99 to 198 the girl's, the rest the man's.
inline constexpr int kFirstGirlCollectibleId = 99;
inline constexpr int kFirstManCollectibleId = 199;
constexpr CollectibleTypeBase CollectibleTypeOf(int id) {
  if (id >= 0 && id < kFirstGirlCollectibleId) return CollectibleTypeBase::Game;
  if (id >= kFirstGirlCollectibleId && id < kFirstManCollectibleId) return CollectibleTypeBase::Girl;
  return CollectibleTypeBase::Man;
}

// The decoration kind a gate group offers for the wedding.
enum class GroupType : std::int32_t { Flower = 0, Cake = 1, Chair = 2, Theme = 3 };
BOOST_DESCRIBE_ENUM(GroupType, Flower, Cake, Chair, Theme)

class ICollectibleItem {
 public:
  virtual ~ICollectibleItem() = default;
  virtual void Create(const glm::vec3& forwardOfStage, CollectibleTypeBase type) = 0;
  virtual void Activate() = 0;
  virtual void Collect() = 0;
  virtual void Deactivate() = 0;
};

class IGateGroup {
 public:
  virtual ~IGateGroup() = default;
  virtual void Create() = 0;
};

// A gate as its group sets it up and as the rest of the game reads a passed one.
class IGate {
 public:
  virtual ~IGate() = default;
  virtual void Initialize(GroupType groupType, GameManager::GameTheme doorType) = 0;
  virtual void Pass() = 0;

  virtual int ID() const = 0;
  virtual bool IsGood() const = 0;
  virtual GameManager::GameTheme GetGateType() const = 0;
  virtual GroupType GetGroupType() const = 0;
};

}  // namespace vowline::game
