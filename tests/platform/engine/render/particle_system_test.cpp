/*
 * Runs particle systems in a small rendered scene. A test sets up an emitter, starts it with Play
 * or adds particles directly with Emit, advances the world at 60 steps a second, and then checks
 * either the particles themselves or the batches and instances of the frame. The shared emitter
 * has speed, radius and rate at zero, so each test turns on just what it examines. Tests that
 * build several emitters in a loop destroy each one at once, so that it adds nothing to the next
 * frame.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/random.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"
#include "tests/platform/engine/render/render_fixture.h"

namespace vowline::engine {
namespace {

class ParticleSystemTest : public RenderTest {
 protected:
  // A still emitter in view; particles stay where they are born unless a test says otherwise.
  ParticleSystem& Emitter(bool playOnAwake = false) {
    Object& o = World().CreateObject("Sparks");
    o.GetTransform().SetPosition({0, 0, 10});
    // The object stays inactive while the fields are filled in. Enabling it last means a system
    // that plays on awake starts with these values and not with the defaults.
    o.SetActive(false);
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = playOnAwake;
    p.startSpeed = 0.0f;
    p.shapeRadius = 0.0f;
    p.emissionRate = 0.0f;
    p.startLifetime = 1.0f;
    p.duration = 2.0f;
    // A fixed seed makes the random choices repeat from run to run.
    p.randomSeed = 7;
    o.SetActive(true);
    return p;
  }
};

TEST_F(ParticleSystemTest, PlayStopAndClear) {
  ParticleSystem& p = Emitter();
  p.emissionRate = 30.0f;
  // A rate alone emits nothing; the system has to be playing.
  Step(30);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(p.ParticleCount(), 0u);

  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  Step(30);  // half a second at 30 a second
  // The tolerance of one allows for a particle falling on either side of the last step.
  EXPECT_NEAR(double(p.ParticleCount()), 15.0, 1.0);

  p.Stop();  // emission ends; live particles run out
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_TRUE(p.IsAlive());
  const std::size_t left = p.ParticleCount();
  Step(6);
  // The oldest particle was at most 0.5 s old at the stop and is now about 0.6 s old, still under
  // its lifetime of 1 s.
  EXPECT_EQ(p.ParticleCount(), left);  // none older than their lifetime yet
  // Together with the 6 steps before, this is 1.1 s after the last birth, so all of them have
  // expired.
  Step(60);
  EXPECT_EQ(p.ParticleCount(), 0u);
  EXPECT_FALSE(p.IsAlive());

  p.Play();
  Step(30);
  EXPECT_GT(p.ParticleCount(), 0u);
  p.Clear();  // still playing, nothing left
  EXPECT_EQ(p.ParticleCount(), 0u);
  EXPECT_TRUE(p.IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectIsEnabledAndDisablingClears) {
  ParticleSystem& p = Emitter(true);
  p.emissionRate = 60.0f;
  EXPECT_TRUE(p.IsPlaying());
  Step(10);
  EXPECT_GT(p.ParticleCount(), 0u);
  // Disabling removes particles at once, unlike Stop, which lets them run out.
  p.GetObject().SetActive(false);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(p.ParticleCount(), 0u);
  p.GetObject().SetActive(true);
  EXPECT_TRUE(p.IsPlaying());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
  ParticleSystem& p = Emitter();
  // Outlives the roughly two seconds of the test, so the count equals the number of particles
  // born.
  p.startLifetime = 10.0f;
  // Each entry is a time within the cycle and a count.
  p.bursts = {{0.0f, 5}, {1.0f, 3}};
  p.Play();
  Step(1);
  EXPECT_EQ(p.ParticleCount(), 5u);
  Step(60);  // past 1 s
  EXPECT_EQ(p.ParticleCount(), 8u);
  Step(60);  // past 2 s: the cycle starts again
  // 5 + 3 from the first cycle and 5 from the second, whose later burst is not due until 3 s.
  EXPECT_EQ(p.ParticleCount(), 13u);
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingAtTheEndAndStopsPlayingWhenEmpty) {
  ParticleSystem& p = Emitter();
  p.looping = false;
  p.duration = 0.5f;
  p.emissionRate = 20.0f;
  p.startLifetime = 0.5f;
  p.Play();
  // The last particles are born near 0.5 s and live until about 1 s. In between the system no
  // longer emits but still counts as playing.
  Step(45);  // 0.75 s: no more emission, the last particles are still alive
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_TRUE(p.IsPlaying());
  Step(30);
  EXPECT_EQ(p.ParticleCount(), 0u);
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(ParticleSystemTest, ThePoolNeverGrowsPastMaxParticles) {
  ParticleSystem& p = Emitter();
  p.maxParticles = 50;
  p.startLifetime = 10.0f;
  // The burst alone is four times the limit, and the rate keeps pushing against it afterwards.
  p.bursts = {{0.0f, 200}};
  p.emissionRate = 1000.0f;
  p.Play();
  Step(30);
  EXPECT_EQ(p.ParticleCount(), 50u);
  p.Emit(10);
  EXPECT_EQ(p.ParticleCount(), 50u);
  p.Clear();
  // Clearing gives the room back, so a full ten fit again.
  p.Emit(10);
  EXPECT_EQ(p.ParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheEmitterAndWorldOnesStay) {
  for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    ParticleSystem& p = Emitter();
    p.simulationSpace = space;
    p.startLifetime = 10.0f;
    // Emit adds particles without Play.
    p.Emit(1);
    Step();
    p.GetTransform().SetPosition({2, 0, 10});
    Step();
    const RenderFrame& frame = scene->Frame();
    ASSERT_EQ(frame.batches.size(), 1u);
    // The fourth column of the model matrix is the particle's position. The emitter has moved from
    // x = 0 to x = 2, so a local particle is drawn at 2 and a world one still at 0.
    const float x = frame.instances[frame.batches[0].firstInstance].model[3].x;
    EXPECT_FLOAT_EQ(x, space == ParticleSimulationSpace::Local ? 2.0f : 0.0f);
    World().DestroyImmediate(p.GetObject());
  }
}

TEST_F(ParticleSystemTest, MotionGravityAndShape) {
  ParticleSystem& p = Emitter();
  p.startSpeed = 2.0f;
  p.shapeAngle = 0.0f;  // straight along the emitter's +Z
  p.simulationSpace = ParticleSimulationSpace::World;
  p.gravityModifier = 1.0f;
  p.Emit(1);
  Step(30);
  const Bounds b = p.GetBounds();
  // From z = 10, half a second at speed 2 leads to 11.
  EXPECT_NEAR(b.center.z, 11.0f, 0.05f);                 // 2 m/s for half a second
  // The fall is half of 9.81 times 0.5 squared, about 1.23.
  EXPECT_NEAR(b.center.y, -0.5f * 9.81f * 0.25f, 0.1f);  // falling for half a second

  ParticleSystem& ball = Emitter();
  ball.shape = ParticleShape::Sphere;
  ball.shapeRadius = 1.0f;
  ball.startSpeed = 0.0f;
  ball.Emit(200);
  const Bounds spread = ball.GetBounds();
  // Each axis may extend by the radius of 1 plus a margin of 0.5, and the length of such an extent
  // on three axes is the square root of 3 times 1.5, about 2.6.
  EXPECT_LE(glm::length(spread.extents), std::sqrt(3.0f) * (1.0f + 0.5f) + 1e-3f);
  // The lower bound rules out particles that were all born at the centre.
  EXPECT_GT(spread.extents.x, 0.5f);
}

TEST_F(ParticleSystemTest, DrawsCameraFacingQuadsInOneBatchWithTheStartColour) {
  ParticleSystem& p = Emitter();
  p.startColor = {1, 0.5f, 0, 1};
  p.startSize = 0.5f;
  p.startLifetime = 10.0f;
  p.Emit(25);
  // A turned camera shows that the quads follow it: one left facing along -Z would give a dot
  // product of cos 10 degrees, about 0.985, and miss the tolerance.
  camera->GetTransform().SetEulerAngles({0, 10, 0});
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].instanceCount, 25u);
  EXPECT_EQ(frame.batches[0].queue, RenderQueue::Transparent);
  EXPECT_TRUE(frame.shadowBatches.empty());
  const RenderInstance& first = frame.instances[frame.batches[0].firstInstance];
  EXPECT_EQ(first.color, glm::vec4(1, 0.5f, 0, 1));
  // The quad's normal (-Z) points back at the camera.
  const glm::vec3 facing = glm::normalize(glm::vec3(first.model * glm::vec4(0, 0, -1, 0)));
  const glm::vec3 towardsCamera = camera->GetTransform().Rotation() * glm::vec3(0, 0, -1);
  EXPECT_NEAR(glm::dot(facing, towardsCamera), 1.0f, 1e-4f);
  // The first column spans the quad's width, so its length is the start size.
  EXPECT_NEAR(glm::length(glm::vec3(first.model[0])), 0.5f, 1e-5f);
}

// A ring sprite and its sparks drawing two parts of one atlas, each through its material's scale and
// offset, are one batch; each instance carries its own part.
TEST_F(ParticleSystemTest, ASpriteAndSparksShowingPartsOfOneAtlasShareABatch) {
  const auto atlas = Texture::Solid(8, 4, 0xffffffffu, "Atlas");
  auto ringPart = std::make_shared<Material>(ShaderKind::Transparent, "Ring");
  ringPart->SetTexture("_MainTex", atlas);
  // The material gives scale first and offset second, while the instance's rectangle holds offset
  // first: (0.5, 1, 0, 0) becomes (0, 0, 0.5, 1).
  ringPart->SetVector("_MainTex_ST", {0.5f, 1.0f, 0.0f, 0.0f});
  auto sparkPart = std::make_shared<Material>(ShaderKind::Transparent, "Spark");
  sparkPart->SetTexture("_MainTex", atlas);
  // By the same swap this becomes (0.75, 0.25, 0.125, 0.25). These fractions are exact in a float,
  // so the rectangles can be compared with ==.
  sparkPart->SetVector("_MainTex_ST", {0.125f, 0.25f, 0.75f, 0.25f});

  Object& ring = World().CreateObject("Ring");
  ring.GetTransform().SetPosition({0, -0.5f, 10});
  auto& sprite = ring.AddComponent<SpriteRenderer>();
  sprite.material = ringPart;
  ParticleSystem& sparks = Emitter();
  sparks.material = sparkPart;
  sparks.startLifetime = 10.0f;
  sparks.Emit(3);
  // A sprite's own texture shows whole, whatever its material picks.
  Object& other = World().CreateObject("Other");
  other.GetTransform().SetPosition({0, -0.5f, 10.5f});
  auto& whole = other.AddComponent<SpriteRenderer>();
  whole.material = ringPart;
  whole.texture = atlas;

  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].texture, atlas);
  // One ring, three sparks and one whole sprite.
  ASSERT_EQ(frame.batches[0].instanceCount, 5u);
  int ringParts = 0, sparkParts = 0, wholes = 0;
  // Instances are counted by rectangle, so the test does not depend on their order within the
  // batch.
  for (std::uint32_t i = 0; i < 5; ++i) {
    const glm::vec4& uv = frame.instances[frame.batches[0].firstInstance + i].uvRect;
    ringParts += uv == glm::vec4(0.0f, 0.0f, 0.5f, 1.0f);
    sparkParts += uv == glm::vec4(0.75f, 0.25f, 0.125f, 0.25f);
    wholes += uv == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  }
  EXPECT_EQ(ringParts, 1);
  EXPECT_EQ(sparkParts, 3);
  EXPECT_EQ(wholes, 1);
}

// A turned particle's quad turns about the camera's view axis, counter-clockwise as seen, and keeps
// turning at its speed; a range draws each particle's own angle between its ends.
TEST_F(ParticleSystemTest, QuadsTurnByStartRotationAndSpin) {
  // Start is a range of angles in degrees and speed one in degrees per second. Equal ends leave
  // nothing to chance, so the final angle can be worked out.
  struct Case {
    glm::vec2 start;
    glm::vec2 speed;
    int frames;
    float degrees;
  };
  // 180 a second for 30 steps is 90 degrees; -30 plus 60 a second for 60 steps is 30.
  for (const Case& c : {Case{{90, 90}, {0, 0}, 0, 90}, Case{{0, 0}, {180, 180}, 30, 90},
                        Case{{-30, -30}, {60, 60}, 60, 30}}) {
    ParticleSystem& p = Emitter();
    p.startRotation = c.start;
    p.rotationSpeed = c.speed;
    p.startLifetime = 10.0f;
    p.Emit(1);
    Step(c.frames);
    const RenderFrame& frame = Frame();
    ASSERT_EQ(frame.batches.size(), 1u);
    // The first column is the quad's horizontal edge. Turned by an angle, it points along that
    // angle's cosine and sine.
    const glm::vec3 across = glm::vec3(frame.instances[frame.batches[0].firstInstance].model[0]);
    const float a = glm::radians(c.degrees);
    EXPECT_NEAR(across.x, std::cos(a), 1e-3f) << c.degrees;
    EXPECT_NEAR(across.y, std::sin(a), 1e-3f) << c.degrees;
    World().DestroyImmediate(p.GetObject());
  }

  ParticleSystem& spread = Emitter();
  spread.startRotation = {0, 360};
  spread.Emit(50);
  // Starting with the ends reversed lets the first particle set both.
  float lo = 1e9f, hi = -1e9f;
  for (const ParticleSystem::Particle& particle : spread.Particles()) {
    lo = std::min(lo, particle.rotation);
    hi = std::max(hi, particle.rotation);
  }
  EXPECT_GE(lo, 0.0f);
  // Particles store their rotation in radians, although the range is given in degrees, so a full
  // turn is two pi here.
  EXPECT_LE(hi, glm::two_pi<float>());
  // Fifty draws from a full turn must cover more than half of it; one shared angle would give a
  // spread of zero.
  EXPECT_GT(hi - lo, glm::pi<float>());
}

// Handed to an interface graphic the system adds nothing to the frame, even in plain view.
TEST_F(ParticleSystemTest, AnInterfaceDrawnSystemStaysOutOfTheFrame) {
  ParticleSystem& p = Emitter();
  p.Emit(4);
  p.SetInterfaceDrawn(true);
  EXPECT_TRUE(Frame().batches.empty());
  // Turning the flag off brings the same four particles back, so it affects drawing and not the
  // particles.
  p.SetInterfaceDrawn(false);
  ASSERT_EQ(Frame().batches.size(), 1u);
  EXPECT_EQ(Frame().batches[0].instanceCount, 4u);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheGameRandomIsUntouched) {
  // Kept to show at the end that particles draw from their own generator: any draw from the shared
  // one would have changed this state.
  const Random::State before = Random::GetState();
  std::vector<glm::vec3> runs[2];
  for (auto& run : runs) {
    ParticleSystem& p = Emitter();
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 1.0f;
    p.simulationSpace = ParticleSimulationSpace::World;
    p.Emit(5);
    const RenderFrame& frame = Frame();
    // The system is alone in the scene, so its instances start at index 0.
    for (std::uint32_t i = 0; i < 5; ++i) run.push_back(glm::vec3(frame.instances[i].model[3]));
    World().DestroyImmediate(p.GetObject());
  }
  // Both emitters carry the same seed, so the positions must match exactly, with no tolerance.
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(Random::GetState().state, before.state);
}

}  // namespace
}  // namespace vowline::engine
