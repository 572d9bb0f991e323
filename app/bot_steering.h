#pragma once
// Where the autoplay bot wants its runner to be: the lateral offset, from the centre line of the
// runner's road, of the nearest thing ahead that the bot's play style goes for. A good player takes
// the good wearables (gold when no wearable is near) and the good gates; a spoiler takes only the
// bad wearables and the bad gates. With nothing wanted ahead it steps aside from the nearest item
// it does not want. The search reuses its buffers, so it allocates nothing once warm.

#include <optional>
#include <vector>

#include "platform/engine/world.h"

namespace vowline::game {
class PlayerController;
class SingleCollectibleItem;
class GateBase;
}  // namespace vowline::game

namespace vowline::app {

enum class BotStyle { Good, Bad };

class BotSteering {
 public:
  explicit BotSteering(BotStyle style) : _style(style) {
    // Room for any shipped level's items and gates, so looking ahead never grows the lists in play.
    _items.reserve(kScratchCapacity);
    _gates.reserve(kScratchCapacity);
  }

  // The offset to aim for, or nothing when nothing lies ahead.
  std::optional<float> Target(const engine::World& world, const game::PlayerController& runner);

 private:
  BotStyle _style;
  static constexpr std::size_t kScratchCapacity = 512;
  std::vector<game::SingleCollectibleItem*> _items;
  std::vector<game::GateBase*> _gates;
};

}  // namespace vowline::app
