#include "widgets/ui_particle_effect.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/render/particle_system.h"
#include "tests/support/test_world.h"

namespace vowline::widgets {
namespace {

using engine::ParticleSystem;

// An effect over two emitters (one of them on an inactive child), stepped at 1/8 s so that every
// delay and duration below falls exactly on a frame.
class UIParticleEffectTest : public testing::WorldTest {
 protected:
  static constexpr double kFrame = 0.125;

  UIParticleEffectTest() {
    root = &World().CreateObject("Confetti");
    root->SetActive(false);
    for (const char* name : {"Left", "Right"}) {
      engine::Object& child = World().CreateObject(name, root);
      auto& system = child.AddComponent<ParticleSystem>();
      system.playOnAwake = true;  // the effect is their switch; this must not start them early
      emitters.push_back(&system);
    }
    emitters[1]->GetObject().SetActive(false);
    effect = &root->AddComponent<UIParticleEffect>();
  }

  void Enable(bool playOnEnable, float delay, float duration) {
    effect->playOnEnable = playOnEnable;
    effect->playDelay = delay;
    effect->playDuration = duration;
    root->SetActive(true);
    emitters[1]->GetObject().SetActive(true);
  }

  bool Emitting() const { return emitters[0]->IsEmitting() && emitters[1]->IsEmitting(); }
  bool Stopped() const { return !emitters[0]->IsEmitting() && !emitters[1]->IsEmitting(); }

  // The frames (1-based, from now) in which the emitters were emitting after the frame.
  std::vector<int> EmittingFrames(int frames) {
    std::vector<int> on;
    for (int i = 1; i <= frames; ++i) {
      Step(1, kFrame);
      EXPECT_TRUE(Emitting() || Stopped()) << "the emitters switch together, frame " << i;
      if (Emitting()) on.push_back(i);
    }
    return on;
  }

  static std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
  }

  engine::Object* root = nullptr;
  std::vector<ParticleSystem*> emitters;
  UIParticleEffect* effect = nullptr;
};

TEST_F(UIParticleEffectTest, CollectsEveryEmitterBelowItAndStopsThem) {
  Enable(false, 0, -1);
  ASSERT_EQ(effect->ParticleSystems().size(), 2u);
  EXPECT_EQ(effect->ParticleSystems()[1].Get(), emitters[1]) << "an inactive child's emitter too";
  Step(4, kFrame);
  EXPECT_TRUE(Stopped());
  EXPECT_FALSE(effect->IsPlayActive());
}

TEST_F(UIParticleEffectTest, EmitsFromTheDelayForTheDuration) {
  struct Case {
    float delay;
    float duration;
    std::vector<int> emitting;  // over 24 frames of 1/8 s
  };
  const std::vector<Case> cases = {
      {0.5f, 2.0f, Range(4, 19)},  // on once 0.5 s have passed, off once 2.5 s have
      {0.0f, 1.0f, Range(1, 7)},   // no delay: the first frame's late update starts them
      {0.5f, 0.0f, Range(4, 24)},  // 0 plays until stopped
      {0.5f, -1.0f, Range(4, 24)},
  };
  Enable(false, 0, -1);
  for (const Case& c : cases) {
    effect->playDelay = c.delay;
    effect->playDuration = c.duration;
    effect->Play();
    EXPECT_EQ(EmittingFrames(24), c.emitting) << c.delay << " " << c.duration;
    effect->Stop();
    EXPECT_TRUE(Stopped()) << "Stop acts at once";
    EXPECT_FALSE(effect->IsPlayActive());
  }
}

TEST_F(UIParticleEffectTest, PlayOnEnablePlaysEachTimeItIsEnabled) {
  Enable(true, 0.25f, 0.5f);
  EXPECT_EQ(EmittingFrames(8), Range(2, 5));
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(EmittingFrames(8), Range(2, 5));
}

TEST_F(UIParticleEffectTest, EnablingWithoutPlayOnEnableStopsRunningEmitters) {
  effect->SetEnabled(false);
  Enable(false, 0, -1);
  for (ParticleSystem* e : emitters) e->Play();
  ASSERT_TRUE(Emitting());
  effect->SetEnabled(true);
  EXPECT_TRUE(Stopped());
  Step(4, kFrame);
  EXPECT_TRUE(Stopped());
}

TEST_F(UIParticleEffectTest, DisablingTheEffectStopsItsEmitters) {
  Enable(true, 0, -1);
  Step(1, kFrame);
  ASSERT_TRUE(Emitting());
  effect->SetEnabled(false);
  EXPECT_TRUE(Stopped());
  Step(4, kFrame);
  EXPECT_TRUE(Stopped());
}

}  // namespace
}  // namespace vowline::widgets
