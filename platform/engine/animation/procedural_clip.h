#pragma once
// A clip built in code: keyed local rotations (Euler degrees, the engine's Y*X*Z order) and local
// position offsets of named limb objects over time. A position key is added to the limb's rest
// position, so a bob of {0, 0.06, 0} lifts the hips 6 cm from where the character's template put
// them rather than dropping them to the character's feet. A target is a path relative to the animator's
// object
// ("Body/ArmL") or a bare limb name, which drives every limb of that name below it; the animator
// resolves targets once when it binds, so sampling is pure arithmetic.
//
//   ProceduralClip wave("Hello", 1.2f, false);
//   wave.Rotation("Body/ArmR", {{0.0f, {0, 0, 0}}, {0.3f, {0, 0, 150}}, {1.2f, {0, 0, 0}}});

#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vowline::engine {

enum class ClipProperty { LocalRotation, LocalPosition };

struct ClipKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};  // degrees for rotations, units from the rest position for positions
};

struct ClipChannel {
  std::string target;
  ClipProperty property = ClipProperty::LocalRotation;
  std::vector<ClipKey> keys;         // sorted by time
  std::vector<glm::quat> rotations;  // the keys as quaternions, for rotation channels
};

class ProceduralClip {
 public:
  ProceduralClip() = default;
  // A length of zero or less becomes the time of the last key.
  ProceduralClip(std::string name, float length, bool loop);

  ProceduralClip& Rotation(std::string target, std::initializer_list<ClipKey> keys);
  ProceduralClip& Position(std::string target, std::initializer_list<ClipKey> keys);

  const std::string& Name() const { return _name; }
  float Length() const { return _length; }
  bool Loop() const { return _loop; }
  const std::vector<ClipChannel>& Channels() const { return _channels; }

  // Clip-local time of a state that has played `elapsed` seconds: wraps when looping, holds the
  // last frame otherwise.
  float LocalTime(float elapsed) const;
  // Values of one channel at clip-local `time`; keys ease in and out so limbs do not snap.
  static glm::quat SampleRotation(const ClipChannel& channel, float time);
  static glm::vec3 SamplePosition(const ClipChannel& channel, float time);

 private:
  ProceduralClip& AddChannel(std::string target, ClipProperty property, std::initializer_list<ClipKey> keys);

  std::string _name;
  float _length = 0.0f;
  bool _loop = false;
  std::vector<ClipChannel> _channels;
};

}  // namespace vowline::engine
