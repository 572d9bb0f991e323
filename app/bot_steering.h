#pragma once
// Where the autoplay bot wants its runner to be: the lateral offset, from the centre line of the
// runner's road, of the nearest thing ahead that the bot's play style goes for. A good player takes
// the good wearables (gold when no wearable is near) and the good gates; a spoiler takes only the
// bad wearables and the bad gates. With nothing wanted ahead it steps aside from the nearest item
// it does not want. The items and gates are found again only when the world has gained components
// (a level was built), and kept as weak handles: a collected item simply drops out. The lists reuse
// their buffers, so looking ahead allocates nothing once warm.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/handle.h"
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
    _itemsScratch.reserve(kScratchCapacity);
    _gatesScratch.reserve(kScratchCapacity);
  }

  // The offset to aim for, or nothing when nothing lies ahead.
  std::optional<float> Target(const engine::World& world, const game::PlayerController& runner);

 private:
  BotStyle _style;
  static constexpr std::size_t kScratchCapacity = 512;
  void Refresh(const engine::World& world);

  // Every item and gate of the world, active or not, in the world's order, as of `_foundAt`.
  std::vector<engine::Ref<game::SingleCollectibleItem>> _items;
  std::vector<engine::Ref<game::GateBase>> _gates;
  std::vector<game::SingleCollectibleItem*> _itemsScratch;
  std::vector<game::GateBase*> _gatesScratch;
  const engine::World* _foundIn = nullptr;
  std::uint64_t _foundAt = 0;
};

}  // namespace vowline::app
