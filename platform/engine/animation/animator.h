#pragma once
// The animation state machine of a character. An AnimatorController describes it: named float and
// trigger parameters, layers (0 is the base, higher layers override the limbs their clips animate,
// blended by the layer's weight), states that play procedural clips, and transitions between them
// with a cross-fade time. The Animator component runs one controller on the limbs under its object
// in game time.
//
// Parameters are addressed by the hash of their names, computed once by the caller:
//
//   static const int kWalk = Animator::StringToHash("Walk");
//   animator.SetTrigger(kWalk);
//
// A trigger stays set until a transition consumes it or ResetTrigger clears it. Binding (setting
// the controller, Rebind) allocates; evaluating a frame does not.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/animation/procedural_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::engine {

enum class AnimatorParameterType { Float, Trigger };
enum class AnimatorConditionMode { If, Greater, Less };

struct AnimatorCondition {
  int parameter = 0;  // hash of the parameter's name
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  float duration = 0.25f;                     // cross-fade, seconds
  float exitTime = -1.0f;            // when >= 0, waits until the source has played this share of its clip
  bool canTransitionToSelf = false;  // for any-state transitions into the current state
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  int clip = -1;  // index into the controller's clips; -1 holds the pose of the layers below
  float speed = 1.0f;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 0.0f;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state ones are checked first
};

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0.0f;
};

class AnimatorController {
 public:
  int AddClip(ProceduralClip clip);
  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
  // Layer 0 is forced to weight 1 when evaluated.
  int AddLayer(std::string name, float defaultWeight);
  int AddState(int layer, std::string name, int clip, float speed = 1.0f);
  AnimatorTransition& AddTransition(int layer, int from, int to, float duration);

  std::vector<ProceduralClip> clips;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
};

class Animator : public Component {
 public:
  float speed = 1.0f;
  BOOST_DESCRIBE_CLASS(Animator, (Component), (speed), (), ())

  // 32-bit FNV-1a of the name; the same name gives the same hash in every run.
  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<std::uint8_t>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  // Binds the controller to the limbs under this object and resets parameters and layers to the
  // controller's defaults. Null unbinds.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return _controller.get(); }
  // Resolves limb paths again. A newly bound limb takes its current local values as its rest pose;
  // a limb bound before keeps the rest pose it had.
  void Rebind();

  // Unknown parameters, and a parameter used as the wrong type, are reported and ignored.
  void SetTrigger(int hash);
  void ResetTrigger(int hash);
  bool IsTriggerSet(int hash) const;
  void SetFloat(int hash, float value);
  float GetFloat(int hash) const;

  int LayerCount() const { return static_cast<int>(_layers.size()); }
  // Weights are clamped to [0, 1]; the base layer always plays at full weight.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // The state a layer plays or fades into.
  int CurrentStateNameHash(int layer) const;
  std::string_view CurrentStateName(int layer) const;
  bool IsInTransition(int layer) const;
  // Seconds the current state of the layer has played (scaled by speeds).
  float CurrentStateTime(int layer) const;

  // Advances the machine by `deltaTime` seconds and poses the limbs. Update does this with the
  // frame's game time.
  void Evaluate(float deltaTime);

  // Runs after ordinary game updates, so parameters set this frame are seen this frame.
  int ExecutionOrder() const override { return 100; }

 protected:
  void Update() override;

 private:
  struct LayerRuntime {
    int current = 0;
    int previous = -1;
    float currentTime = 0.0f;
    float previousTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 0.0f;
  };
  struct Binding {
    Ref<Object> object;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static constexpr std::uint8_t kRotationBit = 1;
  static constexpr std::uint8_t kPositionBit = 2;

  int FindParameter(int hash) const;
  int ParameterFor(int hash, AnimatorParameterType type, const char* operation) const;
  bool LayerValid(int layer, const char* operation) const;
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void CheckTransitions(int layerIndex);
  void BeginTransition(LayerRuntime& layer, const AnimatorTransition& transition);
  float NormalizedTime(int layerIndex, int state, float time) const;
  // Writes the state's clip into the scratch pose and marks what it animates.
  void SampleState(int layerIndex, int state, float time, std::vector<glm::vec3>& positions,
                   std::vector<glm::quat>& rotations, std::vector<std::uint8_t>& mask) const;
  void ApplyPose();

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<float> _values;  // per parameter; triggers read 1 when set
  std::vector<LayerRuntime> _layers;
  std::vector<Binding> _bindings;
  struct ChannelBinding {
    int channel;
    int binding;
  };
  std::vector<std::vector<ChannelBinding>> _channelBindings;  // per clip; a channel may drive several limbs
  // Scratch poses, sized at bind time.
  std::vector<glm::vec3> _positions, _positionsFrom, _positionsTo;
  std::vector<glm::quat> _rotations, _rotationsFrom, _rotationsTo;
  std::vector<std::uint8_t> _maskFrom, _maskTo;
};

// Registers the animator with the reflection registry.
void RegisterAnimationTypes();

}  // namespace vowline::engine
