/*
 * Draws all random numbers from one global state that each draw advances, and maps the 32-bit
 * results to integer and float ranges. The state starts from fixed constants, so runs that never
 * call Seed repeat too, and restoring a saved state replays the draws that followed it.
 */
#include "platform/engine/random.h"

namespace vowline::engine {
namespace {

Random::State g_state{0x853c49e6748fea9bULL, 0xda3e39cb94b95bdbULL};

}  // namespace

std::uint32_t Random::NextUInt() {
  const std::uint64_t old = g_state.state;
  g_state.state = old * 6364136223846793005ULL + g_state.increment;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask covers rot 0: shifting by the full 32 bits would be undefined, while 32 & 31 gives 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Random::Seed(std::uint64_t seed) {
  g_state.state = 0;
  g_state.increment = (seed << 1u) | 1u;
  NextUInt();
  g_state.state += seed ^ 0x9e3779b97f4a7c15ULL;
  NextUInt();
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = (0x100000000ULL / span) * span;
  // With span 10 the limit is 4294967290, so the top six draws are thrown away; kept, they would
  // favour 0 to 5.
  std::uint64_t draw;
  do {
    draw = NextUInt();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

// The divisor rounds to 4294967296 as a float, and so do the highest draws, which is how exactly 1
// can come out.
float Random::Value() { return static_cast<float>(NextUInt()) / 4294967295.0f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random::State Random::GetState() { return g_state; }
void Random::SetState(State state) { g_state = state; }

}  // namespace vowline::engine
