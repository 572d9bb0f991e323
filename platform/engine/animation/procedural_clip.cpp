/*
 * Turns keyed limb motion into a value at a given moment. Rotation and Position both build through
 * AddChannel, which sorts the keys, prepares quaternions for rotations and stretches the clip to
 * cover them. Played seconds go through LocalTime first, and its result is the time the two sample
 * functions expect; both then use Locate to find the pair of keys to blend.
 */
#include "platform/engine/animation/procedural_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

// Index of the key at or before `time` and the eased fraction towards the next one.
struct Segment {
  std::size_t index = 0;
  float fraction = 0.0f;
};

Segment Locate(const std::vector<ClipKey>& keys, float time) {
  if (keys.size() < 2 || time <= keys.front().time) return {0, 0.0f};
  if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
  // Both ends returned above, so the time is before the last key and the scan stops with i + 1 in
  // range. Where inner keys share a time the last one wins, which gives an instant jump.
  std::size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
  const float span = keys[i + 1].time - keys[i].time;
  float t = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
  // Smoothstep has zero slope at both keys: a quarter of the way, 0.25 becomes 0.0625 * 2.5 =
  // 0.156.
  t = t * t * (3.0f - 2.0f * t);
  return {i, t};
}

}  // namespace

ProceduralClip::ProceduralClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(length), _loop(loop) {}

ProceduralClip& ProceduralClip::Rotation(std::string target, std::initializer_list<ClipKey> keys) {
  return AddChannel(std::move(target), ClipProperty::LocalRotation, keys);
}

ProceduralClip& ProceduralClip::Position(std::string target, std::initializer_list<ClipKey> keys) {
  return AddChannel(std::move(target), ClipProperty::LocalPosition, keys);
}

ProceduralClip& ProceduralClip::AddChannel(std::string target, ClipProperty property,
                                           std::initializer_list<ClipKey> keys) {
  ClipChannel channel{std::move(target), property, keys, {}};
  std::stable_sort(channel.keys.begin(), channel.keys.end(),
                   [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
  // An empty channel gets one zero key at time 0, so back() below and the samplers' indexing stay
  // valid.
  if (channel.keys.empty()) channel.keys.push_back({});
  if (property == ClipProperty::LocalRotation) {
    channel.rotations.reserve(channel.keys.size());
    for (const ClipKey& key : channel.keys) channel.rotations.push_back(EulerToQuat(key.value));
  }
  // The length only grows: a 1.0 s clip with a last key at 1.2 s becomes 1.2 s long.
  _length = std::max(_length, channel.keys.back().time);
  _channels.push_back(std::move(channel));
  return *this;
}

float ProceduralClip::LocalTime(float elapsed) const {
  if (_length <= 0.0f || elapsed <= 0.0f) return 0.0f;
  if (!_loop) return std::min(elapsed, _length);
  // With a length of 1.2, 2.5 s played gives 0.1; exactly one full length wraps to 0.
  return std::fmod(elapsed, _length);
}

glm::quat ProceduralClip::SampleRotation(const ClipChannel& channel, float time) {
  if (channel.rotations.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Segment s = Locate(channel.keys, time);
  if (s.fraction <= 0.0f || s.index + 1 >= channel.rotations.size()) return channel.rotations[s.index];
  return glm::slerp(channel.rotations[s.index], channel.rotations[s.index + 1], s.fraction);
}

glm::vec3 ProceduralClip::SamplePosition(const ClipChannel& channel, float time) {
  const Segment s = Locate(channel.keys, time);
  if (s.fraction <= 0.0f || s.index + 1 >= channel.keys.size()) return channel.keys[s.index].value;
  return glm::mix(channel.keys[s.index].value, channel.keys[s.index + 1].value, s.fraction);
}

}  // namespace vowline::engine
