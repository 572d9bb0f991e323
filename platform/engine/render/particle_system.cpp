/*
 * Simulates a pool of particles on the CPU and draws them as camera-facing quads, one instance
 * each. LateUpdate drives Simulate, which ages and moves the live particles, emits new ones by
 * rate and by burst, and refreshes the bounds; Collect then only reads the result. Positions and
 * velocities are kept in the simulation space: the object's own, the world, or an interface space
 * standing in for the world. PreparePool has to run before EmitNow, which fills only the capacity
 * already reserved.
 */
#include "platform/engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "platform/engine/object.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_collector.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

// Caps the pool whatever maxParticles says, and also the number the emission rate can ask for in
// one step.
constexpr int kPoolLimit = 100000;
constexpr float kGravity = 9.81f;
// A cycle shorter than this would fire its bursts thousands of times in one long frame.
constexpr float kShortestCycle = 0.01f;

// White throughout, with the shape held in alpha alone, so tints come out unchanged. Texel centres
// map to -1..1, and the square root keeps the middle full: halfway to the edge, alpha is sqrt(0.5)
// * 255, rounded to 180. Corners lie beyond distance 1 and clamp to 0.
std::shared_ptr<const Texture> MakeDot() {
  constexpr int kSize = 32;
  auto dot = std::make_shared<Texture>();
  dot->name = "ParticleDot";
  dot->width = dot->height = kSize;
  dot->pixels.resize(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const glm::vec2 d = (glm::vec2(x, y) + 0.5f) / float(kSize) * 2.0f - 1.0f;
      const float fall = std::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
      std::uint8_t* p = &dot->pixels[std::size_t(y * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(std::sqrt(fall) * 255.0f));
    }
  }
  return dot;
}

const std::shared_ptr<Material>& DefaultParticleMaterial() {
  // Built on first use and then shared by all systems that have no material of their own.
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(ShaderKind::Transparent, "Default-Particle");
    m->SetTexture("_MainTex", MakeDot());
    return m;
  }();
  return material;
}

}  // namespace

ParticleSystem::ParticleSystem() {
  castShadows = false;
  receiveShadows = false;
}

float ParticleSystem::NextFloat() {
  // SplitMix64: small, fast and good enough for where a spark goes.
  std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
  // round up to 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// A range with equal ends uses up no random number, so widening one also shifts the values drawn
// after it.
float ParticleSystem::Between(glm::vec2 range) {
  return range.x == range.y ? range.x : range.x + (range.y - range.x) * NextFloat();
}

// Identity unless the system is interface-drawn and its space object still exists; otherwise
// simulation space and world are the same.
glm::mat4 ParticleSystem::SpaceToWorld() const {
  const Object* space = _interfaceDrawn ? _space.Get() : nullptr;
  return space ? space->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
}

glm::quat ParticleSystem::SpaceRotation() const {
  const Object* space = _interfaceDrawn ? _space.Get() : nullptr;
  return space ? space->GetTransform().Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Takes simulated positions into the object's own space, going through the world when they are not
// local already.
glm::mat4 ParticleSystem::SimulationToLocalMatrix() const {
  if (simulationSpace == ParticleSimulationSpace::Local) return glm::mat4(1.0f);
  return glm::inverse(GetTransform().LocalToWorldMatrix()) * SpaceToWorld();
}

void ParticleSystem::SetInterfaceDrawn(bool drawn, Object* space) {
  const Object* before = _interfaceDrawn ? _space.Get() : nullptr;
  // Both are read before the members change, as the helpers answer from _interfaceDrawn and
  // _space.
  const glm::mat4 oldToWorld = SpaceToWorld();
  const glm::quat oldRotation = SpaceRotation();
  _interfaceDrawn = drawn;
  _space = drawn ? space : nullptr;
  // Compares the spaces in effect, so turning interface drawing on without a space moves nothing.
  if (before == (drawn ? space : nullptr)) return;
  if (simulationSpace != ParticleSimulationSpace::World || _particles.empty()) return;
  // Live particles keep their place in the world when the space they are measured in changes.
  const glm::mat4 move = glm::inverse(SpaceToWorld()) * oldToWorld;
  const glm::quat turn = glm::inverse(SpaceRotation()) * oldRotation;
  for (Particle& p : _particles) {
    p.position = glm::vec3(move * glm::vec4(p.position, 1.0f));
    p.velocity = turn * p.velocity;
  }
  UpdateBounds();
}

void ParticleSystem::Awake() {
  // A seed of zero is replaced by one based on the object's handle index, so systems with
  // different indices start from different states; any other seed repeats the same sequence.
  _random = randomSeed != 0 ? randomSeed : 0x5EED0000ull + Handle().index;
  _bounds = {GetTransform().Position(), glm::vec3(0.0f)};
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Particles are dropped as well as emission stopped, so enabling the object again starts from an
  // empty pool.
  Stop();
  Clear();
  Renderer::OnDisable();
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

// Reserves the full size up front so that EmitNow's push_back does not allocate during play. A
// negative maxParticles counts as zero, and lowering it drops particles from the end of the list.
void ParticleSystem::PreparePool() {
  const auto size = static_cast<std::size_t>(std::clamp(maxParticles, 0, kPoolLimit));
  if (_particles.size() > size) _particles.resize(size);
  if (_particles.capacity() < size) _particles.reserve(size);
}

void ParticleSystem::Play() {
  // Calling this while emitting does not restart the cycle. Once a one-shot system has finished
  // emitting it does, and particles still alive are kept.
  if (_emitting) return;
  PreparePool();
  _playing = _emitting = true;
  _time = 0.0f;
  _emitDebt = 0.0f;
}

// Live particles are left alone; Simulate goes on moving them until they expire.
void ParticleSystem::Stop() {
  _playing = _emitting = false;
  _emitDebt = 0.0f;
}

void ParticleSystem::Clear() {
  _particles.clear();
  UpdateBounds();
}

// Works without Play, since Simulate moves particles whether or not the system is emitting.
void ParticleSystem::Emit(int count) {
  PreparePool();
  EmitNow(count);
  UpdateBounds();
}

void ParticleSystem::EmitNow(int count) {
  // Simulate calls EmitNow without preparing the pool, so a raised maxParticles takes effect only
  // after the next Emit or effective Play, while a lowered one limits new particles at once.
  const std::size_t limit =
      std::min<std::size_t>(_particles.capacity(), std::size_t(std::clamp(maxParticles, 0, kPoolLimit)));
  const Transform& t = GetTransform();
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  // Into the simulation space: the scene's world, or the interface space standing in for it.
  glm::mat4 toWorld = t.LocalToWorldMatrix();
  glm::quat rotation = t.Rotation();
  if (world && _interfaceDrawn && _space) {
    toWorld = glm::inverse(SpaceToWorld()) * toWorld;
    rotation = glm::inverse(SpaceRotation()) * rotation;
  }
  for (int i = 0; i < count && _particles.size() < limit; ++i) {
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (shape == ParticleShape::Sphere) {
      // A uniform height and a uniform angle spread directions evenly over the sphere. The cube
      // root does the same for depth: a draw of 0.125 lands at half the radius, and the inner half
      // holds one eighth of the volume.
      const float z = NextFloat() * 2.0f - 1.0f;
      const float a = NextFloat() * glm::two_pi<float>();
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {r * std::cos(a), r * std::sin(a), z};
      position = direction * (shapeRadius * std::cbrt(NextFloat()));
    } else {
      const float a = NextFloat() * glm::two_pi<float>();
      // The square root spreads starting points evenly over the disc: a draw of 0.25 lands at half
      // the radius. The tilt grows with the same factor, so with a shapeAngle of 30 that particle
      // leans 15 degrees, and one at the centre goes straight.
      const float along = std::sqrt(NextFloat());
      const glm::vec2 out{std::cos(a), std::sin(a)};
      position = glm::vec3(out * (shapeRadius * along), 0.0f);
      const float tilt = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * along;
      direction = glm::vec3(out * std::sin(tilt), std::cos(tilt));
      // The sphere needs no such turn, being alike in all directions.
      if (_interfaceDrawn) {
        // Tipped back onto the rectangle's plane: +Z becomes +Y.
        position = {position.x, position.z, -position.y};
        direction = {direction.x, direction.z, -direction.y};
      }
    }
    Particle p;
    // Local particles are stored untransformed and follow the object as it moves; world particles
    // stay where they were emitted. The velocity is rotated but not scaled, so startSpeed holds
    // whatever the object's scale.
    p.position = world ? glm::vec3(toWorld * glm::vec4(position, 1.0f)) : position;
    p.velocity = (world ? rotation * direction : direction) * startSpeed;
    p.color = ToVec4(startColor);
    p.age = 0.0f;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = std::max(startSize, 0.0f);
    p.rotation = glm::radians(Between(startRotation));
    p.spin = glm::radians(Between(rotationSpeed));
    _particles.push_back(p);
  }
}

void ParticleSystem::FireBursts(float from, float to) {
  for (const ParticleBurst& b : bursts) {
    // The interval includes from but not to, so consecutive steps fire a burst on their shared
    // boundary once. A burst timed at or after the end of the cycle does not fire.
    if (b.time >= from && b.time < to) EmitNow(b.count);
  }
}

void ParticleSystem::Simulate(float deltaTime) {
  // Written as a negation so that NaN is turned away too. Bounds are still refreshed, as the
  // object may have moved while time stood still.
  if (!(deltaTime > 0.0f)) {
    UpdateBounds();
    return;
  }
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  if (simulationSpace == ParticleSimulationSpace::Local) {
    // Gravity is turned into the object's axes, so it keeps pulling down however the object is
    // rotated. With a quarter turn about Z and a modifier of 1, (0, -9.81, 0) becomes (-9.81, 0,
    // 0).
    gravity = glm::inverse(glm::inverse(SpaceRotation()) * GetTransform().Rotation()) * gravity;
  }
  for (std::size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.age += deltaTime;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is aged in this same
      // step. Removal is cheap but does not keep the order.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    p.rotation += p.spin * deltaTime;
    ++i;
  }

  // Emission follows movement, so new particles are first seen at age 0 in their starting places.
  if (_emitting) {
    // The fraction is carried over: at rate 5 and steps of 0.25, each step adds 1.25, one particle
    // comes out and 0.25 remains, until the fourth step gives two. What a full pool cannot take is
    // lost, not owed.
    _emitDebt += std::max(emissionRate, 0.0f) * deltaTime;
    const int due = static_cast<int>(std::min(_emitDebt, float(kPoolLimit)));
    _emitDebt -= float(due);
    EmitNow(due);
    const float cycle = std::max(duration, kShortestCycle);
    float from = _time;
    float to = _time + deltaTime;
    // A step may cross the end of a cycle, even several times. With a duration of 1, _time 0.9 and
    // a step of 0.3, bursts in [0.9, 1) fire, then those in [0, 0.2), and _time becomes 0.2. A
    // one-shot system fires the first part and stops emitting.
    while (to >= cycle) {
      FireBursts(from, cycle);
      if (!looping) {
        _emitting = false;
        to = cycle;
        break;
      }
      from = 0.0f;
      to -= cycle;
    }
    if (_emitting) FireBursts(from, to);
    _time = to;
  }
  // A one-shot system counts as playing until its last particle has gone, not merely until
  // emission ends.
  if (_playing && !_emitting && !looping && _particles.empty()) _playing = false;
  UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
  const Transform& t = GetTransform();
  if (_particles.empty()) {
    _bounds = {t.Position(), glm::vec3(0.0f)};
    return;
  }
  const bool local = simulationSpace == ParticleSimulationSpace::Local;
  const glm::mat4 toWorld = local ? t.LocalToWorldMatrix() : SpaceToWorld();
  // Skips the matrix when positions are in world space already.
  const bool moved = local || (_interfaceDrawn && _space);
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  for (const Particle& p : _particles) {
    const glm::vec3 at = moved ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    lo = glm::min(lo, at - p.size * 0.5f);
    hi = glm::max(hi, at + p.size * 0.5f);
  }
  _bounds = Bounds::FromMinMax(lo, hi);
}

void ParticleSystem::Collect(RenderCollector& out) const {
  // Interface-drawn systems add nothing to the scene. It also means that positions which are not
  // local are plain world positions further down.
  if (_particles.empty() || _interfaceDrawn) return;
  const Material& shown = material ? *material : *DefaultParticleMaterial();
  DrawRequest request;
  request.mesh = &Primitives::Quad();
  request.indexCount = static_cast<std::uint32_t>(Primitives::Quad()->indices.size());
  request.material = &shown;
  request.castShadows = castShadows;
  request.receiveShadows = receiveShadows;
  const auto instances = out.Add(request, static_cast<std::uint32_t>(_particles.size()));
  if (instances.empty()) return;
  // The camera's axes are shared by all the quads, so they lie parallel to the view plane.
  const glm::quat& facing = out.CameraRotation();
  const glm::vec3 right = facing * glm::vec3(1, 0, 0);
  const glm::vec3 up = facing * glm::vec3(0, 1, 0);
  const glm::vec3 forward = facing * glm::vec3(0, 0, 1);
  const bool local = simulationSpace == ParticleSimulationSpace::Local;
  const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
  const glm::vec4 tint = HasColorOverride() ? ToVec4(ColorOverride()) : shown.MainColor();
  // The part of the material's texture its scale and offset pick, so sparks may share an atlas.
  const glm::vec4& st = shown.MainTextureScaleOffset();
  const glm::vec4 uvRect(st.z, st.w, st.x, st.y);
  for (std::size_t i = 0; i < _particles.size(); ++i) {
    const Particle& p = _particles[i];
    const glm::vec3 at = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    RenderInstance& instance = instances[i];
    glm::vec3 across = right;
    glm::vec3 along = up;
    // Spins the quad within that plane: after a quarter turn, across points along up and along
    // points to minus right. Unrotated particles skip the trigonometry.
    if (p.rotation != 0.0f) {
      const float c = std::cos(p.rotation);
      const float s = std::sin(p.rotation);
      across = right * c + up * s;
      along = up * c - right * s;
    }
    // The columns are the quad's two sides scaled by size, the unscaled facing direction, and the
    // position.
    instance.model = glm::mat4(glm::vec4(across * p.size, 0.0f), glm::vec4(along * p.size, 0.0f),
                               glm::vec4(forward, 0.0f), glm::vec4(at, 1.0f));
    instance.color = p.color * tint;
    instance.uvRect = uvRect;
  }
}

}  // namespace vowline::engine
