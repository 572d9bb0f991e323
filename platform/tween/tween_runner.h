#pragma once
// The tween runner of one world. The composition root owns it; while it lives it is the world's
// TweenRunner service and advances every tween once per frame in FramePhase::Tweens (after Update
// and routines, before LateUpdate). Destroy it before its world.
//
// Tweens live in a pool of records that are reused once they end, so a warm runner updates its
// tweens without touching the heap. A tween made during a frame's update takes its first step in
// the next frame: a 2.5 s delayed call scheduled in frame N runs in frame N + 150 at 60 fps.
// Anything may happen inside a callback (killing the tween itself, other tweens, creating tweens);
// ended records are reclaimed after the frame's pass.
//
// Most code uses the free functions of tweens.h, which find the runner through the target's world.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/color.h"
#include "platform/engine/handle.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

namespace vowline::tween {

namespace detail {
struct Record;
}

// What a tween drives. Transform properties act on the transform of the target object.
enum class Property : std::uint8_t {
  None,                // no value: a delayed call or a timer
  Position,            // world position (to.xyz)
  LocalPosition,       // local position (to.xyz)
  LocalPositionAxis,   // one axis of the local position (to.x; axis 0, 1, 2 = x, y, z)
  Rotation,            // world rotation along the shortest arc (toRotation)
  LocalRotation,       // local rotation along the shortest arc (toRotation)
  EulerRotation,       // world Euler angles in degrees, interpolated angle by angle (to.xyz)
  LocalEulerRotation,  // local Euler angles, likewise
  LocalScale,          // local scale (to.xyz)
  PunchLocalRotation,  // shakes the local rotation around its start by to.xyz degrees, back to the start
  Color,               // colour through getColor/setColor (to.rgba)
  Alpha,               // alpha through getColor/setColor; the other channels are left as they are (to.w)
  Float,               // a float through getFloat/setFloat, or from a fixed start (to.x)
};

// Everything a tween is made from; the defaults are the ones every tween starts with.
struct TweenDef {
  Property property = Property::None;
  // Object or component the tween acts on; the tween ends quietly once it is destroyed. For the
  // transform properties it must be an engine::Object.
  engine::HandleId target{};
  float duration = 0.0f;
  glm::vec4 to{0.0f};
  glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
  int axis = 0;
  std::optional<float> from;  // Float: a fixed start value in place of getFloat
  int vibrato = 10;           // PunchLocalRotation: oscillations over the duration
  float elasticity = 1.0f;    // PunchLocalRotation: 0 swings to one side only, 1 to both equally
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<engine::Color()> getColor;
  std::function<void(const engine::Color&)> setColor;
  std::function<void()> onComplete;
};

class TweenRunner final : public engine::HandleTarget {
 public:
  explicit TweenRunner(engine::World& world);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  engine::World& GetWorld() const { return *_world; }

  Tween Create(TweenDef def);
  Sequence CreateSequence(engine::HandleId target = {});

  // Kills the running tweens on `target` and the sequences that hold one; returns how many.
  std::size_t KillTweensOf(engine::HandleId target, bool complete = false);
  void KillAll(bool complete = false);
  bool IsTweening(engine::HandleId target) const;
  // Tweens and sequences that have not ended (steps inside sequences not counted).
  std::size_t ActiveCount() const;
  // Records allocated so far, in use or free.
  std::size_t PoolSize() const { return _records.size(); }

  // One frame's pass with the engine's frame times. The phase hook calls it; it is public for
  // benchmarks and tools that drive a runner without stepping the world.
  void Update();

 private:
  friend class Tween;
  friend class Sequence;

  enum class Placement { Append, Join, At };

  detail::Record* Live(TweenId id);
  const detail::Record* Live(TweenId id) const;
  bool IsAlive(std::uint32_t index) const;
  std::uint32_t Allocate();
  void Release(std::uint32_t index);
  Tween HandleOf(std::uint32_t index) const;
  void Kill(std::uint32_t index, bool complete);
  void MarkDead(std::uint32_t index);
  void Reclaim();
  void AddStep(TweenId sequence, Placement placement, float at, TweenId step);
  void AddCallback(TweenId sequence, Placement placement, float at, std::function<void()> callback);
  void AddInterval(TweenId sequence, float seconds);

  // Playback (tween_playback.cpp). `time` is seconds since the end of the delay; `finish` jumps to
  // the end. Each returns or stops early once a callback has ended the tween.
  void Advance(std::uint32_t index, double time, bool finish);
  void AdvanceLeaf(std::uint32_t index, double time, bool finish);
  void AdvanceSequence(std::uint32_t index, double time, bool finish);
  bool PlayPass(std::uint32_t sequence, double position);
  bool RenderStep(std::uint32_t sequence, std::size_t step, double local, bool done, bool forward);
  bool Rewind(std::uint32_t sequence);
  bool RunUpdateCallback(std::uint32_t index);
  void Complete(std::uint32_t index);

  engine::World* _world;
  engine::World::HookToken _hook = 0;
  std::vector<std::unique_ptr<detail::Record>> _records;  // stable addresses across growth
  std::vector<std::uint32_t> _free;
  std::vector<std::uint32_t> _active;  // top-level records in creation order; compacted each frame
  bool _updating = false;
  bool _reclaimPending = false;  // something ended or joined a sequence since the last reclaim
};

}  // namespace vowline::tween
