#pragma once
// The engine's one random generator. Every draw the game calls random goes through here, so a run
// seeded with --seed is reproducible. The algorithm (PCG32) and the range mapping are our own, not
// the standard library's distributions, so sequences are the same with every compiler.

#include <cstdint>

namespace vowline::engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Integer in [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Float in [0, 1].
  static float Value();
  static std::uint32_t NextUInt();

  struct State {
    std::uint64_t state;
    std::uint64_t increment;
  };
  static State GetState();
  static void SetState(State state);
};

}  // namespace vowline::engine
