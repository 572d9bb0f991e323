/*
 * Runs layered, cross-faded animation state machines and writes the blended result onto the
 * objects below a component. A controller is assembled from clips, parameters, layers, states and
 * transitions that refer to one another by index. Setting it on an Animator creates the
 * per-parameter values and per-layer runtimes, then binding resolves each clip channel to slots in
 * one shared list of limbs. On a frame, Evaluate starts from the rest poses and goes through the
 * layers upwards: it advances time, checks transitions, samples one or two states and blends them
 * over the pose so far. Only at the end are the transforms written. The runtime arrays match the
 * controller by index, so parameters or layers added later need SetController again, and added
 * clips need at least Rebind.
 */
#include "platform/engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

// ---- controller ----

int AnimatorController::AddClip(ProceduralClip clip) {
  clips.push_back(std::move(clip));
  return static_cast<int>(clips.size()) - 1;
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  // The hash must be taken before the name is moved into the new entry.
  const int hash = Animator::StringToHash(name);
  parameters.push_back({std::move(name), hash, type, defaultValue});
}

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
  layers.push_back({std::move(name), defaultWeight, 0, {}, {}});
  return static_cast<int>(layers.size()) - 1;
}

int AnimatorController::AddState(int layer, std::string name, int clip, float speed) {
  // A layer index outside the list, negative ones included, makes at() throw std::out_of_range.
  auto& states = layers.at(static_cast<std::size_t>(layer)).states;
  const int hash = Animator::StringToHash(name);
  states.push_back({std::move(name), hash, clip, speed});
  return static_cast<int>(states.size()) - 1;
}

// Appends a transition, or inserts it ahead of the state-bound ones, and returns it so the caller
// can add conditions or an exit time. The reference points into the layer's vector, so the next
// AddTransition on that layer may invalidate it; finish one transition before adding another.
AnimatorTransition& AnimatorController::AddTransition(int layer, int from, int to, float duration) {
  auto& transitions = layers.at(static_cast<std::size_t>(layer)).transitions;
  AnimatorTransition transition;
  transition.from = from;
  transition.to = to;
  transition.duration = duration;
  // Any-state transitions go first so that an interrupting trigger wins over a state's own exits.
  if (from == AnimatorTransition::kAnyState) {
    // Inserting before the first state-bound entry keeps any-state transitions in the order they
    // were added: with any-state A and own B present, adding any-state C gives A, C, B.
    auto firstOwn = std::find_if(transitions.begin(), transitions.end(), [](const AnimatorTransition& t) {
      return t.from != AnimatorTransition::kAnyState;
    });
    return *transitions.insert(firstOwn, std::move(transition));
  }
  transitions.push_back(std::move(transition));
  return transitions.back();
}

// ---- binding ----

namespace {

// A bare limb name binds every object of that name below, so a clip does not depend on how deep
// the rig nests its limbs and drives each alternative body a character carries; a path with
// separators must match exactly. The rig is walked once per binding, not once per channel: a
// character carries hundreds of objects and its clips name dozens of limbs.
class LimbIndex {
 public:
  // The root itself is not indexed, only what lies below it, so a clip cannot reach the root by
  // its bare name. Entries hold views of the names, so the index is for use within one binding
  // pass.
  explicit LimbIndex(Object& root) : _root(root) { Collect(root); }

  void Find(std::string_view path, std::vector<Object*>& out) const {
    if (path.find('/') != std::string_view::npos) {
      if (Object* direct = _root.Find(path)) out.push_back(direct);
      return;
    }
    // Stable by walk order, so equal names stay in the order a depth-first walk meets them.
    const auto range = std::equal_range(_byName.begin(), _byName.end(), path, NameLess{});
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  }

 private:
  using Entry = std::pair<std::string_view, Object*>;
  // Sorting compares two entries, while equal_range compares an entry with a bare name in both
  // directions, hence three overloads with the same ordering.
  struct NameLess {
    bool operator()(const Entry& a, const Entry& b) const { return a.first < b.first; }
    bool operator()(const Entry& a, std::string_view b) const { return a.first < b; }
    bool operator()(std::string_view a, const Entry& b) const { return a < b.first; }
  };

  void Collect(Object& root) {
    Walk(root);
    std::stable_sort(_byName.begin(), _byName.end(), NameLess{});
  }
  void Walk(Object& parent) {
    for (Transform* child : parent.GetTransform().Children()) {
      Object& o = child->GetObject();
      _byName.emplace_back(o.Name(), &o);
      Walk(o);
    }
  }

  Object& _root;
  std::vector<Entry> _byName;
};

}  // namespace

// Values and layer runtimes are rebuilt in the controller's order, which lets an index found in
// the controller be used directly on them. Rebind comes last because it reads the new controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _values.clear();
  _layers.clear();
  if (_controller) {
    for (const auto& p : _controller->parameters) _values.push_back(p.defaultValue);
    for (const auto& l : _controller->layers) {
      LayerRuntime runtime;
      const int stateCount = static_cast<int>(l.states.size());
      // A layer without states gets -1, which Evaluate and the state queries check for. Otherwise
      // the default is pulled into range: with three states, a default of 5 becomes 2. Testing for
      // zero first also keeps clamp from getting an upper bound below its lower one.
      runtime.current = stateCount == 0 ? -1 : std::clamp(l.defaultState, 0, stateCount - 1);
      runtime.weight = std::clamp(l.defaultWeight, 0.0f, 1.0f);
      _layers.push_back(runtime);
    }
  }
  Rebind();
}

void Animator::Rebind() {
  // A limb bound before keeps its rest pose: its current values hold this frame's animation, and
  // taking them as rest would add every later offset on top of it.
  std::vector<Binding> previous = std::move(_bindings);
  // A moved-from vector has unspecified contents, so it is cleared before being filled again.
  _bindings.clear();
  _channelBindings.clear();
  // Without a controller the saved bindings end here, so a controller set later records rest poses
  // afresh.
  if (!_controller) return;
  std::vector<Object*> found;
  const LimbIndex limbs(GetObject());
  for (const auto& clip : _controller->clips) {
    // Each clip gets an entry, even if none of its limbs are found, because SampleState looks the
    // list up by clip index.
    auto& pairs = _channelBindings.emplace_back();
    const auto& channels = clip.Channels();
    for (std::size_t c = 0; c < channels.size(); ++c) {
      found.clear();
      limbs.Find(channels[c].target, found);
      if (found.empty()) {
        Log::Warning("Animator on " + GetObject().Name() + ": clip " + clip.Name() +
                     " animates missing limb " + channels[c].target);
      }
      for (Object* target : found) {
        // An object gets one binding however many clips or channels drive it, so all layers blend
        // into the same slot.
        auto it = std::find_if(_bindings.begin(), _bindings.end(),
                               [target](const Binding& b) { return b.object.Get() == target; });
        if (it == _bindings.end()) {
          const auto known = std::find_if(previous.begin(), previous.end(),
                                          [target](const Binding& b) { return b.object.Get() == target; });
          if (known != previous.end()) {
            _bindings.push_back(*known);
          } else {
            const Transform& t = target->GetTransform();
            _bindings.push_back({Ref<Object>(target), t.LocalPosition(), t.LocalRotation()});
          }
          // The push may have reallocated the vector, so the iterator is taken again.
          it = _bindings.end() - 1;
        }
        // Indices stay valid while the list grows. If channel 3 of a second clip drives the limb
        // bound first, the pair is {3, 0}.
        pairs.push_back({static_cast<int>(c), static_cast<int>(it - _bindings.begin())});
      }
    }
  }
  const std::size_t n = _bindings.size();
  // Evaluate copies whole poses between these arrays and indexes them by binding, so they must all
  // have the same length as the binding list.
  _positions.assign(n, glm::vec3(0.0f));
  _positionsFrom.assign(n, glm::vec3(0.0f));
  _positionsTo.assign(n, glm::vec3(0.0f));
  _rotations.assign(n, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  _rotationsFrom.assign(n, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  _rotationsTo.assign(n, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  _maskFrom.assign(n, 0);
  _maskTo.assign(n, 0);
}

// ---- parameters ----

int Animator::FindParameter(int hash) const {
  if (!_controller) return -1;
  const auto& params = _controller->parameters;
  // With equal hashes, the first parameter added wins.
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

// Looks up a parameter for the setters and GetFloat, logging an unknown hash or a type mismatch.
// Both give -1, which callers must test before indexing.
int Animator::ParameterFor(int hash, AnimatorParameterType type, const char* operation) const {
  const int index = FindParameter(hash);
  if (index < 0) {
    Log::Warning(std::string("Animator.") + operation + ": no parameter with hash " + std::to_string(hash));
    return -1;
  }
  if (_controller->parameters[static_cast<std::size_t>(index)].type != type) {
    Log::Warning(std::string("Animator.") + operation + ": parameter " +
                 _controller->parameters[static_cast<std::size_t>(index)].name + " is of another type");
    return -1;
  }
  return index;
}

void Animator::SetTrigger(int hash) {
  if (const int i = ParameterFor(hash, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
    _values[static_cast<std::size_t>(i)] = 1.0f;
  }
}

void Animator::ResetTrigger(int hash) {
  if (const int i = ParameterFor(hash, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
    _values[static_cast<std::size_t>(i)] = 0.0f;
  }
}

// Goes through FindParameter rather than ParameterFor, so asking about an unknown or non-trigger
// parameter gives false without a warning.
bool Animator::IsTriggerSet(int hash) const {
  const int i = FindParameter(hash);
  return i >= 0 &&
         _controller->parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger &&
         _values[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::SetFloat(int hash, float value) {
  if (const int i = ParameterFor(hash, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
    _values[static_cast<std::size_t>(i)] = value;
  }
}

float Animator::GetFloat(int hash) const {
  const int i = ParameterFor(hash, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? _values[static_cast<std::size_t>(i)] : 0.0f;
}

// ---- layers ----

bool Animator::LayerValid(int layer, const char* operation) const {
  // The runtime list is empty when no controller is set, so passing this check also means the
  // controller may be dereferenced.
  if (layer >= 0 && layer < LayerCount()) return true;
  Log::Warning(std::string("Animator.") + operation + ": no layer " + std::to_string(layer));
  return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!LayerValid(layer, "SetLayerWeight")) return;
  // Clamping alone would let NaN through into the blend, so a non-finite weight, infinity
  // included, turns the layer off.
  _layers[static_cast<std::size_t>(layer)].weight =
      std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

float Animator::GetLayerWeight(int layer) const {
  if (!LayerValid(layer, "GetLayerWeight")) return 0.0f;
  return _layers[static_cast<std::size_t>(layer)].weight;
}

int Animator::CurrentStateNameHash(int layer) const {
  if (!LayerValid(layer, "CurrentStateNameHash")) return 0;
  const auto& l = _layers[static_cast<std::size_t>(layer)];
  if (l.current < 0) return 0;
  return _controller->layers[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(l.current)]
      .nameHash;
}

// The view points at the name stored in the controller and is valid only as long as that string
// is. It is empty for a bad layer or one without states.
std::string_view Animator::CurrentStateName(int layer) const {
  if (!LayerValid(layer, "CurrentStateName")) return {};
  const auto& l = _layers[static_cast<std::size_t>(layer)];
  if (l.current < 0) return {};
  return _controller->layers[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(l.current)]
      .name;
}

bool Animator::IsInTransition(int layer) const {
  return LayerValid(layer, "IsInTransition") && _layers[static_cast<std::size_t>(layer)].previous >= 0;
}

// This time does not wrap at the clip's end; SampleState maps it into the clip through LocalTime.
float Animator::CurrentStateTime(int layer) const {
  return LayerValid(layer, "CurrentStateTime") ? _layers[static_cast<std::size_t>(layer)].currentTime : 0.0f;
}

// ---- evaluation ----

void Animator::Update() { Evaluate(Time::deltaTime()); }

// Gives the share of the clip played, which passes 1 when the state outlasts it: 3 seconds on a
// 2-second clip is 1.5. A state with no clip or one of zero length counts as fully played, so an
// exit time up to 1 does not hold it back.
float Animator::NormalizedTime(int layerIndex, int state, float time) const {
  const auto& s =
      _controller->layers[static_cast<std::size_t>(layerIndex)].states[static_cast<std::size_t>(state)];
  if (s.clip < 0) return 1.0f;
  const float length = _controller->clips[static_cast<std::size_t>(s.clip)].Length();
  return length > 0.0f ? time / length : 1.0f;
}

// An empty condition list holds, so such a transition depends on its source state and exit time
// alone. A condition on an unknown parameter never holds.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  for (const auto& c : transition.conditions) {
    const int i = FindParameter(c.parameter);
    if (i < 0) return false;
    const float v = _values[static_cast<std::size_t>(i)];
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (v == 0.0f) return false;
        break;
      case AnimatorConditionMode::Greater:
        // Written as a negated comparison so that a NaN value fails the condition.
        if (!(v > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Consumes the triggers of the transition taken, then switches the layer's state. Values are
// shared by all layers, so a trigger used by a lower layer is already clear when higher layers are
// checked in the same frame.
void Animator::BeginTransition(LayerRuntime& layer, const AnimatorTransition& transition) {
  for (const auto& c : transition.conditions) {
    if (c.mode != AnimatorConditionMode::If) continue;
    if (const int i = FindParameter(c.parameter); i >= 0) _values[static_cast<std::size_t>(i)] = 0.0f;
  }
  // The outgoing state must be saved before current is overwritten. If a fade from A to B is
  // interrupted by C, B becomes the outgoing state and A drops out. A fade is only recorded with a
  // positive duration, which Evaluate relies on when dividing by it.
  if (transition.duration > 0.0f) {
    layer.previous = layer.current;
    layer.previousTime = layer.currentTime;
    layer.fadeElapsed = 0.0f;
    layer.fadeDuration = transition.duration;
  } else {
    layer.previous = -1;
  }
  layer.current = transition.to;
  layer.currentTime = 0.0f;
}

void Animator::CheckTransitions(int layerIndex) {
  auto& layer = _layers[static_cast<std::size_t>(layerIndex)];
  const auto& def = _controller->layers[static_cast<std::size_t>(layerIndex)];
  const int stateCount = static_cast<int>(def.states.size());
  for (const auto& t : def.transitions) {
    if (t.to < 0 || t.to >= stateCount) continue;
    if (t.from == AnimatorTransition::kAnyState) {
      // Without this test, a lasting condition such as a float above its threshold would restart
      // the state every frame.
      if (t.to == layer.current && !t.canTransitionToSelf) continue;
    } else if (t.from != layer.current) {
      continue;
    }
    // With an exit time of 0.9 and a 2-second clip, the transition waits until about 1.8 seconds
    // of state time. The default of -1 skips the wait.
    if (t.exitTime >= 0.0f && NormalizedTime(layerIndex, layer.current, layer.currentTime) < t.exitTime)
      continue;
    if (!ConditionsHold(t)) continue;
    // This changes the current state, so going on with the loop would match later transitions
    // against the new state.
    BeginTransition(layer, t);
    return;  // one transition per layer per frame
  }
}

void Animator::SampleState(int layerIndex, int state, float time, std::vector<glm::vec3>& positions,
                           std::vector<glm::quat>& rotations, std::vector<std::uint8_t>& mask) const {
  // Clearing the mask before the early returns means a state without a clip marks nothing, and the
  // pose of the layers below shows through.
  std::fill(mask.begin(), mask.end(), std::uint8_t{0});
  if (state < 0) return;
  const int clipIndex =
      _controller->layers[static_cast<std::size_t>(layerIndex)].states[static_cast<std::size_t>(state)].clip;
  if (clipIndex < 0) return;
  const auto& clip = _controller->clips[static_cast<std::size_t>(clipIndex)];
  const float local = clip.LocalTime(time);
  const auto& channels = clip.Channels();
  for (const ChannelBinding& pair : _channelBindings[static_cast<std::size_t>(clipIndex)]) {
    const ClipChannel& channel = channels[static_cast<std::size_t>(pair.channel)];
    const auto b = static_cast<std::size_t>(pair.binding);
    if (channel.property == ClipProperty::LocalRotation) {
      // A sampled rotation replaces the limb's local rotation, rest included, whereas a position
      // sample is an offset from rest: a rest height of 1.0 and a sample of 0.2 give 1.2.
      rotations[b] = ProceduralClip::SampleRotation(channel, local);
      mask[b] |= kRotationBit;
    } else {
      positions[b] = _bindings[b].restPosition + ProceduralClip::SamplePosition(channel, local);
      mask[b] |= kPositionBit;
    }
  }
}

void Animator::Evaluate(float deltaTime) {
  // The negated test turns away NaN as well as negative steps.
  if (!_controller || !(deltaTime >= 0.0f)) return;
  // The component's speed scales fades as well as clips: at speed 2 a 0.25-second fade takes 0.125
  // seconds. A state's own speed affects only its clip time.
  const float dt = deltaTime * speed;
  // Starting from rest each frame keeps offsets from piling up, and limbs no active state drives
  // return to rest.
  for (std::size_t i = 0; i < _bindings.size(); ++i) {
    _positions[i] = _bindings[i].restPosition;
    _rotations[i] = _bindings[i].restRotation;
  }
  for (int li = 0; li < LayerCount(); ++li) {
    auto& layer = _layers[static_cast<std::size_t>(li)];
    if (layer.current < 0) continue;
    const auto& states = _controller->layers[static_cast<std::size_t>(li)].states;
    layer.currentTime += dt * states[static_cast<std::size_t>(layer.current)].speed;
    if (layer.previous >= 0) {
      layer.previousTime += dt * states[static_cast<std::size_t>(layer.previous)].speed;
      layer.fadeElapsed += dt;
      if (layer.fadeElapsed >= layer.fadeDuration) layer.previous = -1;
    }
    // Checked after time has advanced, so exit times see this frame's step, and before the weight
    // test, so a layer at weight 0 still changes state and consumes triggers. A fade begun here
    // has zero elapsed time and shows the outgoing pose this frame.
    CheckTransitions(li);

    const float weight = li == 0 ? 1.0f : layer.weight;
    if (weight <= 0.0f) continue;
    // 0.1 seconds into a 0.25-second fade gives 0.4, that is 40 percent of the incoming state.
    const float fade =
        layer.previous >= 0 ? std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f) : 1.0f;
    // Both ends start from the pose of the layers below, so a limb only one end animates fades
    // between that pose and the animated one.
    std::copy(_positions.begin(), _positions.end(), _positionsTo.begin());
    std::copy(_rotations.begin(), _rotations.end(), _rotationsTo.begin());
    SampleState(li, layer.current, layer.currentTime, _positionsTo, _rotationsTo, _maskTo);
    if (layer.previous >= 0) {
      std::copy(_positions.begin(), _positions.end(), _positionsFrom.begin());
      std::copy(_rotations.begin(), _rotations.end(), _rotationsFrom.begin());
      SampleState(li, layer.previous, layer.previousTime, _positionsFrom, _rotationsFrom, _maskFrom);
    } else {
      // Marks left by another layer or an earlier frame would otherwise count as touched.
      std::fill(_maskFrom.begin(), _maskFrom.end(), std::uint8_t{0});
    }
    for (std::size_t b = 0; b < _bindings.size(); ++b) {
      const std::uint8_t touched = _maskFrom[b] | _maskTo[b];
      if (touched & kPositionBit) {
        // The outgoing arrays are refreshed only during a fade, so they must not be read once it
        // is 1.
        const glm::vec3 p =
            fade < 1.0f ? glm::mix(_positionsFrom[b], _positionsTo[b], fade) : _positionsTo[b];
        // The layer is blended over the result so far: a position of 1.0 below, 2.0 here and
        // weight 0.25 give 1.25, which the next layer starts from.
        _positions[b] = glm::mix(_positions[b], p, weight);
      }
      if (touched & kRotationBit) {
        const glm::quat r =
            fade < 1.0f ? glm::slerp(_rotationsFrom[b], _rotationsTo[b], fade) : _rotationsTo[b];
        _rotations[b] = glm::slerp(_rotations[b], r, weight);
      }
    }
  }
  ApplyPose();
}

// Writes every bound limb whose object still exists, whether or not a clip touched it, so local
// positions and rotations set elsewhere on those limbs are overwritten at each evaluation.
void Animator::ApplyPose() {
  for (std::size_t i = 0; i < _bindings.size(); ++i) {
    Object* limb = _bindings[i].object.Get();
    // A limb that is gone is skipped rather than removed, since the channel pairs refer to
    // bindings by index.
    if (!limb) continue;
    Transform& t = limb->GetTransform();
    t.SetLocalPosition(_positions[i]);
    // Sampling and repeated blending can leave the quaternion slightly off unit length.
    t.SetLocalRotation(glm::normalize(_rotations[i]));
  }
}

void RegisterAnimationTypes() { ReflectionRegistry::RegisterComponent<Animator>("Animator"); }

}  // namespace vowline::engine
