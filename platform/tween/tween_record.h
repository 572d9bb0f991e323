#pragma once
// The pooled state of one tween or sequence. Private to the tween module.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/color.h"
#include "platform/engine/handle.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace vowline::tween::detail {

inline constexpr std::uint32_t kNoIndex = UINT32_MAX;
// Frame times are floats summed into doubles; a loop that ends within this of a frame ends on it,
// so 150 steps of 1/60 s make exactly 2.5 s whichever way the rounding went.
inline constexpr double kTimeEpsilon = 1e-5;

enum class Status : std::uint8_t {
  Free,     // in the free list
  Playing,  // a top-level tween or sequence
  Nested,   // a step owned by a sequence
  Dead,     // ended; reclaimed after the frame's pass
};

struct Step {
  std::uint32_t index;  // record of the step
  double start;         // seconds into the sequence, the step's own delay included
  double span;          // duration times loops
  bool passDone = false;
};

struct Record {
  std::uint32_t generation = 1;
  Status status = Status::Free;
  bool isSequence = false;
  bool started = false;  // start values captured (sequences: the first pass began)
  bool realTime = false;
  bool hasFixedFrom = false;
  bool inUpdateCallback = false;
  bool inCompleteCallback = false;
  bool backward = false;  // sequences: the current pass runs from the end back to the start
  Property property = Property::None;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int axis = 0;
  int vibrato = 10;
  float elasticity = 1.0f;
  float duration = 0.0f;  // one loop; for a sequence the length of its timeline
  float delay = 0.0f;
  double perSecond = 0.0;  // single tweens: loops per second, 1 / duration (0 for a zero duration)
  std::int64_t createdFrame = 0;
  double elapsed = 0.0;  // seconds since the first step, the delay included
  engine::HandleId target{};
  std::uint32_t parent = kNoIndex;
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::function<void()> onUpdate;  // read every step, so it sits with the other hot fields
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<engine::Color()> getColor;
  std::function<void(const engine::Color&)> setColor;
  std::function<void()> onComplete;

  // Sequences.
  std::vector<Step> steps;  // sorted by start, ties in the order they were added
  double lastStart = 0.0;   // where the previous step began, for Join
  std::int64_t loop = 0;    // the loop the current pass belongs to
  double position = 0.0;    // where on the timeline the current pass is

  bool HasTarget() const { return target.generation != 0; }
  bool TargetGone() const { return HasTarget() && engine::HandleTable::Resolve(target) == nullptr; }
  bool Finite() const { return loops >= 0; }
};

inline bool DrivesTransform(Property p) {
  return p >= Property::Position && p <= Property::PunchLocalRotation;
}

// Reads the start values from the target (tween_values.cpp).
void CaptureStart(Record& r);
// Sets the target to the value at eased progress `e` (0 = start value, 1 = end value).
void Apply(Record& r, float e);

}  // namespace vowline::tween::detail
