#pragma once
// A CPU particle emitter drawn as camera-facing quads in one instanced batch. Particles live in a
// pool of `maxParticles` made when the system starts playing; a full pool emits nothing more until a
// particle dies. The simulation runs in LateUpdate on game time, so time scale and pauses apply.
//
// Emission: `emissionRate` particles per second while emitting, plus each burst when the cycle's
// clock passes its time. A looping system starts a new cycle every `duration` seconds; a one-shot
// system stops emitting at the end of its cycle and stops playing once its last particle is gone.
// Stop ends emission at once and lets the live particles run out; Clear removes them.
//
// Shapes, in the system's local space: Sphere emits from inside a sphere of `shapeRadius`, outwards;
// Cone emits from a disc of `shapeRadius` across local XY, along +Z, spread up to `shapeAngle`.
// In Local simulation space the particles move with the system's transform; in World space they stay
// where they were emitted. Random draws come from the system's own generator (seeded by `randomSeed`,
// or from its creation order when 0), so particles never disturb the game's random sequence.
//
// Each particle is turned by `startRotation` (degrees, drawn between its x and y) and keeps turning
// at `rotationSpeed` (degrees per second, drawn the same way); positive turns counter-clockwise as
// the viewer sees it. Equal ends draw nothing, so a system that does not turn keeps the random
// sequence it had before rotation existed.
//
// Drawn by an interface graphic (SetInterfaceDrawn), the system stays out of the 3D pass and its
// particles lie flat on its rectangle: local z is dropped, so the cone's axis is local +Y (up the
// rectangle) instead of +Z, which would point into the screen, and its disc lies across local X/Z.
// World simulation space then means the space of the canvas the graphic is drawn in, so every
// setting (sizes, speeds, radii, gravity) reads in canvas units whatever the screen's scale.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/handle.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"

namespace vowline::engine {

enum class ParticleShape { Sphere, Cone };
BOOST_DESCRIBE_ENUM(ParticleShape, Sphere, Cone)

enum class ParticleSimulationSpace { Local, World };
BOOST_DESCRIBE_ENUM(ParticleSimulationSpace, Local, World)

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
};
BOOST_DESCRIBE_STRUCT(ParticleBurst, (), (time, count))

class Object;

class ParticleSystem : public Renderer {
 public:
  // A live particle, in the simulation space.
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float age;
    float lifetime;
    float size;      // edge length of its quad
    float rotation;  // radians, counter-clockwise as seen
    float spin;      // radians per second
  };

  ParticleSystem();

  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;
  float emissionRate = 10.0f;
  std::vector<ParticleBurst> bursts;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  glm::vec2 startRotation{0.0f};  // degrees, from x to y
  glm::vec2 rotationSpeed{0.0f};  // degrees per second, from x to y
  float gravityModifier = 0.0f;   // times 9.81 m/s² downwards
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;  // degrees
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  std::shared_ptr<Material> material;  // null: a soft round dot, alpha-blended
  std::uint32_t randomSeed = 0;

  BOOST_DESCRIBE_CLASS(ParticleSystem, (Renderer),
                       (playOnAwake, looping, duration, emissionRate, bursts, startLifetime, startSpeed,
                        startSize, startColor, startRotation, rotationSpeed, gravityModifier, shape,
                        shapeRadius, shapeAngle, maxParticles, simulationSpace, material, randomSeed),
                       (), ())

  // Starts a cycle from its beginning; does nothing while already emitting.
  void Play();
  void Stop();
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  // From Play until Stop, or until a one-shot system's last particle is gone.
  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _emitting; }
  // Playing, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  std::size_t ParticleCount() const { return _particles.size(); }
  // Seconds into the current cycle.
  float CycleTime() const { return _time; }

  // The live particles, valid until the next simulation step, emission or Clear.
  std::span<const Particle> Particles() const { return _particles; }
  // From the simulation space to the system's local space: identity in Local space.
  glm::mat4 SimulationToLocalMatrix() const;

  // Hands drawing to an interface graphic on the same object: the 3D pass leaves the system out.
  // `space` is the object whose local space World simulation space means from then on (the canvas
  // the graphic is drawn in); null keeps the scene's world. Live particles keep their place.
  void SetInterfaceDrawn(bool drawn, Object* space = nullptr);
  bool IsInterfaceDrawn() const { return _interfaceDrawn; }

  Bounds GetBounds() const override { return _bounds; }

  // Advances the particles and emission by `deltaTime` seconds (LateUpdate calls it with game time).
  void Simulate(float deltaTime);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Collect(RenderCollector& out) const override;
  void PreparePool();
  void EmitNow(int count);
  void FireBursts(float from, float to);
  void UpdateBounds();
  float NextFloat();
  float Between(glm::vec2 range);
  // The space's world matrix and rotation; identity without one.
  glm::mat4 SpaceToWorld() const;
  glm::quat SpaceRotation() const;

  std::vector<Particle> _particles;
  float _time = 0.0f;
  float _emitDebt = 0.0f;
  bool _playing = false;
  bool _emitting = false;
  std::uint64_t _random = 0;
  Bounds _bounds;
  bool _interfaceDrawn = false;
  Ref<Object> _space;
};

}  // namespace vowline::engine
