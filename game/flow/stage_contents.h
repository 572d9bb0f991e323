#pragma once
// What a road piece asks of the things placed on it. Collectible items and gate groups live in the
// road module, above this one; they implement these interfaces on their components, so a piece can
// set them up without knowing their classes.

#include <cstdint>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

namespace vowline::game {

// Whose road a piece is laid for; items on it give that side's looks.
enum class CollectibleTypeBase : std::int32_t { Game = 0, Girl = 1, Man = 2 };
BOOST_DESCRIBE_ENUM(CollectibleTypeBase, Game, Girl, Man)

class ICollectibleItem {
 public:
  virtual ~ICollectibleItem() = default;
  virtual void Create(const glm::vec3& forwardOfStage, CollectibleTypeBase type) = 0;
};

class IGateGroup {
 public:
  virtual ~IGateGroup() = default;
  virtual void Create() = 0;
};

}  // namespace vowline::game
